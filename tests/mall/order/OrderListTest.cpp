/*
 * Drives the order list screen against the sandbox mall server: paging, tabs, empty and failed
 * loads, folding, and the actions on each order. Every table section is one order, and its index
 * also leads into orderList and isShowChildOrderStatusOfAllSections, so the three have to stay in
 * step. A test places orders, opens the list, and waits for isLoading to clear. It then taps cells
 * or buttons and compares the list's state and the drawn text with the requests the server
 * recorded and, in places, with the server's own data. Scripted replies are used up by count and
 * have to be set before the request they are meant for.
 */
#include <httplib.h>

#include "HttpKit/AfterSale/KXApplyAfterSaleServiceReq.h"
#include "HttpKit/Order/KXMallOrderListRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "kit/widgets/KXShengView.h"
#include "mall/order/KXMallNullView.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "mall/order/KXMallOrderHandleCell.h"
#include "mall/order/KXMallOrderListGoodsCell.h"
#include "mall/order/KXMallOrderListPriceCell.h"
#include "mall/order/KXMallOrderListViewController.h"
#include "mall/order/MallOrdersTestEnv.h"
#include "payment/KXPaymentViewController.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/payment/Ledger.h"

namespace {
constexpr const char* kOrderListPath = "/order/orderList.action";
}  // namespace

class OrderListTest : public MallOrdersTestEnv {
protected:
    // Replaced by every openList, so a test that opens the list several times starts each time
    // with fresh rows, folds and empty state.
    std::shared_ptr<KXMallOrderListViewController> list;

    void SetUp() override {
        MallOrdersTestEnv::SetUp();
        signIn(kMember);
    }
    // Returns once the first page has arrived or failed. A failed wait ends only this helper, not
    // the calling test.
    void openList() {
        list = KXMallOrderListViewController::create();
        show(list);
        ASSERT_TRUE(settledUntil([&] { return !list->isLoading; }));
    }
    // Taps the middle of one of four equally wide tabs, so index has to be 0 to 3. On a bar 320
    // wide each tab is 80, and index 3 is tapped at 3 * 80 + 40 = 280. It then waits for the load
    // the tap starts.
    void pickTab(int index) {
        auto bar = list->filterView;
        const double w = bar->bounds().width() / 4;
        driver().tapAt(bar->convertPointToWindow({w * index + w / 2, 17}));
        ASSERT_TRUE(settledUntil([&] { return !list->isLoading; }));
    }
    // The action row is the last row of its section, folded or not: row 2 of 3 when folded, row 4
    // of 5 with two store orders unfolded. The result is null when that row is no action cell.
    std::shared_ptr<KXMallOrderHandleCell> handleCellOf(int section) {
        int last = list->tableView->numberOfRowsInSection(section) - 1;
        return std::dynamic_pointer_cast<KXMallOrderHandleCell>(
            list->tableView->cellForRowAtIndexPath(ui::IndexPath{section, last}));
    }
    void tapButton(const std::shared_ptr<ui::Button>& b) { ASSERT_TRUE(driver().tap(*b)); }
};

TEST_F(OrderListTest, AnOrderShowsItsCodeServerStatusExactAmountAndTime) {
    auto order = placeOrder({{"100136001", 2}});
    openList();
    ASSERT_EQ(list->orderList.size(), 1u);
    EXPECT_TRUE(seen("主订单号：" + order.orderCode));
    EXPECT_TRUE(seen("待付款"));
    // The amount with its cents, never rounded to whole yuan.
    EXPECT_TRUE(seen("¥" + sandbox::moneyText(order.total) + "+" + std::to_string(order.points) + "现金券"))
        << sandbox::moneyText(order.total);
    EXPECT_TRUE(seen("下单时间：" + order.createdAt));
    EXPECT_TRUE(seen("取消订单"));
    EXPECT_TRUE(seen("去付款"));
    // The first load asks for page 1, ten orders and type 0, which stands for the first tab with
    // orders of every state.
    EXPECT_EQ(sent(kOrderListPath, "pageNo"), "1");
    EXPECT_EQ(sent(kOrderListPath, "pageSize"), "10");
    EXPECT_EQ(sent(kOrderListPath, "type"), "0");
    EXPECT_EQ(sent(kOrderListPath, "userId"), kMember);
    EXPECT_FALSE(sentHas(kOrderListPath, "data"));
}

