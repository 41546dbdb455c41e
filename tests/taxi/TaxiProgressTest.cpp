#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "TaxiTestEnv.h"
#include "kit/widgets/RingTimerView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "taxi/KXTaxiOrderListCell.h"
#include "taxi/KXTaxiOrderListViewController.h"
#include "taxi/KXTaxiPaySuccViewController.h"
#include "taxi/KXTaxiPriceView.h"
#include "taxi/KXTaxiProcessViewController.h"

// The progress screen: placing the order, following the partner's statuses on the app's clock, the
// ways out (cancel, forced cancel, calling again, back) and the fare handed to the cashier.
class TaxiProgressTest : public TaxiTestEnv {
protected:
    std::shared_ptr<KXTaxiProcessViewController> process;

    void SetUp() override {
        TaxiTestEnv::SetUp();
        signIn(kMember);
    }
    void TearDown() override {
        process.reset();
        TaxiTestEnv::TearDown();
    }
    // Opened by the hailing screen with the order still to place.
    void openPlacing() {
        auto param = KXTaxiAddOrderParam::create();
        param->cityCode = "340";
        param->ruleCode = "301";
        param->ruleName = "快车";
        param->callCarType = "0";
        param->carTypeCode = "600";
        param->startLatitude = "22.543099";
        param->startLongitude = "114.057868";
        param->startAddressName = "市民中心";
        param->endLatitude = "22.609725";
        param->endLongitude = "114.029113";
        param->endAddressName = "深圳北站";
        process = KXTaxiProcessViewController::create();
        process->setOrderParam(param);
        process->setTaxiType(1);
        showOnEarnTab(process);
    }
    // Opened by the order list with a ride already running.
    void openRunning(const std::shared_ptr<KXTaxiOrder>& order) {
        process = KXTaxiProcessViewController::create();
        process->taxiOrder = order;
        showOnEarnTab(process);
    }
    bool calling() { return driver().waitForText("收到,正在为您叫车"); }
    // The gaps between the status queries, rounded to whole seconds.
    std::vector<long> gaps() {
        auto t = queryTimes();
        std::vector<long> out;
        for (size_t i = 1; i < t.size(); ++i) out.push_back(std::lround(t[i] - t[i - 1]));
        return out;
    }
    void toFare() {
        ASSERT_TRUE(driver().waitForText("司机已到达您附近, 准备上车吧", 120));
        ASSERT_TRUE(driver().answerAlert("好, 知道了"));
        ASSERT_TRUE(driver().waitForText("请您确认并支付车费", 120));
    }
};

TEST_F(TaxiProgressTest, TheRideFollowsThePartnerFromCallingToTheFare) {
    openPlacing();
    ASSERT_TRUE(calling());
    EXPECT_TRUE(shows("附近的快车会优先通知"));
    EXPECT_EQ(server->lastRequest(kAddPath)->data.value("passengerPhone", ""), "13912345678");
    EXPECT_EQ(server->lastRequest(kAddPath)->data.value("userId", ""), kMember);
    ASSERT_TRUE(driver().waitForText("稍后, 司机正赶来接您", 60));
    EXPECT_TRUE(shows("王师傅") || shows("陈师傅") || shows("刘师傅") || shows("黄师傅"));
    EXPECT_TRUE(shows("取消行程"));
    toFare();
    EXPECT_TRUE(shows("35.35元"));
    EXPECT_TRUE(shows("起步价"));
    EXPECT_TRUE(shows("10.00"));
    // The first reply counts as a change and queries again at once; calling asks every 3 s, a driver
    // on the way after 5 s and then every 10 s, the trip every 10 s; the fare stops the queries.
    auto g = gaps();
    ASSERT_GE(g.size(), 12u);
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(std::vector<long>(g.begin() + 1, g.begin() + 6), (std::vector<long>{3, 3, 3, 3, 3}));
    EXPECT_NE(std::find(g.begin(), g.end(), 5), g.end());
    EXPECT_EQ(g.back(), 10);
    size_t queries = queryTimes().size();
    runFor(60);
    EXPECT_EQ(queryTimes().size(), queries);
}

