/*
 * Drives the flower order list and the cashier against the sandbox server, comparing what is drawn
 * with what was sent. List tests call open(), which signs a member in, shows the list and waits
 * for the first page; row() then brings an order into view so that its buttons can be tapped and
 * the alert answered. An order is one section, and its cell shares the order record with
 * recommendList, so a status change can be read from the record and from the row. A reply scripted
 * with a count of 1 serves one request, after which the sandbox answers for itself again. The
 * recheck tests need no list: they build a cashier and judge its message for a scripted order
 * status.
 */
#include <memory>
#include <string>
#include <vector>

#include "FlowerTestEnv.h"
#include "HttpKit/Flower/KXFlowerFinishOrderRequest.h"
#include "HttpKit/Flower/KXFlowerOrderSummary.h"
#include "flower/FlowerCashier.h"
#include "flower/KXFlowerOrderListCell.h"
#include "flower/KXFlowerOrderListViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/KXNullView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/services/PayStandIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"

// "鲜花订单": the walks' member has twelve earlier orders of every status, newest first.
class FlowerOrderListTest : public FlowerTestEnv {
protected:
    static constexpr const char* kWithOrders = "100861";
    std::shared_ptr<KXFlowerOrderListViewController> list;
    // Makes a new list on each call, so a loop can open it again after scripting another reply. It
    // returns nothing because ASSERT_TRUE only compiles in a void function, which is why the list
    // is kept in a member.
    void open(const std::string& member = kWithOrders) {
        signIn(member);
        list = KXFlowerOrderListViewController::create();
        show(list);
        // Both conditions count: the list has dropped its own flag and the loading indicator is
        // gone, so later taps and checks meet a finished page.
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    }
    // Section is the order's index in recommendList, and the row within it is 0. It scrolls first
    // so that the cell is in view when the table is asked for it. The cast yields null when there
    // is no cell or it is of another class.
    std::shared_ptr<KXFlowerOrderListCell> row(int section) {
        list->tableView->scrollToRowAtIndexPath(ui::IndexPath{section, 0}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.2);
        return std::dynamic_pointer_cast<KXFlowerOrderListCell>(
            list->tableView->cellForRowAtIndexPath(ui::IndexPath{section, 0}));
    }
    void scrollToEnd() {
        auto& table = *list->tableView;
        // The end offset is the content height less the visible height: 1000 of content in a 600
        // high table gives 400. A table shorter than its frame would give a negative offset, so
        // max() holds it at 0.
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
        // Called by hand so that the list's paging check runs for the new offset without a real
        // drag.
        list->scrollViewDidScroll(table);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    }
};

TEST_F(FlowerOrderListTest, RowsOfferWhatTheirStatusAllowsAndPagesEndOnAnEmptyOne) {
    open();
    EXPECT_EQ(list->title(), "鲜花订单");
    EXPECT_EQ(sent(kListPath, "pageSize"), "5");
    EXPECT_EQ(sent(kListPath, "isEnterprise"), "0");
    EXPECT_EQ(sent(kListPath, "businessType"), "04");
    // A personal member's request leaves the field out altogether, which sentHas can tell from a
    // field sent empty.
    EXPECT_FALSE(sentHas(kListPath, "employeeId"));
    ASSERT_EQ(list->tableView->numberOfSections(), 5);
    struct Row {
        const char* status;
        bool pay, cancel, del;
    };
    // The first page in the list's own order. Only the unpaid order can be paid or cancelled; the
    // returned, finished and cancelled ones can be deleted; the signed-for one offers none of the
    // three.
    const Row rows[] = {
        {"订单状态: 未支付", true, true, false},    {"订单状态: 已退货", false, false, true},
        {"订单状态: 已签收", false, false, false},  {"订单状态: 订单完成", false, false, true},
        {"订单状态: 订单取消", false, false, true},
    };
    for (int i = 0; i < 5; ++i) {
        auto cell = row(i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->order_status->text(), rows[i].status);
        EXPECT_EQ(!cell->payBtn->isHidden(), rows[i].pay) << rows[i].status;
        EXPECT_EQ(!cell->cancelBtn->isHidden(), rows[i].cancel) << rows[i].status;
        EXPECT_EQ(!cell->delBtn->isHidden(), rows[i].del) << rows[i].status;
    }
    auto unpaid = list->recommendList[0];
    // An unpaid row is 40 higher than its content. The extra goes once the order is cancelled,
    // which the cancel test checks with contentHeight() alone.
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView, {0, 0}), unpaid->contentHeight() + 40);
    // The loop left the table at the fifth order, so the first is scrolled back into view before
    // its texts are looked for on screen.
    row(0);
    EXPECT_TRUE(shows("订单编号: " + unpaid->orderCode.value_or("")));
    // Compared with the empty string instead of going through shows(), so that a failure prints
    // the fault that was found.
    EXPECT_EQ(driver().drawnTextFault("收货地址: 广东省深圳市南山区科技园南区高新南七道18号 刘洋 13701012347"), "");

    // Twelve orders at five a page: opening loaded 5, and these two scrolls bring 10 and then 12.
    scrollToEnd();
    scrollToEnd();
    EXPECT_EQ(list->recommendList.size(), 12u);
    // The third page held only two orders, yet page 4 is still asked for. Its empty answer is what
    // clears hasMore.
    scrollToEnd();
    EXPECT_EQ(sent(kListPath, "pageNo"), "4");
    EXPECT_FALSE(list->hasMore);
    // Counted before one more scroll: with hasMore false the list must send nothing, so the number
    // stays the same.
    size_t asked = requestCount(kListPath);
    scrollToEnd();
    EXPECT_EQ(requestCount(kListPath), asked);
}

