#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/GNOrderNumModel.h"
#include "HttpKit/Local/GNTicketCountModel.h"
#include "HttpKit/Local/TravelPurchaseRequest.h"
#include "HttpKit/Local/TravelTicketsListModel.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

// One chosen ticket kind of the confirmation: name, days, the two counts and the subtotal at the
// price that applies.
class PaymentConfirmTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseId = "PaymentConfirmTableViewCell";
    explicit PaymentConfirmTableViewCell(std::string reuseIdentifier = kReuseId);
    static std::shared_ptr<PaymentConfirmTableViewCell> create(std::string reuseIdentifier = kReuseId);

    std::shared_ptr<ui::Label> lblTicketName, lblDays, lblCountAdult, lblCountChild, lblSubtotal;
    std::shared_ptr<ui::View> vieWhitewBackground;

    void configureCell(const TravelSightInfo& ticket, const GNTicketCountModel& count, const ui::IndexPath& ip,
                       bool isOriginal);
    void layoutSubviews() override;
};

// "确认付款信息": the chosen tickets and the day of use, member price ("会员价", money and cash
// coupons) or regular price ("原价", money only); places the order on the travel host and hands it
// to the cashier, whose success opens the ticket pay result.
class PaymentConfirmViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    FND_CREATE(PaymentConfirmViewController)
public:
    PaymentConfirmViewController();
    ~PaymentConfirmViewController() override;

    // From the ticket page.
    std::shared_ptr<TravelTicketsListModel> ticketsModel;
    std::map<std::string, GNTicketCountModel> dicTicketSelected;
    std::string strAllPrice;   // "￥%.2f" as the ticket page showed it
    std::string strAllCoupon;  // as the ticket page showed it
    std::string strSeletedDate;
    void setTicketsModel(std::shared_ptr<TravelTicketsListModel> m) { ticketsModel = std::move(m); }
    void setDicTicketSelected(std::map<std::string, GNTicketCountModel> d) { dicTicketSelected = std::move(d); }
    void setStrAllPrice(std::string t) { strAllPrice = std::move(t); }
    void setStrAllCoupon(std::string t) { strAllCoupon = std::move(t); }
    void setStrSeletedDate(std::string t) { strSeletedDate = std::move(t); }

    std::vector<int64_t> arrCountSelected;  // chosen ticket rows, ascending
    std::vector<TravelPurchaseRequestTicket> arrRequestPost;
    int64_t payType = 1;  // 1 member price, 2 regular price
    Money fOriginalAllPrice;
    bool isCouponInadequatePopBack = false;
    std::shared_ptr<GNOrderNumModel> orderResult;
    std::shared_ptr<TravelPurchaseRequest> travelBuyRequest;
    bool submitting = false;

    std::shared_ptr<ui::TableView> tbTickets;
    std::shared_ptr<ui::Label> lblAllPrice;
    std::shared_ptr<ui::Button> btnSavePrice;
    std::shared_ptr<ui::Label> lblSaveWord;
    std::shared_ptr<ui::Button> payButton;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void choosePriceType(int64_t type);
    void computeTotals();
    void btnPaymentClick(ui::Control&);
    void gotoPay(const std::shared_ptr<GNOrderNumModel>& answer);
    void pushPaySuccess();
    // What the member pays in money: the member money total or the regular total.
    Money amountToPay() const;
    Money memberMoney() const;
    Money memberCoupons() const;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0.0001 : 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    bool appearedOnce_ = false;
};
