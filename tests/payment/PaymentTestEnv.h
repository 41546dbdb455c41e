#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Payment/KXGetPaymentTypeRequest.h"
#include "HttpKit/Payment/OrderPayStatusRequest.h"
#include "HttpKit/User/KXUserCashAccountInfoRequest.h"
#include "core/Constants.h"
#include "flight/Screens.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/Screens.h"
#include "payment/KXPaymentViewController.h"
#include "platform/services/BankCardPay.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/PayStandIn.h"
#include "platform/services/ServiceLog.h"
#include "platform/testing/PaymentProcessor.h"
#include "platform/ui/Application.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/routes/Payment.h"
#include "shell/KXAppDelegate.h"
#include "support/AppTestEnv.h"

// The cashier's fixture: the app delegate routes the outside apps' return addresses, the
// payment stand-ins settle with the sandbox's processor, and orders are registered with the
// sandbox's payment server as a paying feature's routes would.
class PaymentTestEnv : public AppTestEnv {
protected:
    // Takes the loading indicator down when told to, as the app's shell does.
    struct ShellSeam : RecordingSeam {
        void dismissLoadHub() override {
            RecordingSeam::dismissLoadHub();
            KXLoadHubView::dismiss();
        }
    };

    static constexpr const char* kConfirmPath = "/pay/payConfirm.action";
    static constexpr const char* kPayWayPath = "/pay/queryThirdpartyPayType.action";
    static constexpr const char* kBalancePath = "/user/queryUserCashAccountInfo.action";
    static constexpr const char* kMallRecheckPath = "/mall/v2/api/order/multiple_order_detail";
    static constexpr const char* kMemberRecheckPath = "/pay/queryOrderPayStatus.action";
    static constexpr const char* kMember = "100861";

    std::shared_ptr<KXAppDelegate> delegate;
    std::shared_ptr<KXPaymentViewController> cashier;
    std::vector<bool> payCallbacks;  // what the opener's pay callback was told, in order

    void SetUp() override {
        AppTestEnv::SetUp();
        seam = std::make_shared<ShellSeam>();
        AppSeam::setShared(seam);
        sdk::resetLaunchServices();
        sdk::BankCardPay::resetStandIn();
        sdk::WeChatService::shared().registerApp(kWechatAppId());
        delegate = KXAppDelegate::create();
        ui::Application::shared().delegate = delegate;
        testing::connectPaymentServices();
        // The screens the cashier opens by name: the mall's success page, the flight partner's payment.
        registerMallScreens();
        registerFlightScreens();
    }

    void TearDown() override {
        testing::disconnectPaymentServices();
        cashier.reset();
        ui::Application::shared().delegate = nullptr;
        delegate.reset();
        sdk::resetLaunchServices();
        sdk::BankCardPay::resetStandIn();
        AppTestEnv::TearDown();
    }

    // An order the member can pay, registered with the sandbox's payment server alone: no business
    // keeps a record of it, so its payment is told to a hook of its own that moves nothing (the
    // type's would refuse an order its business does not know).
    sandbox::PayableOrder registerOrder(int type, int64_t cents, const std::string& memberId = kMember,
                                        const std::string& id = "900001", const std::string& code = "MO202612130001") {
        sandbox::PayableOrder o;
        o.memberId = memberId;
        o.cashierType = type;
        o.orderId = id;
        o.orderCode = code;
        o.amountCents = cents;
        server->ledger().add(o, [](const sandbox::PayableOrder&) {});
        return o;
    }

    void setWallet(int64_t cents, const std::string& userId = kMember) {
        sandbox::setWalletCents(*server, userId, cents);
    }

    // Opens the cashier over a root screen as a paying feature does, and waits for its loads.
    // `payMoney`: what the opener's own (maybe older) reading of the order says is still due.
    void openCashier(int type, const sandbox::PayableOrder& o, bool withPayCallback = true, Money payMoney = {}) {
        cashier = KXPaymentViewController::create();
        auto order = KXAlipayOrder::withMerchant();
        order->tradeNO = o.orderCode;
        order->productName = "【锦葵坊商城】商城订单: " + o.orderCode;
        order->productDescription = *order->productName;
        order->amount = Money::fromCents(o.amountCents).text();
        cashier->setAlipayOrder(order);
        cashier->setAmountMoney(Money::fromCents(o.amountCents));
        cashier->setOrderID(o.orderId);
        cashier->setOrderCode(o.orderCode);
        cashier->setType(type);
        if (payMoney.isPositive()) cashier->setPayMoney(payMoney);
        cashier->navbarTheme = 1;  // the mall's screens hand theirs over
        if (withPayCallback) cashier->payCallback = [this](bool ok) { payCallbacks.push_back(ok); };
        show(KXMallViewBaseController::create());
        nav->pushViewController(cashier, false);
        ASSERT_TRUE(untilSettled([&] {
            return loadingDone() && !cashier->payTypeRequest->inFlight() && !cashier->balanceRequest->inFlight() &&
                   !cashier->orderStateRequest->inFlight();
        }));
    }

    // What the member sees.
    bool shows(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v);
    }
    void checkOut() { ASSERT_TRUE(tapId("payment.checkOut")); }
    // The cashier is done with the payment: nothing in flight and something to show for it.
    bool settled() { return loadingDone() && !cashier->paymentInFlight(); }
    bool paid(const std::string& orderId = "900001") {
        auto o = server->ledger().find(orderId);
        return o && o->status == sandbox::PayStatus::Paid;
    }
};
