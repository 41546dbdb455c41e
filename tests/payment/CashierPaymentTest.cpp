#include "PaymentTestEnv.h"

#include "account/KXSiRedPacketsViewController.h"
#include "mall/order/KXPaymentSuccViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "sandbox/lib/WireFormat.h"

#include <fstream>

// Paying: the confirmation with its wallet part, the wallet-only payment, and the hand-off to
// the wallet payment app, the bank-card control and WeChat with the results they give back.
class CashierPaymentTest : public PaymentTestEnv {
protected:
    // Each test starts with kMember signed in; the test of a card bought before sign-in has to
    // undo this itself.
    void SetUp() override {
        PaymentTestEnv::SetUp();
        signIn(kMember);
    }
    // Needs a confirmation already sent, as the last request is dereferenced directly. After
    // several check-outs it speaks for the latest one.
    nlohmann::ordered_json confirmation() { return server->lastRequest(kConfirmPath)->data; }
    // The order string the wallet app was handed, without its signature.
    std::string orderString() {
        auto& orders = sdk::WalletService::shared().orders;
        // With nothing handed over the result is a marker text, which lets a test assert exactly
        // that. Otherwise the latest order is cut at its last sign field; an order without that
        // field would come back whole, since substr up to npos keeps everything.
        if (orders.empty()) return "<none>";
        return orders.back().substr(0, orders.back().rfind("&sign=\""));
    }
    // The member not yet upgraded: an upgraded one pays no upgrade.
    void freeMember() {
        auto record = server->member(kMember);
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on with the member unchanged.
        ASSERT_TRUE(record);
        (*record)["userLevel"] = "0";
        server->members().put(std::move(*record));
    }
};