TEST_F(OrderListTest, PagesTenAtATimeUntilAnEmptyPageEndsPaging) {
    // Twelve orders make one full page and a second page of two.
    for (int i = 0; i < 12; ++i) placeOrder({{"100016001", 1}});
    placeOrder({{"100016001", 1}}, 10, kOther);  // another member's order is never listed
    openList();
    EXPECT_EQ(list->orderList.size(), 10u);
    // Dragged to its end: page 2 brings 2, an empty page 3 ends paging, and nothing comes after it.
    const size_t before = requestCount(kOrderListPath);
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kOrderListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return !list->hasMore; }),
              2u);
    // The server keeps all requests of the test, so the ones made before scrolling are skipped by
    // their count.
    const auto all = server->requestsTo(kOrderListPath);
    std::vector<std::string> asked;
    for (size_t i = before; i < all.size(); ++i) asked.push_back(all[i].field("pageNo"));
    // Page 2 is short with only two orders, yet it doesn't end the paging. Only the empty page 3
    // does, which is why two requests are expected.
    EXPECT_EQ(asked, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(list->orderList.size(), 12u);
    EXPECT_EQ(list->footerView->loadText->text(), "加载完成");
}

TEST_F(OrderListTest, AReloadWhileAPageIsOnItsWayStartsAgainFromTheFirstPage) {
    for (int i = 0; i < 12; ++i) placeOrder({{"100016001", 1}});
    openList();
    // Holds page 2 back for half a second, so the reload surely starts while it is still on its
    // way.
    server->script(kOrderListPath, sandbox::Scripted::delayed(std::chrono::milliseconds(500)), 1);
    list->reloadMoreData();
    // Without a page under way the rest of the test would prove nothing, so it stops here.
    ASSERT_TRUE(list->isLoading);
    // The reload drops the late second page and its rows at once, and is not lost behind it.
    list->reloadOrderData();
    // Checked before any waiting: the rows have to go with the reload call itself and not with its
    // reply.
    EXPECT_EQ(list->tableView->numberOfSections(), 0);
    ASSERT_TRUE(settledUntil([&] { return !list->isLoading; }));
    EXPECT_EQ(sent(kOrderListPath, "pageNo"), "1");
    // Ten and not twelve or twenty: the late page 2 was not added to the new first page.
    EXPECT_EQ(list->orderList.size(), 10u);
    EXPECT_TRUE(seen("主订单号：" + list->orderList[0]->orderCode.value_or("")));
    EXPECT_FALSE(KXLoadHubView::isShowing());
}

TEST_F(OrderListTest, TabsAskTheServerForTheirStatesAndShowTheirEmptyState) {
    placeOrder({{"100016001", 1}});
    placeOrder({{"100016002", 1}}, 40);
    openList();
    EXPECT_EQ(list->orderList.size(), 2u);
    // The tab's index goes out as the type. Type 3 brings only the order in status 40, not the
    // unpaid one.
    pickTab(3);
    EXPECT_EQ(sent(kOrderListPath, "type"), "3");
    ASSERT_EQ(list->orderList.size(), 1u);
    EXPECT_EQ(list->orderList[0]->status, 40);
    EXPECT_TRUE(seen("确认收货"));
    // Neither order belongs under this tab. Its empty state has a text of its own and, unlike the
    // first tab's, neither reacts to touch nor offers the way to the mall.
    pickTab(2);
    EXPECT_TRUE(list->orderList.empty());
    ASSERT_TRUE(list->nullView);
    EXPECT_TRUE(seen("暂无此类订单信息"));
    EXPECT_TRUE(list->nullView->goToMallHomeBtn->isHidden());
    EXPECT_FALSE(list->nullView->needTouch());
}

