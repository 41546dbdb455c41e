/*
 * Tests what the cashier shows and decides around a confirmation. One sum runs through it: the
 * order's amount less the ticked wallet is what is still due, and that decides whether pay ways
 * appear and whether one has to be chosen. Opening the cashier loads the pay ways, the balance and
 * the order's state, so replies to those loads are scripted before openCashier, and replies to the
 * confirmation before checkOut. Failures are replayed one after another in the same fixture to
 * show that no busy state outlives them.
 */
#include "PaymentTestEnv.h"

#include "flight/KXFlightWapPayViewController.h"
#include "payment/KXPayWaysCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The screen and the check-out decision: amounts, wallet row and switch, pay ways, the
// amount still to pay, and the loads' failures.
class CashierScreenTest : public PaymentTestEnv {
protected:
    void SetUp() override {
        PaymentTestEnv::SetUp();
        signIn(kMember);
    }
    // Section 0 holds the order's amount and, when there is a balance, the wallet. Section 1 holds
    // the amount still due in row 0 and the pay ways from row 1 on. Both helpers need a cashier
    // opened before.
    int rows(int section) { return cashier->tableView->numberOfRowsInSection(section); }
    int sections() { return cashier->tableView->numberOfSections(); }
};

TEST_F(CashierScreenTest, ShowsAmountWalletAndWhatIsStillToPayExactly) {
    setWallet(3000);
    auto o = registerOrder(1, 10000);
    openCashier(1, o);
    EXPECT_EQ(cashier->title(), "支付方式");
    EXPECT_TRUE(shows("商品金额:¥100.00"));
    EXPECT_TRUE(shows("钱包余额:￥30.00"));
    EXPECT_TRUE(shows("还需支付:¥70.00"));
    for (const char* way : {"支付宝支付", "银联支付", "微信支付"}) EXPECT_TRUE(shows(way)) << way;
    EXPECT_TRUE(shows("去结算"));
    EXPECT_EQ(sent(kPayWayPath, "businessType"), "01");
    EXPECT_EQ(cashier->stillNeedPay.cents(), 7000);
    shot("cashier-wallet.png");

    // Amounts that a binary fraction cannot hold come out to the hundredth.
    setWallet(1);
    auto odd = registerOrder(1, 1010, kMember, "900002", "MO202612130002");
    openCashier(1, odd);
    EXPECT_TRUE(shows("商品金额:¥10.10"));
    EXPECT_TRUE(shows("钱包余额:￥0.01"));
    // 1010 less 1 is 1009 cents; the single cent has to survive both the subtraction and the
    // formatting.
    EXPECT_TRUE(shows("还需支付:¥10.09"));
}

TEST_F(CashierScreenTest, WithoutABalanceTheWholeAmountIsStillToPay) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    EXPECT_EQ(rows(0), 1);
    // The two flags are separate: without a balance the wallet does not count as applied, yet
    // selectedOfSectionZero is still true.
    EXPECT_FALSE(cashier->IsselectedOfSectionZero);
    EXPECT_TRUE(cashier->selectedOfSectionZero);
    EXPECT_TRUE(shows("还需支付:¥100.00"));
    // No wait is needed before reading the alert, because the missing pay way is noticed before
    // any request is sent.
    checkOut();
    EXPECT_EQ(alertMessage(), "请选择支付方式");
    closeAlert();
    EXPECT_EQ(requestCount(kConfirmPath), 0u);
}

// The opener read ¥160.00 still due of the ¥260.00 order; the payment server holds the whole amount
// due: the ticked wallet of ¥192.10 comes with what it leaves to pay and the pay ways for it.
TEST_F(CashierScreenTest, AWalletThatDoesNotCoverWhatIsDueComesWithWhatIsStillToPay) {
    // Measured against the opener's 16000, the wallet's 19210 would cover everything and no pay
    // way would show. Against the server's 26000 it leaves 6790, the 67.90 expected below.
    setWallet(19210);
    openCashier(1, registerOrder(1, 26000), true, Money::fromCents(16000));
    EXPECT_TRUE(shows("商品金额:¥260.00"));
    EXPECT_TRUE(shows("钱包余额:￥192.10"));
    EXPECT_TRUE(cashier->IsselectedOfSectionZero);
    EXPECT_TRUE(shows("还需支付:¥67.90"));
    for (const char* way : {"支付宝支付", "银联支付", "微信支付"}) EXPECT_TRUE(shows(way)) << way;
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
}