TEST_F(CashierPaymentTest, AWalletPartThenTheWalletAppPaysTheRestAndTheServerConfirms) {
    setWallet(5000);
    // The order costs 15000 cents and the wallet holds 5000, so the confirmation carries 50.000000
    // from the wallet and 100.00 is left for the app.
    auto o = registerOrder(1, 15000);
    openCashier(1, o);
    ASSERT_TRUE(tapText("支付宝支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentSuccViewController>() != nullptr; })) << alertMessage();

    auto sentData = confirmation();
    EXPECT_EQ(sentData.value("channelCode", ""), "ZFB_APP");
    EXPECT_EQ(sentData.value("walletAmount", ""), "50.000000");
    EXPECT_EQ(sentData.value("orderAmount", ""), "150.000000");
    EXPECT_EQ(sentData.value("orderId", ""), "900001");
    EXPECT_EQ(sentData.value("userName", ""), "8800100861");
    EXPECT_EQ(server->lastRequest(kConfirmPath)->field("businessType"), "01");
    // The wallet part was taken before the app opened; the opener heard of it once.
    EXPECT_EQ(payCallbacks, std::vector<bool>{false});
    EXPECT_EQ(sandbox::walletCents(*server, kMember), 0);
    // The app was handed the confirmation's trade number, cash amount and notify address.
    std::string s = orderString();
    // The search stops at the prefix PT, so the rest of the trade number is free to differ between
    // runs.
    EXPECT_NE(s.find("&out_trade_no=\"PT"), std::string::npos) << s;
    EXPECT_NE(s.find("&total_fee=\"100.00\"&notify_url=\""), std::string::npos) << s;
    // Comparing the whole tail at once also fixes the order of these closing fields, not just
    // their values.
    EXPECT_TRUE(
        s.ends_with("&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\""
                    "&it_b_pay=\"30m\"&show_url=\"m.wallet.invalid\""))
        << s;
    EXPECT_TRUE(paid());
    // Besides the app's own answer, the mall server was asked about the order exactly once.
    EXPECT_EQ(requestCount(kMallRecheckPath), 1u);
    auto page = top<KXPaymentSuccViewController>();
    EXPECT_EQ(page->orderCode, "MO202612130001");
    EXPECT_EQ(page->price.cents(), 15000);
}

TEST_F(CashierPaymentTest, TheWalletAppAnswersThroughTheAppsAddressOrItsCallback) {
    for (bool appInstalled : {true, false}) {
        // Repeated in each round, because the payment of the first round upgrades the member and
        // the second needs one who still has an upgrade to pay for. The orders differ for the same
        // reason: the first is already paid when the second is registered.
        freeMember();
        setWallet(0);
        auto o = registerOrder(6, 10000, kMember, appInstalled ? "800001" : "800002",
                               appInstalled ? "UP202612130001" : "UP202612130002");
        openCashier(6, o);
        sdk::WalletService::shared().appInstalled = appInstalled;
        ASSERT_TRUE(tapText("支付宝支付"));
        sdk::PayStandIn::choose(sdk::PayAnswer::pay());
        checkOut();
        // Both rounds wait for the same outcome, so whichever way the answer comes back must lead
        // to the same alert and the same page after it.
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
        EXPECT_EQ(alertMessage(), "恭喜您已升级成锦葵坊会员!");
        // For a type 6 order the two requests name the business differently: the pay ways are
        // asked for with 02, while the confirmation goes out with 01.
        EXPECT_EQ(sent(kPayWayPath, "businessType"), "02");
        EXPECT_EQ(sent(kConfirmPath, "businessType"), "01");
        closeAlert();
        ASSERT_TRUE(untilSettled([&] { return top<KXSiRedPacketsViewController>() != nullptr; }));
        auto gift = top<KXSiRedPacketsViewController>();
        EXPECT_EQ(gift->title(), "获取现金券");
        EXPECT_FALSE(gift->buyCard);
        EXPECT_EQ(gift->cashCard, std::optional<std::string>("1000"));
    }
}

TEST_F(CashierPaymentTest, WalletAppFailuresShowItsMemoAndChangeNothing) {
    struct Case {
        sdk::PayAnswer answer;
        std::string message;
    };
    // Code 8000 shows the text that came with it; 6002 comes with an empty text and gets the
    // cancellation message instead.
    const Case cases[] = {
        {sdk::PayAnswer::cancel(), "您已经取消支付宝支付"},
        {sdk::PayAnswer::fail(), "订单支付失败"},
        {sdk::PayAnswer::withCode("8000", "正在处理中"), "正在处理中"},
        {sdk::PayAnswer::withCode("6002", ""), "您已经取消支付宝支付"},
    };
    // One cashier runs through all the answers without being reopened. The first confirmation
    // takes the wallet's 3000 of the 10000, so 7000 stay due and the later confirmations carry a
    // wallet amount of zero.
    setWallet(3000);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("支付宝支付"));
    for (const auto& c : cases) {
        sdk::PayStandIn::choose(c.answer);
        // Cleared each round so that the count below covers this check-out alone. The first round
        // is told apart by its address, which works because c is a reference into cases and not a
        // copy.
        payCallbacks.clear();
        checkOut();
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); })) << c.message;
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "");
        closeAlert();
        // Only the first confirmation took a wallet part: the opener hears of it, and of its failure.
        EXPECT_EQ(payCallbacks.size(), &c == &cases[0] ? 2u : 0u) << c.message;
        EXPECT_FALSE(cashier->paySuccess);
        // None of these answers leads to a recheck: the failure is shown on the app's word.
        EXPECT_EQ(requestCount(kMallRecheckPath), 0u);
        EXPECT_EQ(top<KXPaymentViewController>(), cashier);
        EXPECT_FALSE(paid());
    }
    // The wallet part is not given back when the app's payment fails. It stays credited to the
    // order, which is why 70.00 and not 100.00 is still due.
    EXPECT_EQ(sandbox::walletCents(*server, kMember), 0);
    EXPECT_TRUE(shows("还需支付:¥70.00"));
    EXPECT_EQ(confirmation().value("walletAmount", ""), "0.000000");
}

