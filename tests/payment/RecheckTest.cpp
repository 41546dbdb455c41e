#include "PaymentTestEnv.h"

#include "mall/order/KXPaymentSuccViewController.h"

// After an outside service reports a payment, the cashier shows only what the order's own
// server confirms, then leads on by cashier type.
class RecheckTest : public PaymentTestEnv {
protected:
    // The base set-up comes first because setWallet() writes to the server it prepares. kMember is
    // also the default owner in registerOrder(), so the signed-in member and the orders match, and
    // a wallet of 0 leaves no balance to pay from.
    void SetUp() override {
        PaymentTestEnv::SetUp();
        signIn(kMember);
        setWallet(0);
    }
    // Pays with the wallet app, which answers "paid" whether or not the money arrived
    // (settle false: as a service whose notification has not reached the server yet).
    void payWithWalletApp(bool settle) {
        ASSERT_TRUE(tapText("支付宝支付"));
        sdk::PayStandIn::choose(settle ? sdk::PayAnswer::pay() : sdk::PayAnswer::withCode("9000"));
        checkOut();
    }
};

// Every case first pays without settling, so the first check finds the order unpaid and raises an
// alert. Paid and closed cases then change the ledger and check a second time.
TEST_F(RecheckTest, EachTypeConfirmsOnlyAPaidOrder) {
    struct Case {
        int type;
        sandbox::PayStatus status;
        std::string message;
        bool success;
    };
    const char* timedOut = "订单超时异常，请联系客服";
    // An unpaid order gives kNotYetPaidMessage for types 2 to 5, but type 1 gives the same text as
    // a closed order. A paid type 1 order is not in the table because it opens a page, while this
    // loop waits for an alert.
    const Case cases[] = {
        {2, sandbox::PayStatus::Paid, "支付成功", true},
        {2, sandbox::PayStatus::Unpaid, KXPaymentViewController::kNotYetPaidMessage, false},
        {2, sandbox::PayStatus::Closed, timedOut, false},
        {3, sandbox::PayStatus::Paid, "支付成功", true},
        {3, sandbox::PayStatus::Unpaid, KXPaymentViewController::kNotYetPaidMessage, false},
        {3, sandbox::PayStatus::Closed, timedOut, false},
        {4, sandbox::PayStatus::Paid, "支付成功", true},
        {4, sandbox::PayStatus::Unpaid, KXPaymentViewController::kNotYetPaidMessage, false},
        {4, sandbox::PayStatus::Closed, timedOut, false},
        {5, sandbox::PayStatus::Paid, "恭喜您购卡成功！请注意查收短信", true},
        {5, sandbox::PayStatus::Unpaid, KXPaymentViewController::kNotYetPaidMessage, false},
        {6, sandbox::PayStatus::Paid, "恭喜您已升级成锦葵坊会员!", true},
        {6, sandbox::PayStatus::Closed, timedOut, false},
        {1, sandbox::PayStatus::Unpaid, timedOut, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh id and code per case (500001 with RC2026500001, then 500002) keep an order paid
        // or closed by one case from deciding the next.
        std::string id = std::to_string(500000 + ++n);
        auto o = registerOrder(c.type, 8800, kMember, id, "RC2026" + id);
        openCashier(c.type, o);
        payWithWalletApp(false);
        ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); })) << c.type;
        // What the server holds now decides, whatever the service said.
        if (c.status == sandbox::PayStatus::Closed) {
            // This alert comes from the first check. Left open, it would satisfy the alertShown()
            // wait after the second check before the new reply is in.
            closeAlert();
            server->ledger().close(c.type, id);
        } else if (c.status == sandbox::PayStatus::Paid) {
            closeAlert();
            server->ledger().setStatus(c.type, id, sandbox::PayStatus::Paid);
        }
        // Unpaid cases are judged by the alert of the payment itself, so they need no second
        // check.
        if (c.status != sandbox::PayStatus::Unpaid) {
            cashier->getOrderDetailInfo();
            ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); })) << c.type;
        }
        EXPECT_EQ(alertMessage(), c.message) << c.type << " " << static_cast<int>(c.status);
        EXPECT_EQ(cashier->paySuccess, c.success);
        // back() needs a visible alert, so the title is read before closeAlert().
        EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "提示");
        closeAlert();
        if (!c.success) {
            // The member stays and may check out again.
            driver().wait(0.5);
            // The half second before this gives a mistaken departure time to happen; an immediate
            // look could pass too early.
            EXPECT_EQ(top<KXPaymentViewController>(), cashier);
        }
        ui::AlertView::removeAll();
    }
}

