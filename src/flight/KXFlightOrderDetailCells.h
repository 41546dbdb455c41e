#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HttpKit/Flight/KXFlightOrder.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/IndexPath.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class KXFlightDetailOrderHeaderView;

// The rows of an order's detail. Each cell only turns its record into texts; the detail screen
// decides which rows show and acts on what they report.

// The first row: the header block, the departure day and the fares.
class KXFlightOrderSummaryCell : public KXBaseLineCell {
public:
    explicit KXFlightOrderSummaryCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightOrderSummaryCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXFlightOrder> order;
    std::shared_ptr<KXFlightDetailOrderHeaderView> headerView;
    std::shared_ptr<ui::Label> dateLab, priceLab, feesLab;
    void setOrder(const std::shared_ptr<KXFlightOrder>& o);

private:
    void build();
};

class KXFlightCancelCellDelegate {
public:
    virtual ~KXFlightCancelCellDelegate() = default;
    virtual void cancelFilghtOrder(const std::shared_ptr<KXFlightOrder>& order) {}
};

// One button: "取消订单" for an unpaid order, "删除订单" for a cancelled or refunded one.
class KXFlightCancelCell : public KXBaseLineCell {
public:
    explicit KXFlightCancelCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightCancelCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXFlightOrder> order;
    int64_t orderStatus = 0;
    ui::IndexPath indexPath;
    std::weak_ptr<KXFlightCancelCellDelegate> delegate;
    std::shared_ptr<ui::Button> cancelBtn;
    void setOrderStatus(int64_t status);

private:
    void build();
    bool attached_ = false;
};

// A passenger with the document line.
class KXFlightOrderPassengerCell : public KXBaseLineCell {
public:
    explicit KXFlightOrderPassengerCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightOrderPassengerCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXFlightGuest> passenger;
    std::shared_ptr<ui::Label> nameLab, documentLab, ticketLab;
    void setPassenger(const std::shared_ptr<KXFlightGuest>& p);
    // "name : number", the name alone, or "身份证" without a name.
    static std::string documentLine(const KXFlightGuest& p);

private:
    void build();
};

// "联系电话:" with the buyer's phone in the detail text.
class KXFlightOrderContactsCell : public KXBaseLineCell {
public:
    explicit KXFlightOrderContactsCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightOrderContactsCell> create(std::string reuseIdentifier);
    std::shared_ptr<ui::Label> valueLab;
};

// A titled block of caption and value rows 40 points apart (delivery, upgrade, change).
class KXFlightInfoBlockCell : public KXBaseLineCell {
public:
    KXFlightInfoBlockCell(std::string reuseIdentifier, std::string title, std::vector<std::string> captions,
                          std::vector<bool> orangeRows);
    std::vector<std::shared_ptr<ui::Label>> values;

protected:
    void build();
    void fill(const std::vector<std::string>& texts);

private:
    std::string title_;
    std::vector<std::string> captions_;
    std::vector<bool> orange_;
};

class KXFlightOrderInvoiceInfoCell : public KXFlightInfoBlockCell {
public:
    explicit KXFlightOrderInvoiceInfoCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightOrderInvoiceInfoCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXFlightJourneyInfo> journey;
    void setJourney(const std::shared_ptr<KXFlightJourneyInfo>& j);
};

class KXFlightAlertedCell : public KXFlightInfoBlockCell {
public:
    explicit KXFlightAlertedCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightAlertedCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXFlightAlertedInfo> alertInfo;
    void setAlertInfo(const std::shared_ptr<KXFlightAlertedInfo>& a);
};

class KXFlightRiseCabinCell : public KXFlightInfoBlockCell {
public:
    explicit KXFlightRiseCabinCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightRiseCabinCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXRiseCabinInfo> riseCabin;
    void setRiseCabin(const std::shared_ptr<KXRiseCabinInfo>& r);
};

// Kept for the round-trip detail that was never shown: a plain row.
class KXFlightOrderRTCell : public KXBaseLineCell {
public:
    using KXBaseLineCell::KXBaseLineCell;
};

// A segment's route, flight number, day, airports and fare; no screen shows it.
class KXFlightOrderAirlineCell : public KXBaseLineCell {
public:
    explicit KXFlightOrderAirlineCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightOrderAirlineCell> create(std::string reuseIdentifier);
    std::shared_ptr<KXFlightOrder> order;
    std::shared_ptr<ui::Label> routeLab, flightNoLab, dateLab, orgAirportLab, dstAirportLab, parPriceLab;
    void setOrder(const std::shared_ptr<KXFlightOrder>& o);

private:
    void build();
};

// A plane picture and four empty labels; nothing fills them.
class KXFlightOrderHeaderView : public ui::View {
    FND_CREATE(KXFlightOrderHeaderView)
public:
    explicit KXFlightOrderHeaderView(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> dateInfoLab, airlineLab, airlineNOLab, planTypeLab;
    std::shared_ptr<ui::ImageView> icon;
};