TEST_F(CashierPaymentTest, TheWalletAloneFinishesWithoutAnOutsideService) {
    freeMember();
    // The wallet covers the order with 5000 to spare, so the confirmation goes out under the
    // channel vtr_wallet and no order reaches the wallet app.
    setWallet(20000);
    openCashier(6, registerOrder(6, 15000, kMember, "800001", "UP202612130001"));
    ASSERT_TRUE(tapText("钱包余额:￥200.00"));
    ASSERT_TRUE(tapText("钱包余额:￥200.00"));             // off and on again
    const size_t read = requestCount(kMemberRecheckPath);  // the cashier's read of the order on opening
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "支付成功！");
    EXPECT_EQ(confirmation().value("channelCode", ""), "vtr_wallet");
    EXPECT_EQ(confirmation().value("walletAmount", ""), "150.000000");
    EXPECT_EQ(sandbox::walletCents(*server, kMember), 5000);
    EXPECT_TRUE(paid("800001"));
    EXPECT_TRUE(sdk::WalletService::shared().orders.empty());
    // The count has not moved since just before check-out: an answer that itself reports the
    // payment needs no recheck, unlike the status 0 answers tested further down.
    EXPECT_EQ(requestCount(kMemberRecheckPath), read);

    // A chosen pay way does not matter once the wallet covers the order.
    setWallet(20000);
    // The wallet was filled up again because the first payment left 5000 in it, too little for
    // this order of 15000. Switching it off brings up the pay ways, which a covering wallet hides;
    // switching it on again leaves WeChat chosen but without effect.
    openCashier(1, registerOrder(1, 15000, kMember, "900002", "MO202612130002"));
    ASSERT_TRUE(tapText("钱包余额:￥200.00"));  // off: the pay ways show
    ASSERT_TRUE(tapText("微信支付"));
    ASSERT_TRUE(tapText("钱包余额:￥200.00"));  // on again
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentSuccViewController>() != nullptr; }));
    EXPECT_EQ(confirmation().value("channelCode", ""), "vtr_wallet");
    EXPECT_TRUE(sdk::WeChatService::shared().payRequests.empty());
}

// A wallet-only confirmation answered with status 0 is no paid answer: the order's own server is asked.
TEST_F(CashierPaymentTest, AWalletOnlyAnswerThatIsNotThePaidOneIsCheckedFirst) {
    setWallet(20000);
    openCashier(6, registerOrder(6, 15000, kMember, "800002", "UP202612130002"));
    // The closing 1 limits the scripted reply to one request; after that the path answers by its
    // own route again.
    server->script(kConfirmPath,
                   sandbox::Scripted::withJson(
                       {{"status", "0"}, {"data", {{"tradeItemCode", "VWUP202612130002"}, {"cashAmount", "0.00"}}}}),
                   1);
    const size_t read = requestCount(kMemberRecheckPath);  // the cashier's read of the order on opening
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    // The scripted reply took the place of the real confirmation, so the ledger was never charged.
    // The one extra read therefore finds the order unpaid, and the cashier must not report
    // success.
    EXPECT_EQ(requestCount(kMemberRecheckPath), read + 1);
    EXPECT_EQ(alertMessage(), "支付结果尚未确认，请稍后查看订单状态");
    EXPECT_FALSE(cashier->paySuccess);
    closeAlert();

    // The same for a mall order: no success page on a reply that says nothing.
    openCashier(1, registerOrder(1, 15000, kMember, "900003", "MO202612130003"));
    server->script(kConfirmPath,
                   sandbox::Scripted::withJson(
                       {{"status", "0"}, {"data", {{"tradeItemCode", "VWMO202612130003"}, {"cashAmount", "0.00"}}}}),
                   1);
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    // A mall order is checked at its own path, with the id in order_id, and an unpaid result there
    // has a message of its own.
    EXPECT_EQ(sent(kMallRecheckPath, "order_id"), "900003");
    EXPECT_EQ(alertMessage(), "订单超时异常，请联系客服");
    EXPECT_FALSE(top<KXPaymentSuccViewController>());
}

