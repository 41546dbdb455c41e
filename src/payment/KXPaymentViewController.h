#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "HttpKit/User/KXUserCashAccountInfo.h"
#include "account/KXSiRedPacketsViewController.h"
#include "core/Money.h"
#include "kit/KXCustomNavItemViewController.h"
#include "payment/FlightWapPayDelegate.h"
#include "payment/KXPayWaysCellDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/BankCardPay.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

class KXGetPaymentTypeRequest;
class KXGetPayNORequest;
class KXUserCashAccountInfoRequest;
class KXMallMultiOrderStatusRequest;
class KXFlightGetOrderInfoRequest;
class KXFlowerGetOrderInfoRequest;
class KXHotelOrderDetailRequest;
class OrderPayStatusRequest;
namespace sdk {
struct PayReq;
struct WeChatResponse;
}  // namespace sdk
namespace ui {
class Button;
}

// The one cashier every paying feature opens with an order: the amount, the wallet balance
// with its switch, the amount still to pay and the pay ways the payment server offers;
// check-out confirms with the payment server, pays by the chosen service (or the wallet
// alone), re-reads the order's status and shows the result or hands it back to the opener.
class KXPaymentViewController : public KXCustomNavItemViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::AlertViewDelegate,
                                public KXPayWaysCellDelegate,
                                public FlightWapPayDelegate,
                                public GiftPageCashierMark,
                                public sdk::BankCardPayDelegate {
    FND_CREATE(KXPaymentViewController)
public:
    KXPaymentViewController();
    ~KXPaymentViewController() override;

    // What the opener hands over. Amounts are exact; the double setters take an amount in
    // yuan to the nearest hundredth.
    // 1 mall, 2 flight, 3 flower, 4 hotel, 5 card purchase, 6 member upgrade,
    // 7 renewal, 8 local services, 9 taxi.
    int64_t type = 0;
    std::shared_ptr<KXAlipayOrder> alipayOrder;
    Money amountMoney;
    Money point;
    std::string orderID, orderCode, originCode;
    std::shared_ptr<KXAddressInfo> adressInfo;
    int64_t O2OpayType = 0;  // type 8: 1 travel tickets, 2 merchant order, 3 billiards order
    std::function<void(bool success)> payCallback;
    std::function<void(KXPaymentViewController& cashier)> paymentCallback;
    std::function<void()> travelTicketsPaymentSuccess;
    std::function<void(int64_t O2OpayType)> businessPaymentSuccess;
    std::function<void(KXPaymentViewController& cashier)> cancelCallback;

    void setAlipayOrder(std::shared_ptr<KXAlipayOrder> order) { alipayOrder = std::move(order); }
    void setAmountMoney(double yuan) { amountMoney = Money::fromYuan(yuan); }
    void setAmountMoney(Money amount) { amountMoney = amount; }
    void setPayMoney(double yuan) { payMoney_ = Money::fromYuan(yuan); }
    void setPayMoney(Money amount) { payMoney_ = amount; }
    void setPoint(double value) { point = Money::fromYuan(value); }
    void setOrderID(std::string id) { orderID = std::move(id); }
    void setOrderCode(std::string code) { orderCode = std::move(code); }
    void setOriginCode(std::string code) { originCode = std::move(code); }
    void setType(int64_t t) { type = t; }

    // The amount to pay from wallet and outside service together; the first read while it is
    // 0 takes the order amount.
    Money payMoney();

    // State.
    std::vector<std::string> payTypes;
    std::shared_ptr<KXUserCashAccountInfo> cashAccountInfo;
    int64_t selectIndex = -1;              // the chosen pay-way row, -1 for none
    bool selectedOfSectionZero = true;     // the member wants the wallet used
    bool IsselectedOfSectionZero = false;  // the wallet is applied (its row is shown and chosen)
    Money stillNeedPay;
    std::string paymentType;
    Money walletAmout;
    bool isGetPayNO = false;  // a confirmation is under way
    // The last confirmation was the payment server's paid answer (status 200), not merely no refusal.
    bool confirmationPaid = false;
    bool paySuccess = false;
    // The payment server holds the order closed or already paid: it is not offered, and the cashier
    // goes back.
    bool orderClosed = false;
    std::optional<std::string> tradeItemCode, alipayNotifyUrl;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> checkOutButton;
    std::shared_ptr<ui::AlertView> resultAlert;
    std::shared_ptr<KXGetPaymentTypeRequest> payTypeRequest;
    std::shared_ptr<KXGetPayNORequest> getPayNORequest;
    std::shared_ptr<KXUserCashAccountInfoRequest> balanceRequest;
    std::shared_ptr<KXMallMultiOrderStatusRequest> mallStatusRequest;
    std::shared_ptr<KXFlightGetOrderInfoRequest> flightStatusRequest;
    std::shared_ptr<KXFlowerGetOrderInfoRequest> flowerStatusRequest;
    std::shared_ptr<KXHotelOrderDetailRequest> hotelStatusRequest;
    std::shared_ptr<OrderPayStatusRequest> memberStatusRequest;
    std::shared_ptr<OrderPayStatusRequest> orderStateRequest;

    // An outside payment or its status re-check is under way: no second payment starts.
    // The order's state is being read (at open, or after a refused payment).
    bool readingOrder() const { return readingOrder_; }
    bool paymentInFlight() const { return isGetPayNO || handedOff_ || rechecking_ || (readingOrder_ && rereading_); }

    void loadView() override;
    void viewDidLoad() override;
    void backToRootViewController() override;

    void loadPayTypes();
    void loadBalance();
    // What the payment server holds of the order: what is still due, or that it is closed or paid.
    // With `refusal`, the words of a refused confirmation, said in either case.
    void readOrderState(const std::optional<std::string>& refusal = std::nullopt);
    void closeOrderWithReason(const std::string& reason, bool openerTold);
    void reloadTable();
    void caculateExtraPayment();
    void beginCheckOut();

    // The payment (confirmation, channels, results).
    void getPayNOWithPaymentType();
    void payWithCreditCardWithTN(const std::optional<std::string>& tn, const std::optional<std::string>& orderCash,
                                 Money orderAmount, const std::shared_ptr<sdk::PayReq>& wxPay,
                                 const std::optional<fnd::Error>& error);
    void payAlipayWithPrice(const std::optional<std::string>& price);
    void paymentResultHandle(const fnd::Value& result);
    void handlerWeChatPayResult(const sdk::WeChatResponse& resp);
    void alipayResultNotification(const fnd::Notification& note);
    void paymentResult(const std::string& result) override;  // the bank-card control's answer

    // After a success: the status re-check and the result.
    void getOrderDetailInfo();
    void updatePaymentStatus(const std::string& message, bool succ);
    void goToPayResultPage();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void didPaymentResult(bool success) override;  // the flight web payment

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // What the re-check shows for an order the server does not yet hold as paid.
    static constexpr const char* kNotYetPaidMessage = "支付结果尚未确认，请稍后查看订单状态";

private:
    bool hasWalletRow() const;
    void successPath();
    void handOff();
    void handedBack();
    void showMessage(const std::string& title, const std::string& message, const std::string& button,
                     bool cashierListens);
    Money payMoney_;
    bool handedOff_ = false;     // an outside service has the payment and has not answered
    bool rechecking_ = false;    // the status re-check is under way
    bool readingOrder_ = false;  // the order's state is being read
    bool rereading_ = false;     // ... after a refused payment (the read at open blocks no tap)
    uint64_t handOffCount_ = 0;
    fnd::NotificationCenter::Token activeToken_;
};