TEST_F(OrderListTest, EmptyAndFailedFirstPagesTellWhyAndReloadWhereTheyShould) {
    struct Case {
        const char* name;
        // Without a fault the server answers normally, and the member has no orders yet.
        std::optional<sandbox::Scripted> fault;
        const char* text;
        bool touchable, button;
    };
    // Where the failure lies decides the text. A status of 500 inside the JSON shows the server's
    // message, while an HTTP 500 or a body that is no JSON shows a fixed one. Status 0 reads as an
    // empty list and its message is not shown.
    const Case cases[] = {
        {"empty", std::nullopt, "暂无任何订单信息", true, true},
        {"transport", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true, true},
        {"http500", sandbox::Scripted::http(500), "服务器请求异常", true, true},
        {"server message", sandbox::Scripted::reply("0", "订单服务维护中"), "暂无任何订单信息", true, true},
        {"refused", sandbox::Scripted::reply("500", "订单服务维护中"), "订单服务维护中", true, true},
        {"not json", sandbox::Scripted::raw("<html>busy</html>"), "服务器请求异常", true, true},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()), "暂无任何订单信息", true, true},
        {"time-out", sandbox::Scripted::drop(), "由于网络原因加载失败，请点击重新加载", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out row: the reply comes after the transport gave up.
        const bool late = std::string(c.name) == "time-out";
        // The drop given in the time-out row is never sent. It only marks the row as having a
        // fault, and timedOut takes its place.
        if (c.fault) server->script(kOrderListPath, late ? timedOut(kOrderListPath) : *c.fault, 1);
        openList();
        // Runs for every row, also those without a time-out, before anything is checked.
        endTimeOuts();
        ASSERT_TRUE(list->nullView);
        EXPECT_FALSE(list->nullView->isHidden());
        EXPECT_TRUE(seen(c.text)) << list->nullView->descInfo();
        EXPECT_EQ(list->nullView->needTouch(), c.touchable);
        EXPECT_EQ(!list->nullView->goToMallHomeBtn->isHidden(), c.button);
        EXPECT_FALSE(list->isLoading);
        EXPECT_TRUE(loadingDone());
    }
    // The failure passes: a touch on the empty state reloads.
    placeOrder({{"100016001", 1}});
    // The order already exists, so the empty state comes from the dropped reply alone and the
    // touch has something to load.
    server->script(kOrderListPath, sandbox::Scripted::drop(), 1);
    openList();
    ASSERT_TRUE(driver().tap(*list->nullView->descLab()));
    ASSERT_TRUE(settledUntil([&] { return !list->isLoading; }));
    EXPECT_EQ(list->orderList.size(), 1u);
    // The empty state is kept and hidden once there are orders, not taken away.
    EXPECT_TRUE(list->nullView->isHidden());
}

TEST_F(OrderListTest, ASessionEndedOrAVisitorsPageLeavesNothingBusy) {
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        // Covers one request, so the reload at the end of the pass gets an ordinary reply.
        server->script(kOrderListPath, sandbox::Scripted::reply(status, "x"), 1);
        // Cleared for each pass, so that the dismiss found below can't be left from the one
        // before.
        seam->calls.clear();
        openList();
        EXPECT_FALSE(list->isLoading);
        // The app's prompt takes the indicator down.
        EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
        // The list still loads.
        placeOrder({{"100016001", 1}});
        // Reloads the same screen instead of opening a new one: the ended session must not have
        // left it marked as loading.
        list->reloadOrderData();
        ASSERT_TRUE(settledUntil([&] { return !list->isLoading; }));
        EXPECT_FALSE(list->orderList.empty());
    }
}