// An order the payment server holds closed, or already paid elsewhere, in every business that opens
// the cashier: the cashier says why, offers nothing, tells its opener, and goes back to it.
TEST_F(CashierScreenTest, AnOrderClosedOrPaidBeforeTheCashierOpensIsNotOfferedAndTheCashierGoesBack) {
    struct Case {
        int type;
        std::optional<sandbox::CloseReason> reason;  // none: paid in full elsewhere
        const char* message;
    };
    const Case cases[] = {
        {1, sandbox::CloseReason::TimedOut, "订单已超时关闭"}, {2, sandbox::CloseReason::TimedOut, "订单已超时关闭"},
        {3, sandbox::CloseReason::Cancelled, "订单已取消"},    {4, sandbox::CloseReason::TimedOut, "订单已超时关闭"},
        {5, sandbox::CloseReason::Replaced, "订单已关闭"},     {8, sandbox::CloseReason::TimedOut, "订单已超时关闭"},
        {9, sandbox::CloseReason::TimedOut, "订单已超时关闭"}, {1, std::nullopt, "订单已支付，请勿重复支付"},
        {4, std::nullopt, "订单已支付，请勿重复支付"},         {9, std::nullopt, "订单已支付，请勿重复支付"},
    };
    setWallet(19210);
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = std::to_string(910000 + ++n), code = "OC2026121300" + std::to_string(n);
        auto o = registerOrder(c.type, 26000, kMember, id, code);
        // The close reason selects the message: TimedOut, Cancelled and Replaced each have their
        // own. Without a reason the full 26000 is paid in the ledger, so nothing is left due.
        if (c.reason)
            ASSERT_TRUE(server->ledger().cancel(c.type, id, "", *c.reason)) << c.type;
        else
            ASSERT_TRUE(server->ledger().pay(c.type, id, 26000)) << c.type;
        // Emptied before the opening, since here it is the opening itself, and no check-out, that
        // tells the opener.
        payCallbacks.clear();
        openCashier(c.type, o);
        ASSERT_TRUE(untilSettled([&] { return alertShown(); })) << c.message << c.type;
        EXPECT_EQ(driver().alertText(), std::string("提醒\n") + c.message) << c.type;
        EXPECT_EQ(payCallbacks, std::vector<bool>{false}) << c.type;
        EXPECT_FALSE(cashier->checkOutButton->isEnabled()) << c.type;
        // The cashier goes back after this answer, so the stack is examined only once the alert is
        // gone.
        ASSERT_TRUE(driver().answerAlert("确定"));
        ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; })) << c.type;
        EXPECT_EQ(requestCount(kConfirmPath), 0u) << c.type;
    }
    EXPECT_EQ(sandbox::walletCents(*server, kMember), 19210);
}