// Local services (type 8) and the taxi (its own callback) go on as paid on a status-0 wallet answer
// only once the payment server holds the order as paid.
TEST_F(CashierPaymentTest, AWalletOnlyAnswerOfStatusZeroGoesOnForLocalServicesAndTheTaxiOnlyWhenPaid) {
    struct Case {
        const char* name;
        int type;
        // When true, the ledger marks the order as paid before check-out, so the recheck after the
        // status 0 answer finds it paid.
        bool paidMeanwhile;
        const char* message;  // the alert, or "" when the opener is told
    };
    const Case cases[] = {
        {"local, unpaid", 8, false, "支付结果尚未确认，请稍后查看订单状态"},
        {"local, paid", 8, true, ""},
        {"taxi, unpaid", 9, false, "支付结果尚未确认，请稍后查看订单状态"},
        {"taxi, paid", 9, true, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        // The counter gives each case an order of its own, for example 700001 with LS20261213001
        // in the first round, so a payment in one case cannot decide another.
        std::string id = "70000" + std::to_string(n), code = "LS2026121300" + std::to_string(n);
        setWallet(20000);
        auto o = registerOrder(c.type, 15000, kMember, id, code);
        openCashier(c.type, o);
        int told = 0;
        // The two businesses tell their opener through different members: type 8 through
        // travelTicketsPaymentSuccess, with O2OpayType at 1, and type 9 through paymentCallback.
        // Both lambdas hold a reference to this round's counter, so the payment has to settle
        // before the round ends.
        if (c.type == 8) {
            cashier->O2OpayType = 1;
            cashier->travelTicketsPaymentSuccess = [&told] { ++told; };
        } else {
            cashier->paymentCallback = [&told](KXPaymentViewController&) { ++told; };
        }
        // The scripted confirmation charges nothing, so this line alone decides whether the
        // recheck finds the order paid.
        if (c.paidMeanwhile) server->ledger().setStatus(o.cashierType, id, sandbox::PayStatus::Paid);
        server->script(kConfirmPath,
                       sandbox::Scripted::withJson(
                           {{"status", "0"}, {"data", {{"tradeItemCode", "VW" + code}, {"cashAmount", "0.00"}}}}),
                       1);
        size_t rechecks = requestCount(kMemberRecheckPath);
        checkOut();
        // Waiting for either outcome lets a wrong one be reported by the checks below, rather than
        // by the wait running out.
        ASSERT_TRUE(untilSettled([&] { return settled() && (alertShown() || told > 0); }));
        EXPECT_EQ(requestCount(kMemberRecheckPath), rechecks + 1);
        EXPECT_EQ(server->lastRequest(kMemberRecheckPath)->data.value("orderId", ""), id);
        // The outcomes exclude each other: either an alert and no call to the opener, or exactly
        // one call and no alert.
        if (*c.message) {
            EXPECT_EQ(alertMessage(), c.message);
            EXPECT_EQ(told, 0);
            EXPECT_FALSE(cashier->paySuccess);
            closeAlert();
        } else {
            EXPECT_EQ(told, 1);
            EXPECT_FALSE(alertShown());
        }
        // In both outcomes the cashier is still on top; after a payment, moving on is left to the
        // opener's callback.
        EXPECT_EQ(top<KXPaymentViewController>(), cashier);
    }
}

// One open cashier is pointed at different orders through its setters, so that what it sends
// disagrees with the ledger in one way at a time: first the amount, then the owner, then the paid
// state.
TEST_F(CashierPaymentTest, ThePaymentServerTakesOnlyTheOrdersOwnAmountOnceForItsMember) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("银联支付"));
    // The amount the cashier was handed is not the server's.
    cashier->setAmountMoney(Money::fromCents(100));
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "订单金额不符");
    closeAlert();
    // Another member's order.
    registerOrder(1, 10000, "100862", "900009", "MO202612130009");
    // The amount goes back to the true 10000, so that the order's owner is the one thing wrong and
    // the amount cannot cause the refusal.
    cashier->setAmountMoney(Money::fromCents(10000));
    cashier->setOrderID("900009");
    cashier->setOrderCode("MO202612130009");
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "订单不存在");
    closeAlert();
    // Paid once, never again.
    server->ledger().setStatus(sandbox::cashier::kMall, "900001", sandbox::PayStatus::Paid);
    // Back to the first order, whose amount and member match again; only its paid state stands
    // against it now.
    cashier->setOrderID("900001");
    cashier->setOrderCode("MO202612130001");
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "订单已支付，请勿重复支付");
    // Three check-outs without one start of the bank-card control: a refused confirmation ends
    // before the hand-off.
    EXPECT_TRUE(sdk::BankCardPay::starts().empty());
}

