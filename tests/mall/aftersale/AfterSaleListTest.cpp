/*
 * Drives the after-sale list screen against the sandbox server and checks three things together:
 * the fields of the request it sent, its state and the text it draws. The fixture's openList
 * pushes the screen over a placeholder and waits for the first load. From there a test taps,
 * scrolls, reloads or posts a notification, then waits for isLoading to drop before it looks. A
 * scripted reply has to be registered before the action that sends the request it should answer.
 * Where a test scripts nothing, the sandbox answers from its own mall state, which the fixture's
 * apply and placeOrder fill.
 */
#include "HttpKit/Order/KXMallOrderDetail.h"
#include "kit/PlaceholderScreen.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "mall/aftersale/AfterSaleTestEnv.h"
#include "mall/aftersale/KXAfterSaleDetailViewController.h"
#include "mall/aftersale/KXAfterSaleViewController.h"
#include "mall/returns/KXGoodsRetMoneyViewController.h"
#include "mall/returns/KXGoodsRetVerifingViewController.h"
#include "platform/ui/Hud.h"
#include "sandbox/lib/Scripted.h"

namespace {

using sandbox::Json;
using sandbox::Scripted;
constexpr const char* kListPath = "/afterSeller/getReturnFlowList.action";
constexpr const char* kListReturnDetailPath = "/mall/v2/api/order/order_return_detail";
constexpr const char* kWalkMember = "100864";

class AfterSaleListTest : public AfterSaleTestEnv {
protected:
    std::shared_ptr<KXAfterSaleViewController> list;

    // The ASSERT in here returns from this helper alone; a calling test goes on after a failed
    // load, with list already set.
    void openList() {
        show(std::make_shared<PlaceholderScreen>("我的"));
        list = KXAfterSaleViewController::create();
        nav->pushViewController(list, false);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    }
    // A list that has no orderList yet counts as 0, so a wait can poll this from the start.
    size_t shown() const { return list->orderList ? list->orderList->size() : 0; }
    // Scrolls to the bottom, as the member drags the list up, and waits for any page that follows.
    void toBottom() {
        auto& t = *list->tableView;
        // The row heights must be laid out before contentSize is read, or the bottom is worked out
        // from an older set of rows.
        t.layoutIfNeeded();
        // Rows shorter than the table would give a negative offset: 300 points of content in a
        // 500-point table stays at 0, not -200.
        const double bottom = std::max(0.0, t.contentSize().height - t.bounds().height());
        t.setContentOffset({0, bottom});
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    }
    // Builds a reply in the server's shape with codes numbered on from the offset: page(2, 50)
    // holds RF50/MO50 and RF51/MO51, so its rows can be told from those of page(3). page(0) is the
    // empty page that ends a list.
    Json page(int count, int from = 0) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i)
            items.push_back({{"returnFlowCode", "RF" + std::to_string(from + i)},
                             {"orderCode", "MO" + std::to_string(from + i)},
                             {"statusShowName", "待审核"},
                             {"createTime", "2026-12-01 10:00:00"},
                             {"mallReturnFlowDetailDTOList", Json::array({{{"productName", "真丝围巾"},
                                                                           {"salePrice", "399.00"},
                                                                           {"point", "40"},
                                                                           {"createTime", "2026-12-01 10:00:00"}}})}});
        return {{"status", "200"}, {"data", {{"items", items}}}};
    }
};