// The member leaves the cashier while it still reads the order, paid meanwhile: nothing is said over
// the opener, which reads its orders itself.
TEST_F(CashierScreenTest, ACashierLeftWhileItReadsTheOrderSaysNothingOverTheOpener) {
    setWallet(0);
    auto o = registerOrder(4, 26000, kMember, "700001", "HT202612130001");
    openCashier(4, o);
    // The delay keeps the read under way for 300 ms, long enough to pay the order and leave the
    // page before the answer arrives. It is scripted after openCashier so that it meets the
    // explicit read below and not the one made on opening.
    server->script(kMemberRecheckPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    cashier->readOrderState();
    ASSERT_TRUE(server->ledger().pay(4, "700001", 26000));
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return !cashier->orderStateRequest->inFlight() && loadingDone(); }));
    // One read on opening and one delayed: the count shows that the second was really sent, so the
    // silence is not due to a request that never went out.
    EXPECT_EQ(requestCount(kMemberRecheckPath), 2u);
    EXPECT_FALSE(alertShown()) << driver().alertText();
    EXPECT_TRUE(payCallbacks.empty());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(CashierScreenTest, TheWalletSwitchShowsAndHidesThePayWaysAndKeepsTheChosenOne) {
    setWallet(3000);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("支付宝支付"));
    // The index counts table rows, and row 0 is the amount still due, so the first pay way has
    // index 1.
    EXPECT_EQ(cashier->selectIndex, 1);
    // The amount row above the pay ways is no pay way.
    cashier->didSelectRowAtIndexPath(*cashier->tableView, {1, 0});
    EXPECT_EQ(cashier->selectIndex, 1);
    ASSERT_TRUE(tapText("钱包余额:￥30.00"));
    EXPECT_FALSE(cashier->IsselectedOfSectionZero);
    EXPECT_TRUE(shows("还需支付:¥100.00"));
    ASSERT_TRUE(tapText("钱包余额:￥30.00"));
    EXPECT_TRUE(cashier->IsselectedOfSectionZero);
    EXPECT_TRUE(shows("还需支付:¥70.00"));
    EXPECT_EQ(cashier->selectIndex, 1);
    // The row's own mark is examined as well, because the remembered index alone does not show
    // that the redrawn cell appears chosen.
    auto cell = std::dynamic_pointer_cast<KXPayWaysCell>(cashier->tableView->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected);

    // A wallet that covers the order leaves no pay-way section.
    setWallet(20000);
    openCashier(1, registerOrder(1, 15000, kMember, "900002", "MO202612130002"));
    // 20000 covers the 15000, which leaves just the section with the amount and the wallet.
    EXPECT_EQ(sections(), 1);
    EXPECT_FALSE(shows("支付宝支付"));
}

TEST_F(CashierScreenTest, WalletAppliedWithoutAPayWayAsksForOneWhileMoneyIsStillDue) {
    setWallet(3000);
    openCashier(1, registerOrder(1, 10000));
    // The ticked wallet pays 3000 of the 10000; with 7000 still due it does not make up for the
    // missing pay way.
    checkOut();
    EXPECT_EQ(alertMessage(), "请选择支付方式");
    EXPECT_EQ(requestCount(kConfirmPath), 0u);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().back()->title == "提示");
}

TEST_F(CashierScreenTest, WeChatPayWaysGoWhenWeChatIsNotInstalled) {
    setWallet(0);
    // The last two entries, one with a null channelCode and one without that key, are left out
    // whether WeChat is installed or not, as the two expected lists show.
    server->script(kPayWayPath, sandbox::Scripted::withJson({{"status", "200"},
                                                             {"data",
                                                              {{{"channelCode", "ZFB_APP"}},
                                                               {{"channelCode", "WX_APP"}},
                                                               {{"channelCode", "wechat"}},
                                                               {{"channelCode", "wap"}},
                                                               {{"channelCode", nullptr}},
                                                               {{"other", "ZGYL"}}}}}));
    // Set before the opening, because the pay ways are loaded and filtered then. Both WX_APP and
    // wechat depend on it.
    sdk::WeChatService::shared().installed = false;
    openCashier(2, registerOrder(2, 10000));
    EXPECT_EQ(cashier->payTypes, (std::vector<std::string>{"ZFB_APP", "wap"}));
    EXPECT_TRUE(shows("支付宝支付"));
    EXPECT_TRUE(shows("携程支付"));
    EXPECT_FALSE(shows("微信支付"));

    sdk::WeChatService::shared().installed = true;
    openCashier(2, registerOrder(2, 10000, kMember, "900002", "MO202612130002"));
    EXPECT_EQ(cashier->payTypes, (std::vector<std::string>{"ZFB_APP", "WX_APP", "wechat", "wap"}));
}

TEST_F(CashierScreenTest, AnUnknownChannelShowsAnEmptyRowAndConfirmsWithItsCode) {
    server->script(kPayWayPath,
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", {{{"channelCode", "JD_APP"}}}}}));
    setWallet(0);
    openCashier(1, registerOrder(1, 5000));
    // The amount still due and the unknown channel make two rows: a code without a known name is
    // kept, not filtered out.
    ASSERT_EQ(rows(1), 2);
    auto cell = std::dynamic_pointer_cast<KXPayWaysCell>(cashier->tableView->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "");
    // The row has no text to tap, so it is selected by its position.
    cashier->tableView->userSelectRow({1, 1});
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return requestCount(kConfirmPath) == 1 && settled(); }));
    auto sentData = server->lastRequest(kConfirmPath)->data;
    EXPECT_EQ(sentData.value("channelCode", ""), "JD_APP");
}