// A member who never answers the arrival notice still sees the trip and the fare, uncovered, and pays.
TEST_F(TaxiProgressTest, AnUnansweredArrivalNoticeGoesWhenTheTripStarts) {
    emptyWallet(kMember);
    openPlacing();
    ASSERT_TRUE(driver().waitForText("司机已到达您附近, 准备上车吧", 120));
    ASSERT_TRUE(driver().waitForText("行程开始了", 120));
    EXPECT_TRUE(shows("祝您一路好心情"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    ASSERT_TRUE(driver().waitForText("请您确认并支付车费", 120));
    EXPECT_TRUE(shows("35.35元"));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    ASSERT_TRUE(tapWhenFree("taxi.pay"));
    ASSERT_TRUE(untilSettled([&] { return topOf<KXPaymentViewController>(3) != nullptr; }));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(TaxiProgressTest, TheFareGoesToTheCashierWithItsExactAmountAndTheOrderUnderIt) {
    emptyWallet(kMember);
    openPlacing();
    toFare();
    ASSERT_TRUE(tapWhenFree("taxi.pay"));
    ASSERT_TRUE(untilSettled([&] { return tab(3)->viewControllers().size() == 3; }));
    auto cashier = topOf<KXPaymentViewController>(3);
    ASSERT_TRUE(cashier);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXTaxiOrderListViewController>(tab(3)->viewControllers()[1]));
    EXPECT_EQ(tab(2)->viewControllers().size(), 1u);  // hailing and progress are gone
    EXPECT_EQ(shell->tabs->selected, 3u);
    EXPECT_FALSE(shell->tabs->barShown);
    EXPECT_EQ(cashier->type, 9);
    EXPECT_EQ(cashier->amountMoney.text(), "35.35");
    EXPECT_EQ(cashier->payMoney().text(), "35.35");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "35.35");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【滴滴打车】订单编号:" + cashier->orderCode);
    EXPECT_EQ(cashier->alipayOrder->productDescription.value_or(""), "13912345678打车订单");

    ASSERT_TRUE(driver().waitForText("支付宝支付"));
    ASSERT_TRUE(tapText("支付宝支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(driver().waitForText("支付成功!"));
    // The success page took the cashier's place: back is the order list, now with the ride paid.
    ASSERT_TRUE(untilSettled([&] { return topOf<KXTaxiPaySuccViewController>(3) != nullptr; }));
    EXPECT_EQ(tab(3)->viewControllers().size(), 3u);
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(driver().waitForText("已完成订单"));
    EXPECT_TRUE(shows("已完成"));
    EXPECT_TRUE(shows("￥35.35"));
}

// 20.00 of the wallet went to the 35.35 fare at an earlier try: the cashier asks for the rest.
TEST_F(TaxiProgressTest, APartPaidFareAsksForTheRestAtTheCashier) {
    emptyWallet(kMember);
    openPlacing();
    toFare();
    auto fares = server->ledger().ordersOf(kMember, sandbox::cashier::kTaxi);
    ASSERT_EQ(fares.size(), 1u);
    server->ledger().setWallet(kMember, 2000);
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kTaxi, fares[0].orderId, kMember, 2000));
    ASSERT_TRUE(tapWhenFree("taxi.pay"));
    ASSERT_TRUE(untilSettled([&] { return topOf<KXPaymentViewController>(3) != nullptr; }));
    auto cashier = topOf<KXPaymentViewController>(3);
    EXPECT_EQ(cashier->amountMoney.text(), "35.35");
    EXPECT_EQ(cashier->payMoney().text(), "15.35");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "15.35");
    ASSERT_TRUE(driver().waitForText("还需支付:¥15.35"));
    EXPECT_TRUE(shows("还需支付:¥15.35"));
    ASSERT_TRUE(tapText("支付宝支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(driver().waitForText("支付成功!"));
    auto paid = server->ledger().find(sandbox::cashier::kTaxi, fares[0].orderId);
    EXPECT_EQ(paid->status, sandbox::PayStatus::Paid);
    EXPECT_EQ(paid->walletCents, 2000);
}

TEST_F(TaxiProgressTest, CancellingBeforeTheOrderExistsCancelsItOnceItDoes) {
    server->script(kAddPath, sandbox::Scripted::delayed(std::chrono::milliseconds(2000)), 1);
    openPlacing();
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(driver().waitForText("确定要取消此次叫车"));
    ASSERT_TRUE(driver().answerAlert("确定"));
    // No success before the server has cancelled anything.
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(requestCount(kCancelPath), 0u);
    ASSERT_TRUE(driver().waitForText("取消成功"));
    ASSERT_EQ(requestCount(kCancelPath), 1u);
    EXPECT_EQ(server->lastRequest(kCancelPath)->data.value("isForceCancel", ""), "0");
    ASSERT_TRUE(untilSettled([&] { return tab(2)->viewControllers().size() == 1; }));
    EXPECT_TRUE(loadingDone());
}

TEST_F(TaxiProgressTest, ADriversCancelFeeIsAskedThenPaidByAForcedCancel) {
    openPlacing();
    ASSERT_TRUE(driver().waitForText("稍后, 司机正赶来接您", 60));
    ASSERT_TRUE(tapWhenFree("taxi.cancel"));
    ASSERT_TRUE(driver().waitForText("确定取消行程吗?"));
    EXPECT_EQ(alertMessage(), "司机正赶来接您了");
    size_t before = queryTimes().size();
    runFor(8);
    EXPECT_EQ(queryTimes().size(), before);  // paused while the member decides
    ASSERT_TRUE(driver().answerAlert("确定"));
    ASSERT_TRUE(driver().waitForText("司机已接单，现在取消需支付5.00元取消费，确定取消吗?"));
    // "取消" resumes the queries at once.
    ASSERT_TRUE(driver().answerAlert("取消"));
    ASSERT_TRUE(driver().waitUntil([&] { return queryTimes().size() > before; }, 1));
    ASSERT_TRUE(tapWhenFree("taxi.cancel"));
    ASSERT_TRUE(driver().answerAlert("确定"));
    ASSERT_TRUE(driver().waitForText("司机已接单，现在取消需支付5.00元取消费，确定取消吗?"));
    ASSERT_TRUE(driver().answerAlert("确定"));
    // The member is told the fee is now owed.
    ASSERT_TRUE(driver().waitForText("取消成功，取消费5.00元请在打车订单中支付"));
    EXPECT_EQ(server->lastRequest(kCancelPath)->data.value("isForceCancel", ""), "1");
    ASSERT_TRUE(untilSettled([&] { return tab(2)->viewControllers().size() == 1; }));
    // The fee is the member's to pay now.
    auto payable = server->ledger().findByCode(*process->taxiOrder->orderCode);
    ASSERT_TRUE(payable);
    EXPECT_EQ(payable->amountCents, 500);
    // The taxi orders list the ride with its fee to pay: "车费: ￥5.00".
    auto list = KXTaxiOrderListViewController::create();
    tab(2)->pushViewController(list, false);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && list->tableView && loadingDone(); }));
    const auto& unfinished = list->beginAndUnfinishedDataSource;
    const auto ride = std::find_if(unfinished.begin(), unfinished.end(),
                                   [&](const auto& o) { return o->orderCode == process->taxiOrder->orderCode; });
    ASSERT_NE(ride, unfinished.end());
    const ui::IndexPath at{0, static_cast<int>(ride - unfinished.begin())};
    list->tableView->scrollToRowAtIndexPath(at, ui::TableViewScrollPosition::Middle, false);
    driver().wait(0.3);
    auto row = std::dynamic_pointer_cast<KXTaxiOrderListCell>(list->tableView->cellForRowAtIndexPath(at));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->taxiMoneyTitleLab->text() + " " + row->taxiMoneyLab->text(), "车费: ￥5.00");
    EXPECT_EQ(driver().checkDrawnText(*row->taxiMoneyTitleLab), "");
    EXPECT_EQ(driver().checkDrawnText(*row->taxiMoneyLab), "");
    EXPECT_FALSE(row->goToPayMoneyBtn()->isHidden());
}