// The cashier is opened for 300002, which is never set to paid, while 300001 is. With the origin
// code of 300001 set, "支付成功" can only come from asking about that first order.
TEST_F(RecheckTest, TheFlightCheckAsksForTheOriginalCodeAndTheHotelOneForTheEnterprise) {
    auto o = registerOrder(2, 120000, kMember, "300001", "FL202612130001");
    server->ledger().setStatus(sandbox::cashier::kFlight, "300001", sandbox::PayStatus::Paid);
    openCashier(2, registerOrder(2, 5000, kMember, "300002", "FLUP202612130002"));
    cashier->setOriginCode("FL202612130001");
    cashier->getOrderDetailInfo();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(sent("/order/getOrderDetail.action", "orderCode"), "FL202612130001");
    EXPECT_EQ(sent("/order/getOrderDetail.action", "businessType"), "02");
    EXPECT_EQ(sent("/order/getOrderDetail.action", "isEnterprise"), "0");
    EXPECT_EQ(alertMessage(), "支付成功");
    closeAlert();

    // Type 4 sends the order id, and for kMember it leaves isEnterprise out altogether where type
    // 2 sends "0".
    openCashier(4, registerOrder(4, 5000, kMember, "300003", "HT202612130003"));
    cashier->getOrderDetailInfo();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_FALSE(sentHas("/order/getOrderDetail.action", "isEnterprise"));
    EXPECT_EQ(sent("/order/getOrderDetail.action", "orderId"), "300003");
    ui::AlertView::removeAll();

    signIn("200501");
    // The order belongs to the newly signed-in account, not to registerOrder()'s default kMember.
    // It is only queried and never paid, so it needs no payment hook of its own.
    server->ledger().add({"200501", 4, "300004", "HT202612130004", 5000});
    openCashier(4, *server->ledger().find("300004"));
    cashier->getOrderDetailInfo();
    ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
    EXPECT_EQ(sent("/order/getOrderDetail.action", "isEnterprise"), "1");
}

TEST_F(RecheckTest, AFailedCheckSaysSoAndLeavesTheMemberOnTheCashier) {
    const sandbox::Scripted faults[] = {
        sandbox::Scripted::http(500),
        sandbox::Scripted::raw("<html></html>", "text/html"),
        sandbox::Scripted::reply("300", "系统繁忙"),
        sandbox::Scripted::drop(),
        // A reply that does not say the order is paid is no proof that it is: without "data", with
        // "data" that is not text, or with status 0.
        sandbox::Scripted::withJson({{"status", 200}, {"code", 0}}),
        sandbox::Scripted::withJson({{"status", 200}, {"code", 0}, {"data", {{"paid", true}}}}),
        sandbox::Scripted::withJson({{"status", 200}, {"code", 0}, {"data", nlohmann::ordered_json::array()}}),
        sandbox::Scripted::withJson({{"status", 0}, {"code", 0}, {"data", ""}}),
    };
    auto o = registerOrder(1, 10000);
    openCashier(1, o);
    for (const auto& fault : faults) {
        server->script(kMallRecheckPath, fault, 1);
        cashier->getOrderDetailInfo();
        // The wait also ends when the success page opens, so a bad reply taken for a payment fails
        // on the next line instead of running out of time.
        ASSERT_TRUE(untilSettled([&] { return settled() && (alertShown() || top<KXPaymentSuccViewController>()); }));
        EXPECT_FALSE(top<KXPaymentSuccViewController>());
        EXPECT_FALSE(cashier->paySuccess);
        EXPECT_EQ(alertMessage(), "网络异常，订单状态获取失败");
        closeAlert();
        EXPECT_EQ(top<KXPaymentViewController>(), cashier);
        EXPECT_FALSE(hubShowing());
    }
}