// A confirmation the server refuses (the order cancelled or closed meanwhile, an amount it does not
// take) tells the opener the payment failed, so it reads its order again; nothing opens or is paid.
TEST_F(CashierPaymentTest, ARefusedConfirmationTellsTheOpenerItFailed) {
    struct Case {
        const char* what;
        // Runs after the pay way is tapped and before check-out, when the cashier has already read
        // the order as open. The ids inside the lambdas are fixed and must fit the position in the
        // list: the first case works on 900001, the second on 900002.
        std::function<void()> meanwhile;
        const char* message;
    };
    const std::vector<Case> cases{
        {"cancelled elsewhere", [&] { server->ledger().cancel(1, "900001", kMember); }, "订单已取消"},
        {"closed by the server", [&] { server->ledger().close(1, "900002", sandbox::CloseReason::TimedOut); },
         "订单已超时关闭"},
        {"refused amount", [&] { server->script(kConfirmPath, sandbox::Scripted::reply("300", "订单金额不符"), 1); },
         "订单金额不符"},
    };
    setWallet(3000);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = "90000" + std::to_string(++n);
        openCashier(1, registerOrder(1, 15000, kMember, id, "MO20261213000" + std::to_string(n)));
        ASSERT_TRUE(tapText("支付宝支付"));
        // Emptied after the opening, so that the single false expected below can only come from
        // the refusal.
        payCallbacks.clear();
        c.meanwhile();
        checkOut();
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(payCallbacks, std::vector<bool>{false});
        EXPECT_TRUE(sdk::WalletService::shared().orders.empty());
        EXPECT_FALSE(top<KXPaymentSuccViewController>());
        EXPECT_FALSE(paid(id));
        closeAlert();
    }
    // Each confirmation asked for a wallet part, yet the full 3000 is still there after three
    // refusals: the part is taken only when the confirmation is accepted.
    EXPECT_EQ(sandbox::walletCents(*server, kMember), 3000);
}

// ¥40.00 of the ¥100.00 order is paid elsewhere while the cashier shows ¥20.00 still to pay past the
// ¥80.00 wallet: the confirmation is refused, and what the server says is due afterwards is what the
// cashier asks for next, so the wallet alone pays the ¥60.00 left.
TEST_F(CashierPaymentTest, AfterARefusalTheCashierTakesWhatTheServerSaysIsDue) {
    setWallet(8000);
    openCashier(4, registerOrder(4, 10000, kMember, "700001", "HT202612130001"));
    EXPECT_TRUE(shows("还需支付:¥20.00"));
    ASSERT_TRUE(tapText("支付宝支付"));
    // Paid straight into the ledger, so the cashier still works with its old figures when it
    // confirms: 80.00 from the wallet and 20.00 in cash, 100.00 together, against the 60.00 now
    // due.
    ASSERT_TRUE(server->ledger().pay(4, "700001", 4000));
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(driver().alertText(), "提醒\n支付金额不正确");
    closeAlert();
    EXPECT_TRUE(shows("钱包余额:￥80.00"));
    // With 60.00 due the wallet's 80.00 covers the order, so the line with the remaining amount
    // and the pay ways both disappear, while the button stays usable for the second try.
    EXPECT_FALSE(shows("还需支付:¥20.00"));
    EXPECT_FALSE(shows("支付宝支付"));
    EXPECT_TRUE(cashier->checkOutButton->isEnabled());

    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(driver().alertText(), "提示\n支付成功！");
    EXPECT_EQ(confirmation().value("walletAmount", ""), "60.000000");
    EXPECT_TRUE(paid("700001"));
    // 8000 less 6000 leaves 2000, which also shows that the refused attempt took nothing. The pay
    // way tapped earlier plays no part any more.
    EXPECT_EQ(sandbox::walletCents(*server, kMember), 2000);
    EXPECT_TRUE(sdk::WalletService::shared().orders.empty());
}