TEST_F(TaxiProgressTest, AFailedCancelKeepsTheRideAndItsTracking) {
    openPlacing();
    ASSERT_TRUE(calling());
    // The ring reads "已通知", the count and "辆快车" for a fast car.
    ASSERT_TRUE(driver().waitForTextContaining("辆快车"));
    const auto& ring = process->progressView->progressLabel();
    EXPECT_EQ(ring->text().rfind("已通知\n", 0), 0u) << ring->text();
    EXPECT_EQ(driver().checkDrawnText(*ring), "");
    server->script(kCancelPath, sandbox::Scripted::reply("500", "系统繁忙，请稍后再试"), 1);
    ASSERT_TRUE(tapWhenFree("taxi.cancel"));
    ASSERT_TRUE(driver().answerAlert("确定"));
    ASSERT_TRUE(driver().waitUntil([&] { return toastText() == "系统繁忙，请稍后再试"; }, 5));
    EXPECT_EQ(nav->topViewController(), process);
    size_t before = queryTimes().size();
    ASSERT_TRUE(driver().waitUntil([&] { return queryTimes().size() >= before + 2; }, 10));
    // The same ride is still followed on this screen, and it was never said to be cancelled.
    EXPECT_EQ(nav->topViewController(), process);
    EXPECT_EQ(server->lastRequest(kInfoPath)->data.value("didiOrderId", "?"), *process->taxiOrder->didiOrderId);
    EXPECT_NE(toastText(), "取消成功");
}