// The walks' member has three pages of every kind: they page in tens, end at the first empty page,
// and another kind starts again from its first page.
TEST_F(AfterSaleListTest, PagesTheMembersCasesAndSwitchesKinds) {
    // SetUp has signed in the fixture's own member; the switch must come before openList, because
    // opening the list already loads.
    signIn(kWalkMember);
    openList();
    EXPECT_EQ(list->title(), "售后服务");
    EXPECT_EQ(sent(kListPath, "operationType"), "2");
    EXPECT_EQ(sent(kListPath, "pageNo"), "1");
    EXPECT_EQ(sent(kListPath, "pageSize"), "10");
    ASSERT_EQ(shown(), 10u);
    // The expected texts are taken from the loaded model, not written out, so the row must show
    // the server's strings unchanged, price and points joined by a plus sign.
    const auto& first = *list->orderList->front();
    const auto& line = *first.useDetail();
    for (auto text :
         {std::string("闪电退"), std::string("订单:"), *first.orderCode, *first.statusShowName, *line.productName,
          "退回商品总金额:" + *line.salePrice + "+" + *line.point, "申请时间:" + *line.createTime})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    ASSERT_TRUE(driver().waitIdle());

    // Dragged to its end: pages 2 and 3 bring 15, an empty page 4 ends the list, nothing follows.
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return list->footer->loadFinish; }),
              3u);
    EXPECT_EQ(sent(kListPath, "pageNo"), "4");
    // 10 + 10 + 5 = 25: the short third page does not end the list, which is why a fourth request
    // is expected.
    EXPECT_EQ(shown(), 25u);

    ASSERT_TRUE(tapText("换货"));
    // Waiting for isLoading alone could pass before the new load has begun, with the 25 old rows
    // still there; the count of 10 shows that they were replaced.
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && shown() == 10; }));
    EXPECT_EQ(sent(kListPath, "operationType"), "3");
    EXPECT_EQ(sent(kListPath, "pageNo"), "1");
    EXPECT_EQ(list->returnType, 3);
    // The list was dragged to its end just before, so the new kind has to bring it back to the
    // top.
    EXPECT_EQ(list->tableView->contentOffset().y, 0);

    // A tap on either row opens the case.
    ASSERT_TRUE(tapText(*list->orderList->front()->orderCode));
    ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleDetailViewController>() != nullptr; }));
    // Compares pointers: the detail screen works on the very object the row holds, not on a copy.
    EXPECT_EQ(top<KXAfterSaleDetailViewController>()->saleInfo, list->orderList->front());
}

// However the first page fails, the list drops its busy state and says why; only a network failure
// reloads on a tap, and a later load works.
TEST_F(AfterSaleListTest, FirstPageFailuresShowWhyAndRecover) {
    // The fixture's member has a received order but no case yet, so the list opens empty and its
    // view takes no tap.
    openList();
    EXPECT_EQ(driver().drawnTextFault("暂无该类订单数据"), "");
    EXPECT_FALSE(list->nullView->needTouch());
    struct Case {
        const char* name;
        Scripted script;
        std::string text;  // "" when the base layer answers and the list stays as it was
    };
    const std::string reload = "由于网络原因加载失败，请点击重新加载";
    // All cases run on one open list. Each script is spent by one reload, so a case does not leak
    // its reply into the next.
    const std::vector<Case> cases{
        {"HTTP 500", Scripted::http(500), "服务器请求异常"},
        {"dropped", Scripted::drop(), reload},
        {"not JSON", Scripted::raw("<html>busy</html>"), "服务器请求异常"},
        {"an array", Scripted::withJson(Json::array({1})), "暂无该类订单数据"},
        {"status 0 with a message", Scripted::reply("0", "暂无数据"), "暂无该类订单数据"},
        {"refused", Scripted::reply("500", "系统繁忙"), "系统繁忙"},
        {"-1", Scripted::reply("-1", "您的账号已在其他设备登录"), ""},
        {"918", Scripted::reply("918", "请升级会员"), ""},
    };
    for (const auto& c : cases) {
        server->script(kListPath, c.script, 1);
        list->reloadOrderData();
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; })) << c.name;
        // -1 and 918 leave the indicator to the shell's prompt.
        if (seam->calls.empty()) EXPECT_FALSE(hubShowing()) << c.name;
        // Calls left here would make the next case skip its indicator check, which runs only while
        // the record is empty.
        seam->calls.clear();
        if (!c.text.empty()) {
            EXPECT_EQ(list->nullView->descInfo(), c.text) << c.name;
            // The expected flag follows from the text: true for the dropped connection, false for
            // the other cases that name one.
            EXPECT_EQ(list->nullView->needTouch(), c.text == reload) << c.name;
            EXPECT_EQ(driver().drawnTextFault(c.text), "") << c.name;
        }
    }
    // The network failure's view reloads on a tap.
    server->script(kListPath, Scripted::drop(), 1);
    list->reloadOrderData();
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    ASSERT_TRUE(list->nullView->needTouch());
    // Filed straight with the server, so the list knows nothing of it until the tap loads again.
    std::string code = apply(1);
    // The list opens on kind 2 while the case is of kind 1. Setting the field aims the next load
    // at kind 1 without tapping a tab, which would load by itself.
    list->returnType = 1;
    // isLoading is already false before the tap, so the wait also needs the request count to rise
    // above this one.
    const size_t asked = requestCount(kListPath);
    ASSERT_TRUE(driver().tap(*list->nullView));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > asked && !list->isLoading; }));
    ASSERT_EQ(shown(), 1u);
    EXPECT_FALSE(list->tableView->isHidden());
    EXPECT_EQ(driver().drawnTextFault(*list->orderList->front()->orderCode), "");

    // A later page that fails keeps what is shown.
    server->script(kListPath, Scripted::drop(), 1);
    list->reloadMoreData();
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    EXPECT_EQ(shown(), 1u);
    EXPECT_FALSE(list->tableView->isHidden());
}

