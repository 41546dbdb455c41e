/*
 * Drives the taxi order list screen against the sandbox server and checks its sections, paging,
 * empty state and the ways from a row to the ride or the cashier. A test can script a reply or
 * prepare rides and balances on the server; openList() then signs in, shows the screen and waits
 * for the first page. After that, taps and scrolls act on the screen, and the checks read its
 * widgets, the navigation stack and the requests the server recorded. A reply has to be scripted
 * before the load it is meant for, because showing the list sends a request.
 */
#include <memory>
#include <string>
#include <vector>

#include "TaxiTestEnv.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "taxi/KXTaxiOrderListCell.h"
#include "taxi/KXTaxiOrderListViewController.h"
#include "taxi/KXTaxiPaySuccViewController.h"
#include "taxi/KXTaxiProcessViewController.h"

namespace {
// One row as the server sends it. The code doubles as order id, so a single letter tells the rows
// apart. The partner's total (35.35) differs on purpose from the order's own amounts (23.5), so a
// check on the amount shows which field was used, and 23.5 has one decimal for the rounding check
// at the end.
nlohmann::ordered_json listItem(const char* status, const char* code) {
    return {{"status", status},
            {"orderCode", code},
            {"orderId", code},
            {"ruleName", "快车"},
            {"createdTime", "2026-01-01 09:30"},
            {"startAddressName", "市民中心"},
            {"endAddressName", "深圳北站"},
            {"didiOrderTotalAmount", "35.35"},
            {"orderTotalAmount", "23.5"},
            {"orderPayAmount", "23.5"},
            {"passengerPhone", "13912345678"},
            {"didiOrderId", "DD1"}};
}
// Wraps the rows in a successful reply and keeps their order, so a test decides in which order the
// screen receives them.
nlohmann::ordered_json listPage(std::vector<nlohmann::ordered_json> items) {
    return {{"status", "200"}, {"data", {{"items", items}}}};
}
}  // namespace

// "打车订单": the member's taxi orders, unfinished first, 20 a page.
class TaxiOrderListTest : public TaxiTestEnv {
protected:
    // Kept by the fixture so that tests can still watch isLoading while another screen covers the
    // list.
    std::shared_ptr<KXTaxiOrderListViewController> list;

    // The screen is released first, so the fixture holds no reference to it while the base class
    // tears down.
    void TearDown() override {
        list.reset();
        TaxiTestEnv::TearDown();
    }
    void openList(const std::string& member = kMember) {
        signIn(member);
        list = KXTaxiOrderListViewController::create();
        showOnEarnTab(list);
        // Waits for the list's own flag as well as the loading display; checks made earlier could
        // see a table without its rows.
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    }
    // Scrolls the row into view before asking for its cell, as a table view hands out cells for
    // visible rows only. The result is null when there is no cell or it has another type, so
    // callers must check it before use.
    std::shared_ptr<KXTaxiOrderListCell> cellAt(int section, int row) {
        list->tableView->scrollToRowAtIndexPath(ui::IndexPath{section, row}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.1);
        return std::dynamic_pointer_cast<KXTaxiOrderListCell>(
            list->tableView->cellForRowAtIndexPath(ui::IndexPath{section, row}));
    }
    // The page numbers in the order the requests arrived. A request without a pageNo adds an empty
    // text instead of vanishing, so the count still matches the requests.
    std::vector<std::string> pagesAsked() {
        std::vector<std::string> pages;
        for (const auto& r : server->requestsTo(kListPath)) pages.push_back(r.data.value("pageNo", ""));
        return pages;
    }
};

TEST_F(TaxiOrderListTest, UnfinishedOrdersComeFirstWithTheirOwnLooks) {
    // The statuses are interleaved so that the grouping has to come from the screen: 10 and 20 (A,
    // C) form section 0, while 30, 40 and 50 (B, D, E) form section 1, each in the order received.
    server->script(kListPath,
                   sandbox::Scripted::withJson(listPage({listItem("10", "A"), listItem("30", "B"), listItem("20", "C"),
                                                         listItem("40", "D"), listItem("50", "E")})));
    openList();
    ASSERT_EQ(list->tableView->numberOfSections(), 2);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 3);
    EXPECT_TRUE(shows("未完成订单"));
    struct Row {
        int section, row;
        const char* statusText;
        double height;
        bool payShown, touchable;
    };
    // Status 10 alone has the lower row of 120, status 20 alone has the pay button, and only the
    // unfinished rows react to touch. Status 50 has no text of its own but still gets a row among
    // the finished ones.
    const Row rows[] = {
        {0, 0, "进行中", 120, false, true},  {0, 1, "未完成", 170, true, true}, {1, 0, "已完成", 170, false, false},
        {1, 1, "已关闭", 170, false, false}, {1, 2, "", 170, false, false},
    };
    for (const auto& r : rows) {
        auto cell = cellAt(r.section, r.row);
        ASSERT_TRUE(cell) << r.section << "/" << r.row;
        EXPECT_EQ(cell->orderStatusLab->text(), r.statusText) << r.section << "/" << r.row;
        EXPECT_EQ(list->tableView->rectForRowAtIndexPath({r.section, r.row}).height(), r.height);
        EXPECT_EQ(!cell->goToPayMoneyBtn()->isHidden(), r.payShown) << r.section << "/" << r.row;
        EXPECT_EQ(cell->userInteractionEnabled, r.touchable) << r.section << "/" << r.row;
    }
    // The loop ended in section 1, so that section's header is looked for now and not before the
    // scrolling.
    EXPECT_TRUE(driver().waitForText("已完成订单"));
}