TEST_F(CashierPaymentTest, TheBankCardControlPaysTheTransactionNumber) {
    setWallet(0);
    openCashier(4, registerOrder(4, 52800, kMember, "700001", "HT202612130001"));
    ASSERT_TRUE(tapText("银联支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "支付成功");
    ASSERT_EQ(sdk::BankCardPay::starts().size(), 1u);
    EXPECT_EQ(sdk::BankCardPay::starts()[0].mode, "00");
    EXPECT_TRUE(paid("700001"));
    closeAlert();
    // The cashier leaves the stack once the success alert is closed, and one page remains.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
}

TEST_F(CashierPaymentTest, BankCardFailuresAndAMissingTransactionNumber) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("银联支付"));
    // Cancelling and failing are not told apart for this control: both give the same text, and the
    // cashier stays usable for the next check-out.
    for (auto answer : {sdk::PayAnswer::cancel(), sdk::PayAnswer::fail()}) {
        sdk::PayStandIn::choose(answer);
        checkOut();
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
        EXPECT_EQ(alertMessage(), "支付失败");
        EXPECT_TRUE(driver().answerAlert("知道了"));
    }
    // The reply is accepted and names a trade, but it carries no transaction number, without which
    // the control cannot be opened.
    server->script(kConfirmPath,
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", {{"tradeItemCode", "PT1"}, {"cashAmount", "100.00"}}}}),
                   1);
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "银联交易流水号获取失败，请选择其它支付方式");
    // Both starts belong to the loop above; the check-out without a transaction number adds none.
    EXPECT_EQ(sdk::BankCardPay::starts().size(), 2u);
    EXPECT_EQ(requestCount(kMallRecheckPath), 0u);
}

TEST_F(CashierPaymentTest, WeChatPaysThePrepaidRequest) {
    setWallet(0);
    openCashier(3, registerOrder(3, 26800, kMember, "600001", "FW202612130001"));
    ASSERT_TRUE(tapText("微信支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "支付成功");
    ASSERT_EQ(sdk::WeChatService::shared().payRequests.size(), 1u);
    // The size was asserted just before, so a missing request ends the test there instead of being
    // indexed here.
    const auto& req = sdk::WeChatService::shared().payRequests[0];
    EXPECT_EQ(req.package, "Sign=WXPay");
    // A lower bound keeps the test independent of the day it runs, while a time stamp left at zero
    // would still fail.
    EXPECT_GT(req.timeStamp, 1700000000u);
    EXPECT_TRUE(paid("600001"));
    // A type 3 order is looked up at the flower service's path, which takes the id as OrderNo.
    EXPECT_EQ(sent("/flower/v2/api/orders/GetOrderInfoWithProducts", "OrderNo"), "600001");
}

// The first table holds answers that WeChat gives to a request it received; the second holds
// problems that keep the request from being taken at all. The alerts differ in their button as
// well, which is why the two loops answer them with different texts.
TEST_F(CashierPaymentTest, WeChatResultsAndProblemsShowTheirMessages) {
    struct Case {
        sdk::PayAnswer answer;
        std::string message;
    };
    // An undocumented code is no payment either.
    const Case cases[] = {
        {sdk::PayAnswer::cancel(), "您已取消微信支付"},
        {sdk::PayAnswer::fail(), "微信支付失败"},
        {sdk::PayAnswer::withCode("-3"), "微信支付发生失败"},
        {sdk::PayAnswer::withCode("-4"), "微信支付验证失败"},
        {sdk::PayAnswer::withCode("-5"), "抱歉，您的微信客户端版本过低，暂不能使用微信支付!"},
        {sdk::PayAnswer::withCode("5"), "微信支付失败"},
    };
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("微信支付"));
    for (const auto& c : cases) {
        sdk::PayStandIn::choose(c.answer);
        checkOut();
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); })) << c.message;
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_FALSE(cashier->paySuccess);
        EXPECT_TRUE(driver().answerAlert("知道了"));
    }
    EXPECT_EQ(requestCount(kMallRecheckPath), 0u);
    EXPECT_FALSE(paid());

    auto& wechat = sdk::WeChatService::shared();
    struct Problem {
        bool installed, supportsApi, refuses;
        std::string message;
    };
    const Problem problems[] = {
        {false, true, false, "抱歉，您尚未安装微信客户端，暂不能使用微信支付!"},
        {true, false, false, "抱歉，您的微信客户端版本过低，暂不能使用微信支付!"},
        {true, true, true, "微信支付失败，请选择其它支付方式"},
    };
    // All three flags are written in every round because the service object is shared. Without
    // that, installed would still be false from the first round when the second wants to test an
    // app that is present but lacks the API.
    for (const auto& p : problems) {
        wechat.installed = p.installed;
        wechat.supportsApi = p.supportsApi;
        wechat.refusesRequests = p.refuses;
        checkOut();
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); })) << p.message;
        EXPECT_EQ(alertMessage(), p.message);
        EXPECT_TRUE(driver().answerAlert("选择其他支付方式"));
    }
}