// The cancel question left open while the trip runs to its end: "确定" is refused, the queries go on
// and the fare view follows, with the fare still owed.
TEST_F(TaxiProgressTest, ACancelAnsweredAfterTheTripEndedIsRefusedAndTheFareFollows) {
    openPlacing();
    ASSERT_TRUE(calling());
    ASSERT_TRUE(tapWhenFree("taxi.cancel"));
    ASSERT_TRUE(driver().waitForText("确定要取消此次叫车"));
    size_t before = queryTimes().size();
    runFor(120);  // the partner's trip is over by now
    EXPECT_EQ(queryTimes().size(), before);
    ASSERT_TRUE(driver().answerAlert("确定"));
    ASSERT_TRUE(driver().waitUntil([&] { return toastText() == "行程已结束，请支付车费"; }, 5));
    ASSERT_TRUE(driver().waitForText("请您确认并支付车费", 30));
    EXPECT_TRUE(shows("35.35元"));
    EXPECT_TRUE(shows("确认支付"));
    EXPECT_EQ(nav->topViewController(), process);
    EXPECT_EQ(requestCount(kCancelPath), 1u);
    auto fare = server->ledger().findByCode(*process->taxiOrder->orderCode);
    ASSERT_TRUE(fare);
    EXPECT_EQ(fare->status, sandbox::PayStatus::Unpaid);
    EXPECT_EQ(fare->amountCents, 3535);
}