TEST_F(TaxiOrderListTest, OnlyFinishedOrdersMakeOneSection) {
    // Without a status 10 or 20 the unfinished section is dropped altogether, not kept with zero
    // rows, so the finished orders move up to section 0.
    server->script(kListPath, sandbox::Scripted::withJson(listPage({listItem("30", "B"), listItem("40", "D")})));
    openList();
    EXPECT_EQ(list->tableView->numberOfSections(), 1);
    EXPECT_TRUE(shows("已完成订单"));
    EXPECT_EQ(driver().findByText("未完成订单"), nullptr);
}

TEST_F(TaxiOrderListTest, PagesFollowEachOtherWithoutSkippingOne) {
    openList("100861");  // 45 past rides: 20, 20 and 5
    ASSERT_TRUE(list->loadMoreFooter);
    // A full first page of 20 means there may be more, so the footer stays visible.
    EXPECT_FALSE(list->loadMoreFooter->isHidden());
    // A slow page: the drags go on through the footer while it is on its way.
    server->script(kListPath, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    // The drags stop once the footer hides. The 2 is the number of further loads, pages 2 and 3; a
    // drag during the slow page must not start another one.
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return list->loadMoreFooter->isHidden(); }),
              2u);
    // Compares the whole sequence, so a page asked for twice fails just as a skipped one does.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(list->closedAndFinishedDataSource.size(), 45u);
    EXPECT_TRUE(list->loadMoreFooter->isHidden());  // the last page had 5
    // Each page went with a time stamp of its own.
    auto requests = server->requestsTo(kListPath);
    EXPECT_NE(requests[1].field("timestamp"), requests[2].field("timestamp"));
}

TEST_F(TaxiOrderListTest, NineteenOrdersNeedNoFooter) {
    std::vector<nlohmann::ordered_json> items;
    // One row short of the page size of 20, so the first page is already known to be the last.
    for (int i = 0; i < 19; ++i) items.push_back(listItem("30", "B"));
    server->script(kListPath, sandbox::Scripted::withJson(listPage(items)), 1);
    openList();
    // The footer is never created here, which differs from the paging test, where it exists and is
    // hidden after the last page.
    EXPECT_FALSE(list->loadMoreFooter);
}

TEST_F(TaxiOrderListTest, TheEmptyStateLeavesWhenOrdersCome) {
    openList();
    EXPECT_TRUE(shows("暂无此类订单"));
    EXPECT_TRUE(shows("打车可以赚现金券哦~"));
    // The ride is placed outside the list, which cannot know of it until it loads again.
    ASSERT_TRUE(placeRide());
    // Back on the list (it loads again each time it shows).
    nav->pushViewController(KXMallViewBaseController::create(), false);
    // Gives the covering screen time to take over, so that the pop makes the list appear anew and
    // load.
    driver().wait(0.5);
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    EXPECT_EQ(driver().findByText("暂无此类订单"), nullptr);
    EXPECT_TRUE(shows("进行中"));
    EXPECT_TRUE(shows("市民中心"));
}