// The address line ends with the receiver's mobile number: a line too long for one line wraps
// before the number, never inside it, and the row shows every line it takes.
TEST_F(FlowerOrderListTest, TheReceiversNumberIsNeverBrokenOverTwoLines) {
    open();
    // Streets that leave the number at the end of the first line, and one long enough for three
    // lines, which the row shows all of.
    const struct {
        const char* street;
        int lines;
    } cases[] = {{"科技园南区", 2},
                 {"科技园南区高新", 2},
                 {"科技园南区高新南七道18号创维大厦A座2001室前台转交收花人本人签收", 3}};
    for (const auto& c : cases) {
        // The raw string is closed and reopened around the street, so each case puts its own
        // address into an otherwise equal order.
        auto order = KXFlowerOrderSummary::initWithJson(fnd::Value::parse(R"({"orderCode":"HW1","status":"5",
            "remark":"想你了","deliveryAddressPOList":[{"type":"1","provinceName":"广东省","cityName":"深圳市",
            "regionName":"南山区","address":")" + std::string(c.street) + R"(","realName":"刘洋",
            "mobile":"13701012347"}]})"));
        // The record is swapped inside the list and the table reloaded, so the row is drawn from
        // it without a request to the sandbox.
        list->recommendList[0] = order;
        list->tableView->reloadData();
        auto cell = row(0);
        ASSERT_TRUE(cell) << c.street;
        const std::string text = "收货地址: 广东省深圳市南山区" + std::string(c.street) + " 刘洋 13701012347";
        ASSERT_EQ(cell->addressLabel->text(), text);
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
        // Laid out at the label's present width, so the line count and positions belong to the row
        // as it is shown.
        auto layout = cell->addressLabel->textLayout(cell->addressLabel->bounds().width());
        EXPECT_EQ(layout.lineCount(), c.lines) << text;
        // UTF-16 positions of the number's first and last digits (every character before is one unit).
        size_t units = 0;
        // Counts only bytes that begin a character; UTF-8 continuation bytes have 10 as their top
        // bits and are skipped. The caption "收货地址: " is 14 bytes but adds 6: four characters, the
        // colon and the space.
        for (unsigned char ch : text.substr(0, text.find("13701012347"))) units += (ch & 0xC0) != 0x80;
        // The number has eleven digits, so units + 10 is its last one. An equal y for both ends
        // means that they stand on the same line.
        EXPECT_EQ(layout.rectForIndex(units).y(), layout.rectForIndex(units + 10).y()) << text;
    }
}