TEST_F(AfterSaleListTest, ReloadsFromTheFirstPageWhenACaseChanges) {
    // Scripted before openList, whose first load uses it up.
    server->script(kListPath, Scripted::withJson(page(3)), 1);
    openList();
    ASSERT_EQ(shown(), 3u);
    // Three cases fill more than the table: the bottom asks for page 2 once.
    server->script(kListPath, Scripted::withJson(page(0)), 1);
    toBottom();
    EXPECT_EQ(sent(kListPath, "pageNo"), "2");
    EXPECT_EQ(shown(), 3u);

    ASSERT_TRUE(tapText("退货"));
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    // Registered once the tab's own load is over, or that load would take this page instead of the
    // one the notification starts.
    server->script(kListPath, Scripted::withJson(page(2, 50)), 1);
    fnd::NotificationCenter::defaultCenter().post(kAfterSaleListDidChange);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && shown() == 2; }));
    // Page 2 was asked for earlier; the notification goes back to page 1 but stays with the kind
    // last tapped.
    EXPECT_EQ(sent(kListPath, "pageNo"), "1");
    EXPECT_EQ(sent(kListPath, "operationType"), "1");
    // A line without an amount shows no amount row.
    server->script(kListPath,
                   Scripted::withJson({{"status", "200"},
                                       {"data",
                                        {{"items", Json::array({{{"returnFlowCode", "RF9"},
                                                                 {"orderCode", "MO9"},
                                                                 {"mallReturnFlowDetailDTOList",
                                                                  Json::array({{{"productName", "羊绒大衣"}}})}}})}}}}),
                   1);
    list->reloadOrderData();
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && shown() == 1; }));
    EXPECT_EQ(driver().drawnTextFault("羊绒大衣"), "");
    // This is the amount the rows of page() drew a moment ago, so the check also catches old text
    // left in a reused row.
    EXPECT_FALSE(driver().findByText("退回商品总金额:399.00+40"));
}