TEST_F(CashierPaymentTest, PayDetailsTheOutsideAppCannotUseSayWhyAndHandNothingOver) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    // A confirmation without a prepay id has nothing WeChat could pay.
    ASSERT_TRUE(tapText("微信支付"));
    // Every other field is filled in, so the empty prepayId alone causes the refusal, even though
    // the status is 200.
    server->script(kConfirmPath,
                   sandbox::Scripted::withJson({{"status", "200"},
                                                {"data",
                                                 {{"tradeItemCode", "PT1"},
                                                  {"cashAmount", "100.00"},
                                                  {"partnerId", "1900000109"},
                                                  {"prepayId", ""},
                                                  {"nonceString", "5K8264ILTKCH16CQ"},
                                                  {"packageValue", "Sign=WXPay"},
                                                  {"timestamp", "1765600000"},
                                                  {"sign", "C380BEC2BFD727A4B6845133519F3AD6"}}}}),
                   1);
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "微信支付信息获取失败，暂不能使用微信支付!");
    EXPECT_TRUE(sdk::WeChatService::shared().payRequests.empty());
    EXPECT_TRUE(driver().answerAlert("选择其他支付方式"));
    // An order the wallet app's key cannot sign is no hand-off either.
    auto settings =
        fnd::Value::parse(std::ifstream(testsupport::sourceDir() / "config" / "development.json"), nullptr, false);
    // An unreadable settings file has to stop the test here, before a single key is replaced and
    // the result is loaded.
    ASSERT_TRUE(settings.is_object());
    settings["alipayPrivateKey"] = "not a key";
    // The server's base URL is passed along again so that the reloaded settings still lead to this
    // test's sandbox.
    fnd::Settings::shared().loadValue(settings, server->baseUrl());
    ASSERT_TRUE(tapText("支付宝支付"));
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "支付宝支付失败，请选择其它支付方式");
    // The marker means that the list of handed-over orders is still empty: signing failed before
    // the app was involved.
    EXPECT_EQ(orderString(), "<none>");
    EXPECT_FALSE(hubShowing());
    EXPECT_FALSE(paid());
}

TEST_F(CashierPaymentTest, ACardBoughtBeforeSignInIsPaidAndLeadsToTheGiftPage) {
    // Undoes the sign-in from SetUp by removing both the login flag and the stored user. The order
    // is registered with an empty member to match.
    defaults().setBool(kIsLogin, false);
    defaults().remove(kUserInfo);
    auto o = registerOrder(5, 10000, "", "700009", "BC202612130009");
    openCashier(5, o);
    // The amount is the one row here: with nobody signed in there is no wallet row below it.
    EXPECT_EQ(cashier->tableView->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(tapText("支付宝支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "恭喜您购卡成功！请注意查收短信");
    EXPECT_FALSE(server->lastRequest(kConfirmPath)->hasField("token"));
    closeAlert();
    ASSERT_TRUE(untilSettled([&] { return top<KXSiRedPacketsViewController>() != nullptr; }));
    EXPECT_TRUE(top<KXSiRedPacketsViewController>()->buyCard);
    // A bought card passes 2000 and sets buyCard, whereas the upgrade payment tested above passes
    // 1000 and leaves it unset.
    EXPECT_EQ(top<KXSiRedPacketsViewController>()->cashCard, std::optional<std::string>("2000"));
}

TEST_F(CashierPaymentTest, AChosenMoveOfTheMemberWaitsForTheNextPayment) {
    // The default move is a cancellation: nothing is paid unless a test or walk says so.
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("支付宝支付"));
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    // The text equals that of an explicit cancel(), so a test that forgets to choose an answer
    // cannot pass as paid.
    EXPECT_EQ(alertMessage(), "您已经取消支付宝支付");
}