TEST_F(FlowerOrderListTest, CancellingAnUnpaidOrderClosesItWithTheShop) {
    open();
    auto cell = row(0);
    // Kept from before the cancel, because the answer changes this record in place and the checks
    // below read the new status from it.
    auto order = cell->orderListInfo;
    ASSERT_TRUE(driver().tap(*cell->cancelBtn));
    EXPECT_EQ(driver().alertText(), "提示\n你确定取消该订单吗?");
    ASSERT_TRUE(driver().answerAlert("取消订单"));
    // The cell, not the list, holds the flag of a running cancel, so this wait looks at the cell
    // that was tapped.
    ASSERT_TRUE(untilSettled([&] { return !cell->cancelling && loadingDone(); }));
    EXPECT_EQ(toastText(), "订单已经成功取消");
    EXPECT_EQ(order->status.value_or(""), "6");
    // Fetched again so that the checks read the cell the table now shows for the order, with
    // delete in place of pay and cancel.
    cell = row(0);
    EXPECT_EQ(cell->order_status->text(), "订单状态: 订单取消");
    EXPECT_TRUE(cell->payBtn->isHidden());
    EXPECT_FALSE(cell->delBtn->isHidden());
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView, {0, 0}), order->contentHeight());
    // The ledger finds the order by its orderId, while the cancel request below names it by its
    // orderCode.
    auto payable = server->ledger().find(order->orderId.value_or(""));
    ASSERT_TRUE(payable);
    EXPECT_EQ(payable->status, sandbox::PayStatus::Closed);

    // Cancelled already: the shop refuses, the member is told, the row stays as it was.
    auto again = KXFlowerCancelOrderRequest::create();
    again->orderNo = order->orderCode;
    auto out = sendAndWait(again);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "订单当前状态不能取消");
}

// A cancel the shop does not carry out is told in an alert and the row stays unpaid, pay and cancel
// still offered.
TEST_F(FlowerOrderListTest, ACancelThatFailsIsToldAndTheRowStaysUnpaid) {
    open();
    auto order = row(0)->orderListInfo;
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* told;
    };
    // The order of the cases matters. The failed call leaves the order open at the shop, so the
    // second case can still cancel it from elsewhere. After that the shop holds it as cancelled,
    // and no later case could start from an open order.
    const Case cases[] = {
        {"the shop cannot be reached", [&] { server->script(kCancelPath, sandbox::Scripted::http(500), 1); },
         "提示\n服务器请求异常"},
        {"the order was cancelled on another phone",
         [&] {
             auto elsewhere = KXFlowerCancelOrderRequest::create();
             elsewhere->orderNo = order->orderCode;
             ASSERT_FALSE(sendAndWait(elsewhere)->error);
         },
         "提示\n订单当前状态不能取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        auto cell = row(0);
        // The row must still hold the same record, so each case starts from the order that the one
        // before left unpaid.
        ASSERT_EQ(cell->orderListInfo, order);
        ASSERT_TRUE(driver().tap(*cell->cancelBtn));
        ASSERT_TRUE(driver().answerAlert("取消订单"));
        // The failure is told in an alert, so the wait ends when one is up and the cell's flag has
        // dropped.
        ASSERT_TRUE(untilSettled([&] { return !cell->cancelling && alertShown(); }));
        EXPECT_EQ(driver().alertText(), c.told);
        ASSERT_TRUE(driver().answerAlert("确定"));
        EXPECT_FALSE(hubShowing());
        // Status 1 stands in both cases, even when the shop already has the order cancelled: a
        // refused cancel does not touch the local record.
        EXPECT_EQ(order->status.value_or(""), "1");
        cell = row(0);
        EXPECT_EQ(cell->order_status->text(), "订单状态: 未支付");
        EXPECT_FALSE(cell->payBtn->isHidden());
        EXPECT_FALSE(cell->cancelBtn->isHidden());
    }
}

TEST_F(FlowerOrderListTest, ALateCancelAnswerClosesTheOrderItWasAskedForNotTheRowsNewOne) {
    open();
    auto cell = row(0);
    auto asked = list->recommendList[0];
    auto other = list->recommendList[1];
    // Copied as text before the cancel, because a wrongly changed record would otherwise be
    // compared with itself.
    const std::string otherStatus = other->status.value_or("");
    // The delay of 800 ms keeps the answer out long enough for the row to be given another order.
    server->script(kCancelPath, sandbox::Scripted::delayed(std::chrono::milliseconds(800)), 1);
    ASSERT_TRUE(driver().tap(*cell->cancelBtn));
    ASSERT_TRUE(driver().answerAlert("取消订单"));
    // Waits only for the cancel to have started, as the answer must still be on its way when the
    // row changes.
    ASSERT_TRUE(until([&] { return cell->cancelling; }));
    // The row is reused for another order before the shop answers.
    cell->setOrderListInfo(other);
    ASSERT_TRUE(untilSettled([&] { return !cell->cancelling && loadingDone(); }));
    EXPECT_EQ(toastText(), "订单已经成功取消");
    EXPECT_EQ(asked->status.value_or(""), "6");
    EXPECT_EQ(other->status.value_or(""), otherStatus);
    // The request names the order that was on the row when the button was tapped.
    EXPECT_EQ(sent(kCancelPath, "orderCode"), asked->orderCode.value_or("?"));
}