// The list answers the order actions: an older return record opens its page, a line with a return id
// loads the case first; cancel and confirm leave the order with the server's status.
TEST_F(AfterSaleListTest, OrderActionsOpenReturnPagesAndKeepTheServersStatus) {
    openList();
    // The event number goes with the type of object passed: 9 with a return record here, 2 and 4
    // with an order summary further down.
    list->handleOrderWithEventType(
        KXMallReturnsInfo::fromJson(*fnd::json::parse(R"({"rec_id":"1","refund_status":0,"refund_type":1})")), 9);
    ASSERT_TRUE(untilSettled([&] { return top<KXGoodsRetVerifingViewController>() != nullptr; }));
    nav->popViewController(false);
    driver().wait(0.5);

    // The order stays blank, since the request is expected to take its return_id from the item
    // alone.
    auto detail = KXMallOrderDetail::create();
    auto item = KXMallOrderItem::create();
    item->returnId = "77";
    struct Case {
        const char* name;
        Scripted script;
        std::string toast;
    };
    // Status 8 with type 1 opens a page, while 9 has none and ends up in the toast's text. For a
    // refusal the toast is the list's own sentence, not the server's message.
    const std::vector<Case> cases{
        {"refund",
         Scripted::withJson({{"status", 200}, {"data", {{"rec_id", "77"}, {"refund_status", 8}, {"refund_type", 1}}}}),
         ""},
        {"no page", Scripted::withJson({{"status", 200}, {"data", {{"rec_id", "77"}, {"refund_status", 9}}}}),
         "未知的订单状态9"},
        {"refused", Scripted::reply("404", "退货单不存在"), "获取售后信息失败"},
        {"dropped", Scripted::drop(), "获取售后信息失败"},
    };
    for (const auto& c : cases) {
        driver().wait(3);  // the earlier toast goes
        server->script(kListReturnDetailPath, c.script, 1);
        list->didRequestReturnGoodsInOrder(item, detail);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; })) << c.name;
        EXPECT_EQ(sent(kListReturnDetailPath, "return_id"), "77") << c.name;
        if (c.toast.empty()) {
            EXPECT_TRUE(top<KXGoodsRetMoneyViewController>()) << c.name;
            // The next case needs the list on top again.
            nav->popViewController(false);
            driver().wait(0.5);
        } else {
            EXPECT_EQ(toastText(), c.toast) << c.name;
            EXPECT_TRUE(top<KXAfterSaleViewController>()) << c.name;
        }
    }

    // Cancel an unpaid order, confirm a shipped one: the server agrees with what the list keeps.
    auto& state = server->mallState();
    const auto* sku = server->catalogue().skuById("100001001");
    const auto* store = server->catalogue().store(sku->goods->storeId);
    auto priced = state.price({{store->storeId, store->majorOption()->id, std::nullopt, {{"100001001", 1}}}});
    // Placed but not marked paid, which is the state the cancel action needs.
    auto unpaid = state.place(kMember, priced, {{"consignee", "张伟"}});
    auto shipped = placeOrder(kMember, false);
    for (const auto& c : shipped.children) ASSERT_TRUE(state.ship(c.orderCode));
    // Copies the status as it is at the call, so a later change in the summary can come only from
    // the list.
    auto summary = [](const sandbox::OrderRow& o) {
        auto s = KXMallOrderSummary::create();
        s->orderId = std::to_string(o.orderId);
        s->orderCode = o.orderCode;
        s->status = o.status;
        return s;
    };
    auto toCancel = summary(unpaid);
    list->handleOrderWithEventType(toCancel, 2);
    EXPECT_EQ(alertMessage(), "您确定要取消该订单吗?");
    driver().answerAlert("确定");
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    EXPECT_EQ(toCancel->status, state.orderOf(kMember, unpaid.orderCode)->status);
    // The fixed number rules out that both sides agree merely because neither changed.
    EXPECT_EQ(toCancel->status, -20);

    // Read afresh from the state: shipped is a copy made before its child orders were sent, so its
    // status is out of date.
    auto toConfirm = summary(*state.orderOf(kMember, shipped.orderCode));
    list->handleOrderWithEventType(toConfirm, 4);
    // Unlike cancelling, confirming is not held up by an alert that the test has to answer.
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    EXPECT_EQ(toConfirm->status, state.orderOf(kMember, shipped.orderCode)->status);
    EXPECT_EQ(toConfirm->status, 50);
    EXPECT_FALSE(hubShowing());
}

}  // namespace