TEST_F(OrderListTest, TheAmountRowFoldsStoreOrdersAndAStoreRowOpensItsDetail) {
    // The two goods belong to different stores, so the order is split into two store orders.
    auto order = placeOrder({{"100001001", 1}, {"100003003", 1}});
    placeOrder({{"100016001", 1}});
    openList();
    // Newest first: the two-store order is the second section.
    ASSERT_EQ(list->orderList.size(), 2u);
    // Set by hand and not by a tap, so the table has to be told to reload.
    list->isShowChildOrderStatusOfAllSections[0] = true;  // the first order's own state must survive
    list->tableView->reloadData();
    // Folded, an order has three rows: its head, the amount at row 1 and the actions at row 2.
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 3);
    list->tableView->userSelectRow(ui::IndexPath{1, 1});
    driver().wait(0.5);
    // Unfolding puts one row per store order below the amount: rows 2 and 3 here, with the actions
    // moved to row 4.
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 5);
    EXPECT_TRUE(seen("子订单：" + order.children[0].orderCode));
    auto price = std::dynamic_pointer_cast<KXMallOrderListPriceCell>(
        list->tableView->cellForRowAtIndexPath(ui::IndexPath{1, 1}));
    ASSERT_TRUE(price);
    EXPECT_TRUE(price->expand());
    // Row 3 is the second store order, so its detail has to carry the code of children[1].
    list->tableView->userSelectRow(ui::IndexPath{1, 3});
    ASSERT_TRUE(settledUntil([&] { return top<KXMallOrderDetailViewController>() != nullptr; }));
    auto detail = top<KXMallOrderDetailViewController>();
    ASSERT_TRUE(detail->orderInfo);
    EXPECT_EQ(detail->orderInfo->orderCode, order.children[1].orderCode);
    nav->popViewController(false);
    driver().wait(0.5);
    // The same row folds the order again, back from five rows to three.
    list->tableView->userSelectRow(ui::IndexPath{1, 1});
    driver().wait(0.5);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(1), 3);
    // Folding the second section twice over has not touched the first one's flag.
    EXPECT_TRUE(list->isShowChildOrderStatusOfAllSections[0]);
    // A folded order's action row opens its first store order.
    list->tableView->userSelectRow(ui::IndexPath{1, 2});
    ASSERT_TRUE(settledUntil([&] { return top<KXMallOrderDetailViewController>() != nullptr; }));
    EXPECT_EQ(top<KXMallOrderDetailViewController>()->orderInfo->orderCode, order.children[0].orderCode);
}