TEST_F(FlowerOrderListTest, DeletingTakesTheRowAwayOnlyWhenTheShopAgrees) {
    open();
    struct Case {
        std::optional<sandbox::Scripted> script;
        bool removed;
        const char* toast;
    };
    // One refusal and two successes: status 300 keeps the row and shows the shop's message, and
    // without a script the sandbox itself deletes the order. An empty toast means that the toast
    // is not checked.
    const Case cases[] = {
        {sandbox::Scripted::reply("300", "订单正在处理中"), false, "订单正在处理中"},
        // The request layer counts status 0 as success, and so does the list.
        {sandbox::Scripted::withJson({{"status", "0"}, {"data", {{"code", "0"}}}}), true, ""},
        {std::nullopt, true, ""},
    };
    for (const auto& c : cases) {
        server->clearScripts();
        if (c.script) server->script(kDeletePath, *c.script, 1);
        size_t before = list->recommendList.size();
        int finished = 0;
        // Finds the first order with a status code of 5 or more, passing over ones such as the
        // unpaid order with code 1. The search runs again for each case because a successful
        // delete moves the later orders up.
        while (finished < static_cast<int>(before) &&
               list->recommendList[static_cast<size_t>(finished)]->statusCode() < 5)
            ++finished;
        auto cell = row(finished);
        auto order = cell->orderListInfo;
        ASSERT_FALSE(cell->delBtn->isHidden()) << cell->order_status->text();
        ASSERT_TRUE(driver().tap(*cell->delBtn));
        EXPECT_EQ(driver().alertText(), "提示\n确定删除该订单?") << cell->order_status->text();
        ASSERT_TRUE(driver().answerAlert("删除"));
        // Unlike a cancel, a delete is tracked by the list, since the cell may be gone once the
        // order is removed.
        ASSERT_TRUE(untilSettled([&] { return !list->deleting && loadingDone(); }));
        EXPECT_EQ(list->recommendList.size(), c.removed ? before - 1 : before) << c.toast;
        if (*c.toast) EXPECT_EQ(toastText(), c.toast);
        // Clears the toast so that the next case cannot read this one's message.
        ui::Hud::hideAll();
    }
    EXPECT_EQ(sent(kDeletePath, "userId"), kWithOrders);
}

TEST_F(FlowerOrderListTest, PayingOpensTheCashierWithTheOrderAndReloadsAfter) {
    open();
    auto cell = row(0);
    auto order = cell->orderListInfo;
    ASSERT_TRUE(driver().tap(*cell->payBtn));
    // Opening the cashier takes time after the tap, so the test waits until it is the top screen
    // before reading its fields.
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 3);
    EXPECT_EQ(cashier->orderID, order->orderId.value_or(""));
    // The first row is the unpaid ￥537.00 order (two bunches of 268.50).
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "537.00");
    EXPECT_EQ(cashier->navbarTheme, 1u);
    size_t asked = requestCount(kListPath);
    ASSERT_TRUE(cashier->payCallback);
    // The callback is run by hand with false, and the list must still reload: one request more,
    // starting from page 1 again.
    cashier->payCallback(false);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    EXPECT_EQ(requestCount(kListPath), asked + 1);
    EXPECT_EQ(sent(kListPath, "pageNo"), "1");
}