TEST_F(TaxiProgressTest, AFailedQueryIsTriedAgainOnTheNextTick) {
    openPlacing();
    ASSERT_TRUE(calling());
    driver().waitUntil([&] { return queryTimes().size() >= 3; }, 10);
    server->script(kInfoPath, sandbox::Scripted::http(500), 1);
    size_t before = queryTimes().size();
    ASSERT_TRUE(driver().waitUntil([&] { return queryTimes().size() >= before + 2; }, 10));
    EXPECT_FALSE(alertShown());
    ASSERT_TRUE(driver().waitForText("稍后, 司机正赶来接您", 60));
}

TEST_F(TaxiProgressTest, NobodyAnsweringAfterFiveMinutesAsksToCallAgain) {
    // The partner finds no driver for this member.
    httplib::Client client("127.0.0.1", server->port());
    ASSERT_TRUE(client.Post("/sandbox/taxi/noAnswer?member=100862&noAnswer=1"));
    openPlacing();
    ASSERT_TRUE(calling());
    ASSERT_TRUE(driver().waitForText("暂无司机应答,是否重新叫车", 320));
    // Not before the ring is full.
    EXPECT_GE(queryTimes().back() - queryTimes().front(), 300);
    ASSERT_TRUE(driver().answerAlert("确定"));
    ASSERT_TRUE(driver().waitUntil([&] { return requestCount(kAgainPath) == 1; }, 5));
    ASSERT_TRUE(calling());
    ASSERT_TRUE(
        driver().waitUntil([&] { return process->progressView && process->progressView->elapsedTime() < 5; }, 5));
    // Giving up cancels the call on the server too.
    ASSERT_TRUE(driver().waitForText("暂无司机应答,是否重新叫车", 320));
    ASSERT_TRUE(driver().answerAlert("取消"));
    ASSERT_TRUE(driver().waitForText("取消成功"));
    EXPECT_EQ(requestCount(kCancelPath), 1u);
    ASSERT_TRUE(untilSettled([&] { return tab(2)->viewControllers().size() == 1; }));
}

TEST_F(TaxiProgressTest, BackDuringTheTripShowsTheOrdersOnTheMineTab) {
    auto order = placeRide();
    ASSERT_TRUE(order);
    runFor(70);  // the partner is driving by now
    openRunning(order);
    ASSERT_TRUE(driver().waitForText("行程开始了"));
    EXPECT_TRUE(driver().findByText("取消行程") == nullptr || !shows("取消行程"));
    ASSERT_TRUE(tapWhenFree("back"));
    ASSERT_TRUE(untilSettled([&] { return topOf<KXTaxiOrderListViewController>(3) != nullptr; }));
    EXPECT_EQ(tab(2)->viewControllers().size(), 1u);
    EXPECT_EQ(shell->tabs->selected, 3u);
    ASSERT_TRUE(driver().waitForText("未完成订单"));
    EXPECT_TRUE(shows("进行中"));
}

TEST_F(TaxiProgressTest, BackLeavesEvenInAStateWithNothingToAsk) {
    auto order = placeRide();
    ASSERT_TRUE(order);
    order->didiOrderStatus = "200";  // a status the screen has no question for
    server->script(kInfoPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"didiOrderStatus", "200"}}}}));
    openRunning(order);
    ASSERT_TRUE(driver().waitUntil([&] { return requestCount(kInfoPath) >= 1; }, 5));
    ASSERT_TRUE(tapWhenFree("back"));
    ASSERT_TRUE(untilSettled([&] { return tab(2)->viewControllers().size() == 1; }));
}

TEST_F(TaxiProgressTest, AFailedReadBeforePaymentKeepsTheFareAndThePayButton) {
    openPlacing();
    toFare();
    server->script(kOrderInfoPath, sandbox::Scripted::reply("500", "订单信息获取失败"), 1);
    ASSERT_TRUE(tapWhenFree("taxi.pay"));
    ASSERT_TRUE(driver().waitForText("订单信息获取失败"));
    EXPECT_EQ(nav->topViewController(), process);
    EXPECT_TRUE(process->payButton->isEnabled());
    EXPECT_TRUE(loadingDone());
}