// The saved-amount badge sits left of the chevron and shows its figure whole, with the row folded or
// unfolded (the chevron turned).
TEST_F(OrderListTest, TheSavedBadgeIsDrawnWholeLeftOfTheChevron) {
    // Nine phones: a five-figure amount and a four-figure badge share the line.
    placeOrder({{"100002003", 9}});
    openList();
    ASSERT_EQ(list->orderList.size(), 1u);
    auto price = std::dynamic_pointer_cast<KXMallOrderListPriceCell>(
        list->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
    ASSERT_TRUE(price);
    EXPECT_EQ(price->shengView->shengLab->text(), "2745");
    // The folded state comes first, because the tap in the second pass toggles the row.
    for (bool unfolded : {false, true}) {
        SCOPED_TRACE(unfolded ? "unfolded" : "folded");
        if (unfolded) {
            list->tableView->userSelectRow(ui::IndexPath{0, 1});
            ASSERT_TRUE(driver().waitIdle());
            // The cell is fetched again, since the table may show another one for this row after
            // unfolding.
            price = std::dynamic_pointer_cast<KXMallOrderListPriceCell>(
                list->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
            ASSERT_TRUE(price && price->expand());
        }
        ASSERT_FALSE(price->shengView->isHidden());
        EXPECT_TRUE(driver().isVisible(*price->shengView));
        EXPECT_EQ(driver().checkDrawnText(*price->shengView->shengLab), "");
        // Badge, chevron and amount are converted to one common space, so they can be compared
        // whichever view each one sits in.
        const gfx::Rect badge = price->shengView->convertRectTo(price->shengView->bounds(), nullptr);
        const gfx::Rect chevron = price->arrow->convertRectTo(price->arrow->bounds(), nullptr);
        EXPECT_LE(badge.maxX(), chevron.minX()) << "the badge ends before the chevron";
        EXPECT_GT(badge.width(), 0);
        // The amount line stops short of the badge.
        const gfx::Rect amount = price->priceLab->convertRectTo(price->priceLab->bounds(), nullptr);
        EXPECT_LE(amount.maxX(), badge.minX());
        // An empty string means that no fault was found in the drawing, so the amount is not cut
        // off where it makes room for the badge.
        EXPECT_EQ(driver().checkDrawnText(*price->priceLab), "");
    }
}

TEST_F(OrderListTest, ActionButtonsFollowTheStatusAlsoForAReusedRow) {
    // A null title means that the button has to be hidden.
    struct Case {
        int64_t status;
        const char* left;
        const char* right;
    };
    // Deleting usually sits on the right. Only 51 moves it to the left, because viewing the order
    // takes the right button there.
    const Case cases[] = {
        {10, "取消订单", "去付款"},   {11, "取消订单", "去付款"}, {30, nullptr, nullptr},
        {40, nullptr, "确认收货"},    {50, nullptr, "删除订单"},  {20, nullptr, "删除订单"},
        {51, "删除订单", "查看详情"}, {100, nullptr, "查看详情"}, {-20, nullptr, "删除订单"},
    };
    // One cell goes through all statuses, so titles and visibility left by the row before have to
    // be overwritten. After 11 with two buttons, 30 has to hide both.
    auto cell = KXMallOrderHandleCell::create("x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto order = KXMallOrderSummary::create();
        order->status = c.status;
        // The same status twice on another order: laid out again.
        cell->leftBtn->setHidden(false);
        // The left button was made visible by hand just before, so a status without a left action
        // passes only if setOrderInfo hides it itself.
        cell->setOrderInfo(order);
        EXPECT_EQ(cell->leftBtn->isHidden(), c.left == nullptr);
        EXPECT_EQ(cell->rightBtn->isHidden(), c.right == nullptr);
        if (c.left) EXPECT_EQ(cell->leftBtn->currentTitle(), c.left);
        if (c.right) EXPECT_EQ(cell->rightBtn->currentTitle(), c.right);
    }
}

// The one wine of a paid order goes back by a quick refund before shipment, approved and refunded:
// the order reads refunded and offers only deleting it.
TEST_F(OrderListTest, AnOrderRefundedWholeReadsRefundedAndOffersOnlyDeleting) {
    auto order = placeOrder({{"100336001", 1}});
    // Paid but never shipped, which is the state the refund below starts from.
    ASSERT_TRUE(server->mallState().markPaid(order.orderCode));
    // The request is sent directly, since the application form is not what is tested here.
    auto apply = KXApplyAfterSaleServiceReq::create();
    apply->orderCode = order.children[0].orderCode;
    // The line is named by its id within the order, not by its SKU code.
    apply->orderItemId = std::to_string(order.children[0].lines[0].lineId);
    apply->operationType = 2;
    apply->quantity = 1;
    apply->remark = "不想要了，未拆封";
    apply->contactName = "张伟";
    apply->contactMobile = "13800138000";
    apply->contactProvinceCode = "110000";
    apply->contactCityCode = "110100";
    apply->contactRegionCode = "110101";
    apply->contactAddress = "东长安街1号";
    apply->thumbPicArray.push_back(gfx::Image::filled({120, 90}, gfx::Color::rgb255(40, 120, 200), 1));
    auto applied = sendAndWait(apply)->result.response;
    ASSERT_TRUE(applied && applied->status == 200);
    // The code of the new application is in the reply's data; both merchant steps below need it to
    // find the application.
    const std::string code = fnd::stringValue(*fnd::child(applied->jsonDic, "data"), "returnFlowCode");
    // Plays the merchant's side, which the app has no part in, with plain HTTP calls to the
    // sandbox.
    httplib::Client merchant(server->baseUrl());
    // The order matters: the application is approved first and refunded after that.
    for (const char* step : {"approve", "refund"}) {
        auto moved = merchant.Post("/sandbox/aftersale/move?returnFlowCode=" + code + "&step=" + step);
        // A reply alone is not enough, so the body is also searched for the quoted status 200.
        ASSERT_TRUE(moved && moved->body.find("\"200\"") != std::string::npos) << step;
    }

    openList();
    ASSERT_EQ(list->orderList.size(), 1u);
    EXPECT_TRUE(seen("已退款"));
    auto actions = handleCellOf(0);
    ASSERT_TRUE(actions) << "no action row";
    EXPECT_TRUE(actions->leftBtn->isHidden());
    EXPECT_TRUE(seen("删除订单"));
    EXPECT_EQ(actions->rightBtn->currentTitle(), "删除订单");
}

TEST_F(OrderListTest, CancelAsksThenReadsTheServersStatusAgain) {
    auto order = placeOrder({{"100016001", 1}});
    openList();
    tapButton(handleCellOf(0)->leftBtn);
    EXPECT_EQ(alertMessage(), "您确定要取消该订单吗?");
    driver().answerAlert("取消");
    // Answering the question with 取消 keeps the order, and nothing may have been sent.
    EXPECT_EQ(requestCount("/order/cancelOrder.action"), 0u);
    tapButton(handleCellOf(0)->leftBtn);
    driver().answerAlert("确定");
    // The list counts as read anew only with its second request. isLoading alone could be false
    // before that request has started.
    ASSERT_TRUE(settledUntil([&] { return !list->isLoading && requestCount(kOrderListPath) >= 2; }));
    EXPECT_EQ(sent("/order/cancelOrder.action", "orderCode"), order.orderCode);
    ASSERT_EQ(list->orderList.size(), 1u);
    // Compared with what the server holds now, so the list can't pass by merely assuming a status
    // after the cancel.
    EXPECT_EQ(list->orderList[0]->status, server->mallState().orderOf(kMember, order.orderCode)->status);
    EXPECT_TRUE(seen("已取消"));
    // "取消订单" and "删除订单" each report their own event.
    EXPECT_EQ(events->events.front(), "v430_shangcheng_shangchengdingdanliebiao_quxiaodingdananniu_jishu");
}

TEST_F(OrderListTest, ARefusedCancelOrDeleteSaysWhyAndChangesNothing) {
    placeOrder({{"100016001", 1}});
    openList();
    // A refusal with a message shows that message. The second try below gets status 0 and no
    // message, so the fixed text appears.
    server->script("/order/cancelOrder.action", sandbox::Scripted::reply("409", "订单已支付，无法取消"), 1);
    tapButton(handleCellOf(0)->leftBtn);
    driver().answerAlert("确定");
    ASSERT_TRUE(until([&] { return !list->isLoading; }));
    EXPECT_EQ(toastText(), "订单已支付，无法取消");
    server->script("/order/cancelOrder.action", sandbox::Scripted::withJson({{"status", "0"}}), 1);
    tapButton(handleCellOf(0)->leftBtn);
    driver().answerAlert("确定");
    ASSERT_TRUE(until([&] { return !list->isLoading; }));
    EXPECT_EQ(toastText(), "取消订单失败");
    EXPECT_EQ(list->orderList[0]->status, 10);
    // Only the first load was made: a failed cancel doesn't read the list again.
    EXPECT_EQ(requestCount(kOrderListPath), 1u);
}

TEST_F(OrderListTest, DeleteRemovesOnlyThatOrderAndTheOthersKeepTheirFolds) {
    // Placed from oldest to newest but listed newest first, so they are sections 2, 1 and 0 in
    // this order.
    auto older = placeOrder({{"100001001", 1}, {"100003003", 1}}, -20);
    auto doomed = placeOrder({{"100016001", 1}}, -20);
    auto newest = placeOrder({{"100016002", 1}}, -20);
    openList();
    ASSERT_EQ(list->orderList.size(), 3u);
    // Unfolds the oldest order, which lies behind the one to be deleted.
    list->isShowChildOrderStatusOfAllSections[2] = true;
    list->tableView->reloadData();
    tapButton(handleCellOf(1)->rightBtn);
    EXPECT_EQ(alertMessage(), "您确定要删除该订单吗?");
    // The confirming button is titled 删除 here, while cancelling an order is confirmed with 确定.
    driver().answerAlert("删除");
    ASSERT_TRUE(settledUntil([&] { return !list->isLoading; }));
    EXPECT_EQ(requestCount(kOrderListPath), 1u);  // patched in place
    ASSERT_EQ(list->orderList.size(), 2u);
    EXPECT_EQ(list->orderList[0]->orderCode, newest.orderCode);
    EXPECT_EQ(list->orderList[1]->orderCode, older.orderCode);
    // The oldest order has moved from section 2 to 1, and its fold has to move with it. The flag
    // of the deleted order has to go at the same index, or the next order would inherit it.
    EXPECT_TRUE(list->isShowChildOrderStatusOfAllSections[1]);
    // Gone on the server as well, not only from the rows shown.
    EXPECT_FALSE(server->mallState().orderOf(kMember, doomed.orderCode));
    EXPECT_EQ(events->events.back(), "v430_shangcheng_shangchengdingdanliebiao_shanchudingdananniu_jishu");
}

TEST_F(OrderListTest, ConfirmReceiptTakesTheServersStatusAndReportsFailures) {
    auto order = placeOrder({{"100016001", 1}}, 40);
    openList();
    // A confirmation the server refuses, then one whose reply has no status of success.
    server->script("/order/confirmReceived.action", sandbox::Scripted::reply("409", "订单状态已变更"), 1);
    tapButton(handleCellOf(0)->rightBtn);
    EXPECT_EQ(alertMessage(), "确定已收到商品了吗?");
    driver().answerAlert("确定");
    // The refusal comes as an alert, which is closed before the next press. The reply without a
    // message below comes as a toast instead.
    ASSERT_TRUE(until([&] { return !list->isLoading && alertMessage() == "订单状态已变更"; }));
    closeAlert();
    server->script("/order/confirmReceived.action", sandbox::Scripted::withJson({{"status", "0"}}), 1);
    tapButton(handleCellOf(0)->rightBtn);
    driver().answerAlert("确定");
    ASSERT_TRUE(until([&] { return !list->isLoading && !toastText().empty(); }));
    EXPECT_EQ(toastText(), "网络出现问题,请稍后再试");
    // While a page loads the press is counted and nothing else happens.
    list->isLoading = true;
    // No request is running; isLoading was only set by hand. The press is still counted as one
    // event but asks nothing.
    const size_t before = events->events.size();
    tapButton(handleCellOf(0)->rightBtn);
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(events->events.size(), before + 1);
    // Has to be taken back by hand, since no reply will clear it and the next press would be
    // ignored too.
    list->isLoading = false;
    tapButton(handleCellOf(0)->rightBtn);
    driver().answerAlert("确定");
    ASSERT_TRUE(settledUntil([&] { return !list->isLoading && requestCount(kOrderListPath) >= 2; }));
    EXPECT_EQ(sent("/order/confirmReceived.action", "orderCode"), order.orderCode);
    // The confirmation went through and the list was read again, which moved the order from 40 to
    // 50.
    EXPECT_EQ(list->orderList[0]->status, 50);
    EXPECT_TRUE(seen("交易完成"));
}

TEST_F(OrderListTest, PayHandsTheExactAmountToTheCashierAndItsCallbackReloads) {
    auto order = placeOrder({{"100136001", 2}});
    openList();
    tapButton(handleCellOf(0)->rightBtn);
    ASSERT_TRUE(settledUntil([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 1);
    EXPECT_EQ(cashier->orderCode, order.orderCode);
    // Compared in whole cents, so no rounding of a decimal amount can hide a difference.
    EXPECT_EQ(cashier->amountMoney.cents(), order.total);
    EXPECT_EQ(cashier->payMoney().cents(), order.total);
    // The payment order carries the amount as text, made from the same cents.
    EXPECT_EQ(cashier->alipayOrder->amount, sandbox::moneyText(order.total));
    EXPECT_EQ(cashier->alipayOrder->productName, "【锦葵坊商城】商城订单: " + order.orderCode);
    // Counted before the callback, so only a request made after it can end the wait below.
    const size_t asked = requestCount(kOrderListPath);
    // Called directly, without a payment. The list has to read its orders again even when it is
    // passed false.
    cashier->payCallback(false);
    ASSERT_TRUE(until([&] { return requestCount(kOrderListPath) > asked && !list->isLoading; }));
}

// An order left unpaid past its hold while the list still shows it awaiting payment, with ¥100.00 of
// the wallet taken at an earlier try: the cashier says it timed out and offers nothing; back on the
// list the order reads as the mall has it now, and the wallet has its part back.
TEST_F(OrderListTest, PayingAnOrderThatTimedOutMeanwhileSaysWhyAndTheListReadsItAnew) {
    auto order = placeOrder({{"100136001", 2}});
    // The order is entered in the ledger by hand, so that part of it can be paid from the wallet
    // before the cashier is ever opened.
    sandbox::PayableOrder payable;
    payable.memberId = kMember;
    payable.cashierType = sandbox::cashier::kMall;
    payable.orderId = std::to_string(order.orderId);
    payable.orderCode = order.orderCode;
    payable.amountCents = order.total;
    server->ledger().add(payable);
    server->ledger().setWallet(kMember, 19210);
    // Takes 10000 cents of the 19210 in the wallet and leaves 9210 until the order is closed.
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kMall, payable.orderId, kMember, 10000));
    openList();
    EXPECT_TRUE(seen("待付款"));
    // Moves the clock on by 121 minutes, or 7260 seconds. The list isn't reloaded, so its row
    // still offers to pay.
    clock->set(clock->now() + 121 * 60);
    tapButton(handleCellOf(0)->rightBtn);
    // The cashier opens first and learns of the time-out afterwards, so both the screen and its
    // alert are waited for.
    ASSERT_TRUE(settledUntil([&] { return top<KXPaymentViewController>() != nullptr && alertShown(); }));
    EXPECT_EQ(driver().alertText(), "提醒\n订单已超时关闭");
    EXPECT_FALSE(top<KXPaymentViewController>()->checkOutButton->isEnabled());
    ASSERT_TRUE(driver().answerAlert("确定"));
    // Closing the alert leads back to the list, which has to load again before its text is read.
    ASSERT_TRUE(settledUntil([&] { return top<KXMallOrderListViewController>() != nullptr && !list->isLoading; }));
    EXPECT_TRUE(seen("已取消"));
    EXPECT_FALSE(driver().findByText("去付款"));
    // The time-out was noticed before any payment was confirmed.
    EXPECT_EQ(requestCount("/pay/payConfirm.action"), 0u);
    // The 10000 cents are back: 9210 + 10000 = 19210.
    EXPECT_EQ(server->ledger().wallet(kMember), 19210);
}

TEST_F(OrderListTest, GoingShoppingFromTheEmptyListSwitchesToTheMallHome) {
    openList();
    ASSERT_TRUE(list->nullView);
    ASSERT_TRUE(seen("去逛逛"));
    ASSERT_TRUE(driver().tap(*list->nullView->goToMallHomeBtn));
    driver().wait(0.5);
    // The list has been taken off the navigation stack, and only its first screen is left.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
