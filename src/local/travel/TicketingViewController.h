#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Local/GNTicketCountModel.h"
#include "HttpKit/Local/TravelSightRequest.h"
#include "HttpKit/Local/TravelTicketsListModel.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui
namespace travel {
class TicketHeaderCell;
}
class TicketDateViewController;

// "购票": the tickets of a scanned sight. The member sets adult and child counts per ticket kind,
// sees the member-price totals and picks the day of use within seven days of the server's date,
// then goes on to the payment confirmation.
class TicketingViewController : public KXMallViewBaseController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    FND_CREATE(TicketingViewController)
public:
    static constexpr double kHeaderHeight = 170;
    static constexpr double kBarHeight = 50;

    TicketingViewController();
    ~TicketingViewController() override;

    std::optional<std::string> strScenicId;    // the code's "sid"
    std::optional<std::string> strTicketType;  // the code's "type"; may be absent
    void setStrScenicId(std::optional<std::string> id) { strScenicId = std::move(id); }
    void setStrTicketType(std::optional<std::string> type) { strTicketType = std::move(type); }

    std::shared_ptr<TravelTicketsListModel> ticketsModel;
    // Counts per ticket row under the row's index text; an entry set back to 0 stays.
    std::map<std::string, GNTicketCountModel> dicCount;
    std::string strSelectedDate;  // yyyy-MM-dd, empty until chosen
    Money fTicketsAllPrice;       // member money total
    Money ticketsAllCoupon;       // member cash-coupon total
    std::shared_ptr<TravelSightRequest> sightRequest;

    std::shared_ptr<ui::View> viewHeader;
    std::shared_ptr<ui::ImageView> imageviewLogo, imgviewBlur;
    std::shared_ptr<ui::Label> lblImageTitle;
    std::shared_ptr<ui::TableView> tbTicket;
    std::shared_ptr<ui::Label> lblAllPrice, lblAllCoupon, lblSelectedDate;
    std::shared_ptr<ui::Button> buyButton;
    std::shared_ptr<ui::View> noDataView;
    std::shared_ptr<travel::TicketHeaderCell> ticketHeader;
    std::weak_ptr<TicketDateViewController> dateOverlay;
    gfx::Rect headerFrame;

    void loadView() override;
    void viewDidLoad() override;
    void loadTickets();
    void showNoData(const std::string& message);
    void setTicketCountDictionaryWithAdultCount(int64_t adults, int64_t children, const ui::IndexPath& ip);
    void setSelectedTicketDate(const std::string& date);
    void openDateChoice();
    void buyClick(ui::Control&);
    // The money total as shown ("￥%.2f") and the coupon total as shown ("60").
    std::string allPriceText() const;
    std::string allCouponText() const;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0.0001; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    void refreshChosenFrames();
};