// The unpaid ￥537.00 order (two bunches of 268.50) had 326.50 of the wallet at an earlier try: the
// cashier asks for the rest, and once that is paid the row shows the order paid.
TEST_F(FlowerOrderListTest, APartPaidOrderAsksForTheRestAtTheCashier) {
    open();
    auto order = row(0)->orderListInfo;
    ASSERT_TRUE(order);
    ASSERT_EQ(order->status.value_or(""), "1");
    const std::string id = order->orderId.value_or("");
    // Amounts are in cents. The wallet holds exactly the 326.50 that the next call spends, which
    // leaves 537.00 - 326.50 = 210.50 to pay.
    server->ledger().setWallet(kWithOrders, 32650);
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kFlower, id, kWithOrders, 32650));
    // The wallet payment went straight to the ledger, so the list must load again before its
    // record can know of it.
    list->reloadOrderList();
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    auto cell = row(0);
    ASSERT_TRUE(driver().tap(*cell->payBtn));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    // amountMoney stays the full price while payMoney() is the rest, and the Alipay order must ask
    // for the rest only.
    EXPECT_EQ(cashier->amountMoney.text(), "537.00");
    EXPECT_EQ(cashier->payMoney().text(), "210.50");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "210.50");
    ASSERT_TRUE(driver().waitForText("还需支付:¥210.50"));
    EXPECT_TRUE(shows("还需支付:¥210.50"));
    EXPECT_TRUE(shows("商品金额:¥537.00"));
    ASSERT_TRUE(driver().waitForText("支付宝支付"));
    ASSERT_TRUE(tapText("支付宝支付"));
    sdk::PayStandIn::choose(sdk::PayAnswer::pay());
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "支付成功");
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kFlower, id)->status, sandbox::PayStatus::Paid);
    // The ledger counts both payments: 32650 from the wallet and 21050 from Alipay make 53700.
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kFlower, id)->paidCents, 53700);
}

TEST_F(FlowerOrderListTest, NoOrdersOrAFailedListShowsTheEmptyState) {
    struct Case {
        std::optional<sandbox::Scripted> script;
        const char* text;
    };
    // No script lets the sandbox answer for a member without orders. An empty item list reads the
    // same as that, while a server error has a text of its own.
    const Case cases[] = {
        {std::nullopt, "您暂无鲜花订单"},
        {sandbox::Scripted::http(500), "鲜花订单查询失败，请稍后再试"},
        {sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"items", sandbox::Json::array()}}}}),
         "您暂无鲜花订单"},
    };
    for (const auto& c : cases) {
        server->clearScripts();
        if (c.script) server->script(kListPath, *c.script, 1);
        open(kMember);
        // The empty state stands in place of the table, so there is no table object at all, not
        // just a hidden one.
        EXPECT_FALSE(list->tableView);
        ASSERT_TRUE(list->nullView);
        EXPECT_EQ(list->nullView->descInfo(), c.text);
        EXPECT_FALSE(hubShowing());
    }
}

// The cashier's check of a flower order after a payment: only a paid code is success.
class FlowerRecheckTest : public FlowerTestEnv {};

TEST_F(FlowerRecheckTest, OnlyAPaidCodeIsSuccess) {
    signIn(kMember);
    struct Case {
        sandbox::Json data;
        std::string message;
        bool success;
    };
    // Builds a reply with one order and lays the given fields over it. order({}) therefore has no
    // status at all, a different case from a status that cannot be read, such as "paid", or an
    // unlisted one, such as "7".
    auto order = [](sandbox::Json fields) {
        sandbox::Json o{{"orderId", "990001"}, {"orderCode", "HW990001"}, {"orderTotalAmount", "238.00"}};
        for (auto it = fields.begin(); it != fields.end(); ++it) o[it.key()] = it.value();
        return sandbox::Json::array({o});
    };
    const Case cases[] = {
        {order({{"status", "2"}}), "支付成功", true},
        {order({{"status", "3"}}), "支付成功", true},
        {order({{"status", "6"}}), "订单超时异常，请联系客服", false},
        {order({{"status", "1"}}), KXPaymentViewController::kNotYetPaidMessage, false},
        {order({}), "网络异常，订单状态获取失败", false},
        {order({{"status", "paid"}}), "网络异常，订单状态获取失败", false},
        {order({{"status", "7"}}), "网络异常，订单状态获取失败", false},
    };
    for (const auto& c : cases) {
        auto cashier =
            flowercashier::cashierFor("HW990001", "990001", Money::fromCents(23800), Money::fromCents(23800), 3);
        show(cashier);
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        // Scripted only after the cashier has settled, so that a request made while it opens
        // cannot use up the single reply.
        server->script("/flower/v2/api/orders/GetOrderInfoWithProducts",
                       sandbox::Scripted::withJson({{"status", "200"}, {"data", c.data}}), 1);
        cashier->getOrderDetailInfo();
        ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); })) << c.message;
        EXPECT_EQ(alertMessage(), c.message) << c.data.dump();
        EXPECT_EQ(cashier->paySuccess, c.success) << c.data.dump();
        // The next case waits for an alert to be shown, and one left over from this case would end
        // that wait too early.
        ui::AlertView::removeAll();
    }
}