TEST_F(CashierScreenTest, ThePartnersWebPaymentOpensForWap) {
    server->script(kPayWayPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {{{"channelCode", "wap"}}}}}));
    setWallet(0);
    auto o = registerOrder(2, 80000, kMember, "900003", "FL202612130003");
    openCashier(2, o);
    // Changed from the outside before check-out, so that the web page can be seen taking over the
    // cashier's theme.
    cashier->navbarTheme = 2;
    ASSERT_TRUE(tapText("携程支付"));
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightWapPayViewController>() != nullptr; }));
    auto wap = top<KXFlightWapPayViewController>();
    EXPECT_EQ(wap->orderNO, "FL202612130003");
    EXPECT_EQ(wap->navbarTheme, 2u);
    // The wap channel opens the partner's page in place of a confirmation, so none is sent.
    EXPECT_EQ(requestCount(kConfirmPath), 0u);
    // The partner reports a paid order: back to the root.
    wap->delegate.lock()->didPaymentResult(true);
    // A single remaining page means that the web page and the cashier were both taken off the
    // stack.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
}

TEST_F(CashierScreenTest, PressingCheckOutTwiceSendsOneConfirmation) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("银联支付"));
    // Holds the first confirmation open for 300 ms, so the second press really meets a payment
    // under way.
    server->script(kConfirmPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    sdk::PayStandIn::choose(sdk::PayAnswer::cancel());
    checkOut();
    // The loading indicator covers the button at once; a second press can only come in the same turn.
    EXPECT_TRUE(cashier->paymentInFlight());
    cashier->beginCheckOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(alertMessage(), "支付失败");
    EXPECT_EQ(requestCount(kConfirmPath), 1u);
    // Counted in addition to the request, since one confirmation handled twice could still open
    // the control twice.
    EXPECT_EQ(sdk::BankCardPay::starts().size(), 1u);
}

TEST_F(CashierScreenTest, LoadFailuresLeaveAnEmptyListAndNoBusyState) {
    const sandbox::Scripted faults[] = {
        sandbox::Scripted::http(500),
        sandbox::Scripted::raw("<html>维护中</html>", "text/html"),
        sandbox::Scripted::withJson(nlohmann::ordered_json::array({1, 2})),
        sandbox::Scripted::reply("0", "系统繁忙"),
        sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"),
        sandbox::Scripted::reply("918", "x"),
        sandbox::Scripted::drop(),
    };
    setWallet(3000);
    for (const auto& fault : faults) {
        // Both loads receive the same fault, once each, so every round ends with neither pay ways
        // nor a balance.
        server->script(kPayWayPath, fault, 1);
        server->script(kBalancePath, fault, 1);
        openCashier(1, registerOrder(1, 10000));
        EXPECT_TRUE(cashier->payTypes.empty());
        // The wallet row is missing because the balance never loaded. The full 100.00 is therefore
        // due, although the server holds 3000 for the member.
        EXPECT_EQ(rows(0), 1);
        EXPECT_FALSE(hubShowing());
        EXPECT_TRUE(shows("还需支付:¥100.00"));
        // An alert left by one fault would otherwise still be standing in the next round.
        ui::AlertView::removeAll();
    }
    // Both loads given up by the transport leave the same.
    server->script(kPayWayPath, timedOut(kPayWayPath), 1);
    server->script(kBalancePath, timedOut(kBalancePath), 1);
    openCashier(1, registerOrder(1, 10000));
    endTimeOuts();
    EXPECT_TRUE(cashier->payTypes.empty());
    EXPECT_FALSE(hubShowing());
    EXPECT_TRUE(shows("还需支付:¥100.00"));
    ui::AlertView::removeAll();
    // Opened again, it loads.
    openCashier(1, registerOrder(1, 10000));
    EXPECT_EQ(cashier->payTypes.size(), 3u);
    EXPECT_TRUE(shows("钱包余额:￥30.00"));
}