// Every re-check, whatever its server: a reply that does not say how the order stands leaves
// the member on the cashier with the failure text; -1 and 918 go to the app as a whole.
TEST_F(RecheckTest, EachTypesFailedCheckKeepsTheMemberOnTheCashier) {
    // A fault must be scripted on the path its type asks, or the check would get the server's
    // ordinary answer. Types 2 and 4 share a path, and so do 5 and 6.
    struct Type {
        int type;
        const char* path;
    };
    const Type types[] = {{1, kMallRecheckPath},
                          {2, "/order/getOrderDetail.action"},
                          {3, "/flower/v2/api/orders/GetOrderInfoWithProducts"},
                          {4, "/order/getOrderDetail.action"},
                          {5, kMemberRecheckPath},
                          {6, kMemberRecheckPath}};
    // With late set, the loop sends timedOut(path) instead of reply, since that depends on the
    // type's path. central names the seam call to expect; null means the cashier itself shows the
    // failure alert.
    struct Fault {
        const char* name;
        sandbox::Scripted reply;
        bool late = false;
        const char* central = nullptr;
    };
    const Fault faults[] = {
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array())},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙")},
        {"status 300", sandbox::Scripted::reply("300", "系统繁忙")},
        {"time-out", sandbox::Scripted::drop(), true},
        {"session ended", sandbox::Scripted::reply("-1", "登录已失效"), false, "loginOther:YES"},
        {"upgrade", sandbox::Scripted::reply("918", "请升级"), false, "showUpGrade"},
    };
    int n = 0;
    for (const auto& t : types) {
        std::string id = std::to_string(510000 + ++n);
        openCashier(t.type, registerOrder(t.type, 6600, kMember, id, "RF2026" + id));
        for (const auto& f : faults) {
            SCOPED_TRACE(std::to_string(t.type) + " " + f.name);
            // Calls recorded while opening the cashier or by the previous fault would satisfy the
            // searches below, so each round starts empty.
            seam->calls.clear();
            server->script(t.path, f.late ? timedOut(t.path) : f.reply, 1);
            cashier->getOrderDetailInfo();
            if (f.central) {
                ASSERT_TRUE(untilSettled([&] { return settled() && !seam->calls.empty(); }));
                EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), f.central), seam->calls.end());
                EXPECT_FALSE(alertShown());
                EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
            } else {
                // Read before any waiting: the hub must not be up even while the reply is still
                // pending.
                EXPECT_FALSE(hubShowing());
                ASSERT_TRUE(untilSettled([&] { return settled() && alertShown(); }));
                EXPECT_EQ(alertMessage(), "网络异常，订单状态获取失败");
                closeAlert();
            }
            endTimeOuts();
            EXPECT_FALSE(cashier->paySuccess);
            EXPECT_EQ(top<KXPaymentViewController>(), cashier);
            ui::AlertView::removeAll();
        }
    }
}

TEST_F(RecheckTest, APaidMallOrderOpensTheSuccessPageWhoseBackGoesToTheRoot) {
    auto o = registerOrder(1, 35800);
    openCashier(1, o);
    cashier->setPoint(35.8);
    cashier->navbarTheme = 1;
    payWithWalletApp(true);
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentSuccViewController>() != nullptr; }));
    auto page = top<KXPaymentSuccViewController>();
    // The points handed to the cashier reach the page as an amount: 35.8 reads as 3580 cents.
    EXPECT_EQ(page->point.cents(), 3580);
    EXPECT_EQ(page->navbarTheme, 1u);
    EXPECT_EQ(sent(kMallRecheckPath, "order_id"), "900001");
    page->backToRootViewController();
    // One controller left means that neither the page nor the cashier remains above the root.
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
}

TEST_F(RecheckTest, OpenersThatTakeTheResultThemselves) {
    // A taxi-like opener: its block instead of any re-check.
    auto o = registerOrder(9, 3650, kMember, "400001", "TX202612130001");
    openCashier(9, o);
    int told = 0;
    // Set after openCashier(), which creates a new cashier each time; a block set earlier would
    // stay on the old one.
    cashier->paymentCallback = [&](KXPaymentViewController&) { ++told; };
    payWithWalletApp(true);
    ASSERT_TRUE(until([&] { return told == 1; }));
    // Gives a re-check started by mistake time to reach the server, without which the zero count
    // below would prove little.
    driver().wait(0.5);
    EXPECT_EQ(requestCount("/order/getOrderDetail.action") + requestCount(kMallRecheckPath), 0u);

    // Renewal: the opener's callback with YES, and the cashier leaves.
    openCashier(7, registerOrder(7, 9900, kMember, "400002", "RN202612130002"));
    payWithWalletApp(true);
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(payCallbacks.back(), true);
    EXPECT_FALSE(alertShown());

    // Local services: the block for the order's kind.
    std::vector<int64_t> business;
    int travel = 0;
    // Both blocks are set in each round, so O2OpayType alone decides which one runs. Kind 2 calls
    // the business block, making the sum 1 + 0 = 1; kind 1 then calls the travel block, making it
    // 1 + 1 = 2.
    for (int64_t kind : {2, 1}) {
        auto local = registerOrder(8, 2000, kMember, "40001" + std::to_string(kind), "LS2026" + std::to_string(kind));
        openCashier(8, local);
        cashier->O2OpayType = kind;
        cashier->businessPaymentSuccess = [&](int64_t k) { business.push_back(k); };
        cashier->travelTicketsPaymentSuccess = [&] { ++travel; };
        payWithWalletApp(true);
        ASSERT_TRUE(until([&] { return business.size() + travel == (kind == 2 ? 1u : 2u); }));
    }
    EXPECT_EQ(business, std::vector<int64_t>{2});
    EXPECT_EQ(travel, 1);
}
