#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightRTRules.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class KXFlightRefundView;

class KXFlightOrderCabinInfoCellDelegate {
public:
    virtual ~KXFlightOrderCabinInfoCellDelegate() = default;
    virtual void cellExpand(bool expanded) {}
};

// The chosen cabin on the order form: name, discount, fare and taxes, and its refund and change
// rules folded out under "查看退改签".
class KXFlightFillOrderCabinInfoCell : public KXBaseLineCell {
public:
    explicit KXFlightFillOrderCabinInfoCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightFillOrderCabinInfoCell> create(std::string reuseIdentifier) {
        auto cell = std::make_shared<KXFlightFillOrderCabinInfoCell>(std::move(reuseIdentifier));
        cell->build();
        return cell;
    }

    std::shared_ptr<KXFlightSKU> cabin;
    std::shared_ptr<KXFlightRTRules> rules;
    bool isExpand = false;
    std::weak_ptr<KXFlightOrderCabinInfoCellDelegate> delegate;
    std::shared_ptr<ui::Label> cabinNameLab, discountLab, priceLab, airportTaxLab, fuelTaxLab;
    std::shared_ptr<ui::Label> airportCaptionLab, fuelCaptionLab;
    std::shared_ptr<ui::Button> rulesBtn;

    void setCabin(const std::shared_ptr<KXFlightSKU>& c);
    void setRules(const std::shared_ptr<KXFlightRTRules>& r);
    void checkCabinRules();
    // Made on first use, below the fare lines.
    const std::shared_ptr<KXFlightRefundView>& ruleView();

private:
    void build();
    void showFoldState();
    void placeFares();
    std::shared_ptr<KXFlightRefundView> ruleView_;
};

// "添加乘机人" with its plus image.
class KXFlightAddPassengerCell : public KXBaseLineCell {
public:
    explicit KXFlightAddPassengerCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightAddPassengerCell> create(std::string reuseIdentifier);
    std::shared_ptr<ui::ImageView> addImageView;
};

// A title with its value 90 points in (spend type, voucher delivery, contact and address rows).
class KXFlightInvoiceCell : public KXBaseLineCell {
public:
    explicit KXFlightInvoiceCell(std::string reuseIdentifier);
    static std::shared_ptr<KXFlightInvoiceCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXFlightInvoiceCell>(std::move(reuseIdentifier));
    }
    void layoutSubviews() override;
};