TEST_F(CashierScreenTest, ConfirmationFailuresShowTheirTextAndCheckOutWorksAgain) {
    struct Case {
        sandbox::Scripted script;
        std::string message;  // "" : handled centrally, nothing shown here
        // Marks the case whose reply is made in the loop with timedOut, which is why its script in
        // the table is left empty.
        bool late = false;
    };
    const Case cases[] = {
        {sandbox::Scripted::http(500), "服务器请求异常"},
        {sandbox::Scripted::raw("not json"), "服务器请求异常"},
        {sandbox::Scripted::reply("300", "订单金额不符"), "订单金额不符"},
        {sandbox::Scripted::drop(), "网络请求出现异常"},
        {{}, "网络请求出现异常", true},
        // Status 0 is success: a reply without the service's data gets the channel's own message.
        {sandbox::Scripted::reply("0", "系统繁忙"), "银联交易流水号获取失败，请选择其它支付方式"},
        {sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), ""},
        {sandbox::Scripted::reply("918", "x"), ""},
    };
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    ASSERT_TRUE(tapText("银联支付"));
    for (const auto& c : cases) {
        server->script(kConfirmPath, c.late ? timedOut(kConfirmPath) : c.script, 1);
        // Remembered before the check-out, so that the wait below can tell that this round's
        // confirmation has reached the server.
        const size_t before = requestCount(kConfirmPath);
        checkOut();
        // Cases with an empty message have no alert to wait for, so for them it is enough that the
        // cashier has settled.
        ASSERT_TRUE(untilSettled([&] { return settled() && (c.message.empty() || alertShown()); })) << c.message;
        endTimeOuts();
        // The timed-out confirmation's late answer runs its route, which opens a trade of the order
        // and closes the one open before: it must be over before the next confirmation opens its own.
        ASSERT_TRUE(until([&] { return requestCount(kConfirmPath) > before && server->lateAnswersPending() == 0; }))
            << c.message;
        if (!c.message.empty()) {
            EXPECT_EQ(alertMessage(), c.message);
            EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "提醒");
            closeAlert();
        }
        EXPECT_FALSE(hubShowing());
        // The flag has to be down after every failure, or the check-out of the next round would
        // not go through.
        EXPECT_FALSE(cashier->isGetPayNO);
        EXPECT_TRUE(sdk::BankCardPay::starts().empty());
    }
    // Only the two centrally handled replies show up here, in the order of the cases: -1 gives
    // loginOther and dismiss, 918 gives showUpGrade and dismiss.
    EXPECT_EQ(seam->calls, (std::vector<std::string>{"loginOther:YES", "dismiss", "showUpGrade", "dismiss"}));
    // And the member can still pay.
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    checkOut();
    ASSERT_TRUE(untilSettled([&] { return settled() && paid(); }));
}

TEST_F(CashierScreenTest, ReportsThePageAndTheCheckOutEvent) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    // No pay way is chosen, so this check-out goes no further than asking for one. The event is
    // logged all the same: it counts presses, not payments.
    checkOut();
    auto log = sdk::ServiceLog::entries();
    EXPECT_NE(std::find(log.begin(), log.end(), "analytics.begin PageKXPaymentViewController"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "analytics.event v430_vantoriashouyintai_dibu_qujiesuananniu_jishu OrderID=MO202612130001"),
              log.end());
}

TEST_F(CashierScreenTest, TheBackButtonGoesToTheCancelCallbackWhenSet) {
    setWallet(0);
    openCashier(1, registerOrder(1, 10000));
    int cancelled = 0;
    // With a callback set, the cashier hands the decision to its opener and stays on top. Once the
    // callback is removed, the same call takes the cashier off the stack.
    cashier->cancelCallback = [&](KXPaymentViewController&) { ++cancelled; };
    cashier->backToRootViewController();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(top<KXPaymentViewController>(), cashier);
    cashier->cancelCallback = nullptr;
    cashier->backToRootViewController();
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
}