TEST_F(TaxiOrderListTest, AFailedPageShowsTheEmptyStateAndTheGoButtonLeadsToHailing) {
    // A failed first page ends in the same view as a member without orders, with neither an alert
    // nor a loading display left behind.
    server->script(kListPath, sandbox::Scripted::http(500), 1);
    openList();
    EXPECT_TRUE(shows("暂无此类订单"));
    EXPECT_FALSE(alertShown());
    EXPECT_FALSE(hubShowing());
    ASSERT_TRUE(tapText("去打车"));
    // The button switches to the hailing tab and also takes the list off its own stack, leaving
    // the root alone there.
    EXPECT_EQ(shell->tabs->selected, 2u);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(TaxiOrderListTest, ARunningRideReopensAndARideAwaitingPaymentGoesToTheCashier) {
    signIn(kMember);
    // With nothing in the wallet, the whole fare has to go through Alipay further down.
    emptyWallet(kMember);
    auto order = placeRide();
    ASSERT_TRUE(order);
    openList();
    // The address is part of the row, and a running ride's row takes touches, so tapping it opens
    // the progress screen with the same order.
    ASSERT_TRUE(tapText("市民中心"));
    ASSERT_TRUE(untilSettled([&] { return top<KXTaxiProcessViewController>() != nullptr; }));
    EXPECT_EQ(top<KXTaxiProcessViewController>()->taxiOrder->orderCode, order->orderCode);
    nav->popViewController(false);
    runFor(110);  // the trip is over: the fare awaits payment
    // The trip ended on the server only. Covering and uncovering the list makes it fetch the new
    // status, which brings the pay button.
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.5);
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    ASSERT_TRUE(driver().waitForText("去付款"));
    EXPECT_TRUE(shows("￥35.35"));
    ASSERT_TRUE(tapText("去付款"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 9);
    EXPECT_EQ(cashier->amountMoney.text(), "35.35");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【滴滴打车】订单编号:" + *order->orderCode);
    ASSERT_TRUE(driver().waitForText("支付宝支付"));
    ASSERT_TRUE(tapText("支付宝支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(driver().waitForText("支付成功!"));
    ASSERT_TRUE(untilSettled([&] { return top<KXTaxiPaySuccViewController>() != nullptr; }));
    EXPECT_EQ(nav->viewControllers().size(), 3u);  // root, list, success: no cashier
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] { return top<KXTaxiOrderListViewController>() != nullptr && !list->isLoading; }));
    // Coming back loads from page 1 again, so the paid ride shows its new status.
    EXPECT_EQ(server->requestsTo(kListPath).back().data.value("pageNo", ""), "1");
    ASSERT_TRUE(driver().waitForText("已完成"));
}

// 20.00 of the wallet went to the 35.35 fare at an earlier try: the wallet alone pays the rest.
TEST_F(TaxiOrderListTest, APartPaidFareIsPaidFromTheWalletForTheRest) {
    signIn(kMember);
    emptyWallet(kMember);
    auto order = placeRide();
    ASSERT_TRUE(order);
    runFor(110);  // the trip is over: the fare awaits payment
    openList();
    ASSERT_TRUE(driver().waitForText("去付款"));
    auto fare = server->ledger().find(sandbox::cashier::kTaxi, order->orderId.value_or(""));
    ASSERT_TRUE(fare);
    // The balance is set to just the 2000 cents of the earlier payment and raised to 10000
    // afterwards, so the final balance depends on the second payment alone.
    server->ledger().setWallet(kMember, 2000);
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kTaxi, fare->orderId, kMember, 2000));
    server->ledger().setWallet(kMember, 10000);
    // The ledger was changed behind the screen's back, so the list is told to load again.
    list->getData();
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    ASSERT_TRUE(tapText("去付款"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->amountMoney.text(), "35.35");
    // The order amount stays whole at 35.35, while the amount to pay drops to 3535 - 2000 = 1535
    // cents.
    EXPECT_EQ(cashier->payMoney().text(), "15.35");
    ASSERT_TRUE(driver().waitForText("钱包余额:￥100.00"));
    EXPECT_TRUE(shows("商品金额:¥35.35"));
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return top<KXTaxiPaySuccViewController>() != nullptr; }));
    EXPECT_EQ(server->lastRequest("/pay/payConfirm.action")->data.value("channelCode", ""), "vtr_wallet");
    EXPECT_EQ(server->lastRequest("/pay/payConfirm.action")->data.value("walletAmount", ""), "15.350000");
    // 10000 - 1535 = 8465 cents: only the rest was taken, not the full fare.
    EXPECT_EQ(server->ledger().wallet(kMember), 8465);
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kTaxi, fare->orderId)->status, sandbox::PayStatus::Paid);
}

TEST_F(TaxiOrderListTest, AnAmountWithOneDecimalIsPaidToTheCent) {
    // Status 20 gives the row its pay button.
    server->script(kListPath, sandbox::Scripted::withJson(listPage({listItem("20", "C")})));
    openList();
    ASSERT_TRUE(tapText("去付款"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    // The text "23.5" has to become "23.50" and 2350 cents; dropping the point without padding
    // would give 235.
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "23.50");
    EXPECT_EQ(cashier->amountMoney.cents(), 2350);
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【滴滴打车】订单编号:C");
}
