/*
 * Shows an existing order and takes it through check, payment and result. affirmBtnAction asks the
 * order centre about it, and a reply with IsSucc 1 leads on to gotoPay. That opens the cashier, or
 * skips it when no cash is due; both ways end in pushPaySuccessWithType. Each step reads
 * orderInfo, which has to be set before the view loads because the labels are filled once, in
 * viewDidLoad.
 */
#include "local/order/ConfirmOrderViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "core/Money.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/HexColor.h"
#include "local/common/RedButton.h"
#include "local/order/LocalCashier.h"
#include "local/order/PaySuccessViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ConfirmOrderViewController::~ConfirmOrderViewController() {
    // The answer to a check still under way has no screen left to act on.
    if (orderStatusRequest) orderStatusRequest->cancel();
}

void ConfirmOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("确认付款信息");
    const double w = MainScreen::bounds().width();
    view()->setBackgroundColor(colorFromHexText("f4f4f4"));
    auto panel = ui::View::create(gfx::Rect{0, 0, w, 178});
    panel->setBackgroundColor(gfx::Color::white());
    view()->addSubview(panel);
    // Two lines of a long name need 50 points in our font; the frame grows about the same centre.
    merchantLabel = ui::Label::create(gfx::Rect{20, 16.5, w - 40, 51});
    merchantLabel->setFont(gfx::Font::boldSystem(17));
    merchantLabel->setTextColor(colorFromHexText("373737"));
    merchantLabel->setNumberOfLines(2);
    merchantLabel->setText("消费商家 " + (orderInfo ? orderInfo->MerchantsName.value_or("") : std::string()));
    panel->addSubview(merchantLabel);
    auto line = ui::View::create(gfx::Rect{20, 76, w - 40, 0.5});
    line->setBackgroundColor(colorFromHexText("dfdfdf"));
    panel->addSubview(line);
    // Adds one title and value pair to the panel and returns the value label, so that the caller
    // can keep it. On a screen 320 wide the value starts at 120 and is 180 wide, which leaves the
    // same margin of 20 on the right as the title has on the left.
    auto row = [&](const std::string& title, double y, const std::string& value, const std::string& id) {
        auto name = ui::Label::create(gfx::Rect{20, y, 100, 30});
        name->setFont(gfx::Font::system(17));
        name->setTextColor(colorFromHexText("272727"));
        name->setText(title);
        panel->addSubview(name);
        auto v = ui::Label::create(gfx::Rect{120, y, w - 140, 30});
        v->setFont(gfx::Font::system(17));
        v->setTextColor(colorFromHexText("b80000"));
        v->setText(value);
        v->testId = id;
        panel->addSubview(v);
        return v;
    };
    amountLabel = row("消费金额：", 90, orderInfo ? "￥" + orderInfo->Amount.value_or("") : "", "confirmorder.amount");
    couponLabel = row("现金券：", 130, orderInfo ? orderInfo->Coupon.value_or("") : "", "confirmorder.coupon");
    // The top is 15 points below the panel's height of 178, and a width of w - 74 leaves 37 on
    // both sides.
    affirmButton = local::redButton("确 认", {37, 178 + 15, w - 74, 42.5});
    affirmButton->testId = "confirmorder.confirm";
    auto weak = weakSelf<ConfirmOrderViewController>();
    affirmButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->affirmBtnAction();
    });
    view()->addSubview(affirmButton);
}

void ConfirmOrderViewController::affirmBtnAction() {
    // One check at a time for one order: a tap while it is out does nothing.
    if (!orderInfo || submitting) return;
    if (orderStatusRequest) orderStatusRequest->cancel();
    // Without a user the check is still sent, with UserId and CardNo empty.
    auto user = KXUserInfo::getUserInfo();
    orderStatusRequest = OrderStatusRequest::create();
    local::prepareOrderCentreForm(*orderStatusRequest, OrderStatusRequest::kPath);
    orderStatusRequest->UserId = user ? user->userId.value_or("") : "";
    orderStatusRequest->Coupon = orderInfo->Coupon.value_or("");
    orderStatusRequest->O2O_Order_Number = orderInfo->O2O_Order_Number.value_or("");
    orderStatusRequest->C2B_Order_Number = orderInfo->C2B_Order_Number.value_or("");
    orderStatusRequest->CardNo = user ? user->number.value_or("") : "";
    auto weak = weakSelf<ConfirmOrderViewController>();
    sendBusy(
        orderStatusRequest, self(),
        [this](bool busy) {
            // The flag and the button change together: the flag is what affirmBtnAction tests, the
            // button shows the member that the check is running.
            submitting = busy;
            if (affirmButton) affirmButton->setEnabled(!busy);
        },
        [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            if (!me) return;
            // No response at all is told apart from a reply that refuses the order, which brings
            // its own remark where it has one.
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器，请稍后再试");
                return;
            }
            const fnd::Value& reply = r.response->jsonDic;
            if (!local::resultSucceeded(reply)) {
                ui::Hud::showToast(local::resultRemark(reply).value_or("订单校验失败，请稍后再试"));
                return;
            }
            const fnd::Value* data = local::objectAt(reply, "Data");
            // A successful reply is not enough: the order's own answer is IsSucc inside Data. A
            // missing Data or IsSucc counts as 0, so an incomplete reply never opens the cashier.
            me->success_pay = data ? local::statusOf(*data, "IsSucc").value_or(0) : 0;
            if (me->success_pay == 1)
                me->gotoPay();
            else
                ui::Hud::showToast("订单异常，请稍后再试");
        });
}

void ConfirmOrderViewController::gotoPay() {
    // orderInfo is used unchecked from here on. affirmBtnAction, which starts this path, has
    // already turned away a null one.
    const Money amount = Money::leading(orderInfo->Amount);
    const Money coupons = Money::leading(orderInfo->Coupon);
    // Nothing in cash: the cash coupons paid it, no cashier opens for 0.00.
    if (!amount.isPositive()) {
        // Type 2 is also what the screen for typed amounts passes for an order paid by coupons
        // alone.
        pushPaySuccessWithType(2);
        return;
    }
    auto weak = weakSelf<ConfirmOrderViewController>();
    auto cashier =
        makeMerchantOrderCashier(navbarTheme, orderInfo->C2B_Order_Number.value_or(""),
                                 orderInfo->C2B_Order_ID.value_or(""), amount, coupons, [weak](int64_t type) {
                                     // The cashier may stay open for long, so the controller is
                                     // looked up again when payment succeeds. The type goes on to
                                     // the result screen unchanged.
                                     if (auto me = weak.lock()) me->pushPaySuccessWithType(type);
                                 });
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

void ConfirmOrderViewController::pushPaySuccessWithType(int64_t type) {
    auto result = PaySuccessViewController::create();
    result->merId = orderInfo->MerchantId.value_or("");
    result->storeName = orderInfo->MerchantsName.value_or("");
    // The optional is handed over as it is, so an order without an amount stays without one on the
    // result screen instead of getting an empty text.
    result->money = orderInfo->Amount;
    result->O2O_OrderNo = orderInfo->O2O_Order_Number.value_or("");
    result->payType = type;
    result->orderType = "1";
    // A coupon value that comes to zero is left out, and the result's coupon keeps its initial
    // state.
    if (!Money::leading(orderInfo->Coupon).isZero()) result->coupon = orderInfo->Coupon;
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

void ConfirmOrderViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    // pageType is true when the pay code led here; then the screens in between are skipped as
    // well.
    if (pageType)
        nav->popToRootViewController(true);
    else
        nav->popViewController(true);
}
