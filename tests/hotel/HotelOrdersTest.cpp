/*
 * Runs the hotel order list and the order detail against the sandbox server, from paging and
 * enterprise accounts to cancelling, deleting and paying. Tests reach a detail in two ways:
 * openList then openRow use the sandbox's own orders, while openDetail pushes a page on a scripted
 * record. Changes made through server->ledger() alter the server's copy behind the screens, which
 * must show them after reading again. A request count taken before an action is compared
 * afterwards, so that an answer from an earlier step can't end the wait too soon.
 */
#include <algorithm>

#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelOrderListRequest.h"
#include "hotel/KXHotelOrderListViewController.h"
#include "hotel/Screens.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/order/KXHotelOrderCell.h"
#include "hotel/order/KXHotelOrderDetailCells.h"
#include "hotel/order/KXHotelOrderDetailViewController.h"
#include "hotel/order/KXHotelOrderFormCells.h"
#include "kit/ScreenNames.h"
#include "kit/loading/KXNullView.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

namespace {

constexpr const char* kHotelListPath = "/order/orderList.action";
constexpr const char* kHotelDetailPath = "/order/getOrderDetail.action";
constexpr const char* kHotelCancelPath = "/order/cancelOrder.action";
constexpr const char* kHotelDeletePath = "/order/deleteOrder.action";

// One order as the server sends it, for the replies a test scripts.
fnd::Value scriptedOrder(int status, int orderType = 0, const std::string& telephone = "0755-83000018",
                         bool located = true) {
    // Status, amounts and coordinates are text here. With located false the two coordinate keys
    // are left out altogether, which is what the map test needs for a hotel without a position.
    fnd::Value item = {{"productId", "300001"},
                       {"productName", "深圳香格里拉酒店华强店"},
                       {"cityId", "103"},
                       {"cityName", "深圳"},
                       {"roomName", "高级大床房"},
                       {"quantity", "1"},
                       {"address", "华强北路10号"},
                       {"telephone", telephone},
                       {"points", "77"},
                       {"guaranteeType", "无需担保"},
                       {"ratePlanCategory", "500"}};
    if (located) {
        item["lat"] = "22.542336";
        item["lon"] = "114.054524";
    }
    // orderType decides the buyer: 1 makes it employee 200511 of account 200501, any other value
    // member 100861. The three amounts are equal, so a test that changes the price has to change
    // them together.
    return {{"orderId", "669001"},
            {"orderCode", "JD202600901"},
            {"status", std::to_string(status)},
            {"orderType", std::to_string(orderType)},
            {"productTypeCode", "1"},
            {"orderTotalAmount", "1541.50"},
            {"orderPayAmount", "1541.50"},
            {"orderCash", "1541.50"},
            {"buyerId", orderType == 1 ? "200511" : "100861"},
            {"buyerNick", ""},
            {"startTimeSpan", "2026-01-08 00:00:00"},
            {"endTimeSpan", "2026-01-09 00:00:00"},
            {"payType", "C"},
            {"guestPOList", fnd::Value::array({{{"name", "张伟"}}})},
            {"orderItemPOList", fnd::Value::array({item})}};
}

// Wraps the record as a successful answer. Tests usually pass the same record to openDetail, so
// the page's starting order and the loaded one agree.
sandbox::Scripted detailReply(const fnd::Value& order) {
    return sandbox::Scripted::withJson({{"status", "200"}, {"data", order}});
}

// An empty root page with a type of its own, so that top<OrdersHome>() proves that both the detail
// and the list above it have been left.
class OrdersHome : public KXHotelViewBaseController {
    FND_CREATE(OrdersHome)
};

}  // namespace

// The member's hotel orders: the paged list, one order's detail, paying, cancelling and deleting.
class HotelOrdersTest : public HotelTestEnv {
protected:
    // The page pushed by the latest openList; a second openList in the same test replaces it.
    // Helpers such as rows and openRowAt work on this page and not on another list a test pushes
    // itself.
    std::shared_ptr<KXHotelOrderListViewController> list;

    void SetUp() override {
        HotelTestEnv::SetUp();
        registerHotelScreens();
    }
    void TearDown() override {
        list.reset();
        HotelTestEnv::TearDown();
    }

    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }

    // Signs in before the page exists, so its first request carries this member. The count is
    // taken just before the push: a test may call this several times, and requests of an earlier
    // list must not satisfy the wait.
    void openList(const std::string& member = "100861") {
        signIn(member);
        show(OrdersHome::create());
        list = KXHotelOrderListViewController::create();
        list->setTitle("酒店订单");
        size_t before = requestCount(kHotelListPath);
        nav->pushViewController(list, false);
        ASSERT_TRUE(
            untilSettled([&] { return requestCount(kHotelListPath) > before && !list->isLoading && loadingDone(); }));
    }
    // A list whose first page failed or hasn't arrived may have no array; that counts as zero
    // rows, so loops over rows() simply don't run.
    size_t rows() const { return list->orderArray ? list->orderArray->size() : 0; }
    // Drags the list up slowly until the next page was asked for and answered.
    void dragToNextPage() {
        // The drag ends once a new request was made and the list is idle again, whether the page
        // arrived or failed. Callers tell the two apart by rows() and the page number sent.
        const size_t before = requestCount(kHotelListPath);
        ASSERT_TRUE(dragUntil(*list->tableView, [&] {
            return requestCount(kHotelListPath) > before && !list->isLoading && loadingDone();
        }));
    }
    // How many orders the sandbox holds for the member, read from its answers page by page.
    size_t ordersInSandbox(const std::string& member) {
        // Goes to the server directly, past the list page, so the total is independent of the
        // paging under test. An empty page ends the count, and so does a reply that can't be read
        // as an order list; 99 pages is the upper limit.
        size_t total = 0;
        for (int page = 1; page < 100; ++page) {
            auto request = KXHotelOrderListRequest::create();
            request->userId = member;
            request->pageNo = std::to_string(page);
            auto reply = sendAndWait(request)->result.as<KXHotelOrderListResponse>();
            if (!reply || reply->orderList.empty()) break;
            total += reply->orderList.size();
        }
        return total;
    }
    // Opens the list's row of the order with that status.
    std::shared_ptr<KXHotelOrderDetailViewController> openRow(int status, int64_t orderType = 0) {
        // Takes the first row in list order that matches both values, so orders with an equal
        // status further down are not reached. The status compared is the list's own copy, which
        // may be older than the server's.
        for (size_t i = 0; i < rows(); ++i) {
            auto& o = (*list->orderArray)[i];
            if (o->status == status && o->orderType == orderType) return openRowAt(i);
        }
        // ADD_FAILURE records the failure without returning, since a fatal assertion can't be used
        // in a function with a return value. Callers then stop on the null pointer with their own
        // ASSERT_TRUE.
        ADD_FAILURE() << "no row in status " << status;
        return nullptr;
    }
    std::shared_ptr<KXHotelOrderDetailViewController> openRowAt(size_t i) {
        // The row is scrolled into view before it is selected. The wait needs orderDetail, not
        // just the page on top, because the detail is pushed first and filled when its load
        // answers.
        list->tableView->scrollToRowAtIndexPath({0, static_cast<int>(i)}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.3);
        list->tableView->userSelectRow({0, static_cast<int>(i)});
        EXPECT_TRUE(untilSettled([&] {
            auto d = top<KXHotelOrderDetailViewController>();
            return d && d->orderDetail && loadingDone();
        }));
        return top<KXHotelOrderDetailViewController>();
    }
    // The order codes of the rows in view, each drawn whole, top to bottom.
    std::vector<std::string> codesInView() {
        // Cells are paired with their vertical position, since findAll isn't relied on for screen
        // order. Sorting the pairs compares y first, which gives the codes from top to bottom.
        std::vector<std::pair<double, std::string>> shown;
        for (auto& cell : driver().findAll<KXHotelOrderCell>()) {
            if (!driver().isVisible(*cell->codeLabel)) continue;
            EXPECT_EQ(driver().checkDrawnText(*cell->codeLabel), "") << cell->codeLabel->text();
            shown.emplace_back(cell->frame().y(), cell->codeLabel->text());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> codes;
        for (auto& [y, code] : shown) codes.push_back(code);
        return codes;
    }
    // The detail opened on a record, once its load answered.
    std::shared_ptr<KXHotelOrderDetailViewController> openDetail(const fnd::Value& head) {
        // hotelOrder holds the record the page was opened with, orderDetail what its own load
        // brings. The wait asks for an answer but not for orderDetail, so tests of a failing load
        // can use this helper too.
        auto detail = KXHotelOrderDetailViewController::create();
        detail->hotelOrder = KXHotelOrderDetail::initWithDictionary(head);
        size_t before = requestCount(kHotelDetailPath);
        nav->pushViewController(detail, false);
        EXPECT_TRUE(untilSettled([&] { return requestCount(kHotelDetailPath) > before && loadingDone(); }));
        return detail;
    }
    std::string actionTitle(KXHotelOrderDetailViewController& d) {
        auto cell =
            std::dynamic_pointer_cast<KXHotelOrderDetailHandleCell>(d.cellForRowAtIndexPath(*d.tableView, {0, 8}));
        if (!cell || cell->handelBtn->isHidden()) return "<none>";
        return cell->handelBtn->titleLabel()->text();
    }
    std::string shownValue(KXHotelOrderDetailViewController& d, int section, int row) {
        // The cell is asked of the page itself instead of the table on screen, so a value can be
        // checked without scrolling its row into view.
        auto cell = std::dynamic_pointer_cast<KXHotelOrderDetailInfoCell>(
            d.cellForRowAtIndexPath(*d.tableView, {section, row}));
        return cell ? cell->valueLabel->text() : "<none>";
    }
};

TEST_F(HotelOrdersTest, TenAPageUntilAnEmptyPageAndAFailedPageIsAskedAgain) {
    openList();
    EXPECT_EQ(rows(), 10u);
    EXPECT_EQ(sent(kHotelListPath, "pageNo"), "1");
    EXPECT_EQ(sent(kHotelListPath, "pageSize"), "10");
    EXPECT_EQ(sent(kHotelListPath, "isEnterprise"), "0");
    EXPECT_EQ(sent(kHotelListPath, "userId"), "100861");
    EXPECT_FALSE(sentHas(kHotelListPath, "data"));
    EXPECT_TRUE(seen("深圳香格里拉酒店华强店"));
    EXPECT_TRUE(seen("待付款"));
    EXPECT_TRUE(seen("赠现金券:77"));
    EXPECT_TRUE(seen("￥1541.50"));
    // The orderer's label belongs to enterprise accounts; a member's own list has to do without
    // it.
    EXPECT_FALSE(driver().findByTextContaining("下单人"));
    // The hotels' pictures have come in place of the 100-point placeholder.
    EXPECT_TRUE(untilSettled([&] {
        for (auto& cell : driver().findAll<KXHotelOrderCell>())
            if (cell->hotelImage->image().size().width == 100) return false;
        return true;
    }));
    shot("hotel-orders.png");
    // Kept so that the retry further down can be shown to be a newly built request and not the
    // failed one sent again.
    std::string firstStamp = sent(kHotelListPath, "timestamp");
    // Page 2 fails: the rows stay, nothing is said, and the next drag at the end asks for it again.
    const size_t total = ordersInSandbox("100861");
    ASSERT_GT(total, 10u);
    server->script(kHotelListPath, sandbox::Scripted::http(500), 1);
    // This drag meets the scripted failure. Page 2 was asked for, but the rows stay at ten and
    // loadFinish stays false: a failure must not pass for the end of the orders.
    dragToNextPage();
    EXPECT_EQ(rows(), 10u);
    EXPECT_EQ(sent(kHotelListPath, "pageNo"), "2");
    EXPECT_EQ(toastText(), "");
    EXPECT_FALSE(list->loadFinish);
    driver().wait(1);
    dragToNextPage();
    EXPECT_EQ(sent(kHotelListPath, "pageNo"), "2");
    EXPECT_NE(sent(kHotelListPath, "timestamp"), firstStamp);  // a fresh envelope
    // Page 2 adds up to ten rows: 14 orders in the sandbox would give 14 rows here, 24 would give
    // 20.
    EXPECT_EQ(rows(), std::min<size_t>(total, 20));
    // A short page does not end the paging; only the empty one after the last order does.
    const size_t pages = (total + 9) / 10;
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kHotelListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return list->loadFinish; }),
              pages - 1);
    EXPECT_EQ(sent(kHotelListPath, "pageNo"), std::to_string(pages + 1));
    EXPECT_EQ(rows(), total);
}

TEST_F(HotelOrdersTest, AnEmptyOrFailedFirstPageShowsTheEmptyViewAndAFailureCanBeAskedAgain) {
    struct Case {
        sandbox::Scripted reply;
        const char* text;
    };
    // An empty but successful answer has a text of its own. The four failures, from an HTTP error
    // to a refusal by status, share another, and the server's own words for status 300 are not
    // shown.
    const Case cases[] = {
        {sandbox::Scripted::withJson({{"status", "200"}, {"data", fnd::Value::array()}}), "您暂无酒店订单"},
        {sandbox::Scripted::http(500), "酒店订单查询失败，请稍后再试"},
        {sandbox::Scripted::raw("<html>busy</html>"), "酒店订单查询失败，请稍后再试"},
        {sandbox::Scripted::reply("300", "系统繁忙"), "酒店订单查询失败，请稍后再试"},
        {sandbox::Scripted::drop(), "酒店订单查询失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        // Scripted before the page is opened, because the push itself sends the first request.
        // With one reply scripted, the touch after the loop is answered from the sandbox's real
        // orders.
        server->script(kHotelListPath, c.reply, 1);
        openList();
        EXPECT_TRUE(seen(c.text)) << c.text;
        EXPECT_FALSE(list->tableView);
        EXPECT_FALSE(hubShowing());
    }
    // The last failure: a touch asks again, and the orders come.
    ASSERT_TRUE(tapText("酒店订单查询失败，请稍后再试"));
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && loadingDone(); }));
    EXPECT_EQ(rows(), 10u);
    EXPECT_TRUE(seen("深圳香格里拉酒店华强店"));
}

TEST_F(HotelOrdersTest, AnEnterpriseAccountSeesWhoPlacedEachOrderAndOneEmployeesOrdersByName) {
    openList("200501");
    EXPECT_EQ(sent(kHotelListPath, "isEnterprise"), "1");
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView, {0, 0}), 134);
    EXPECT_TRUE(driver().findByText("下单人：王经理"));
    EXPECT_TRUE(driver().findByText("下单人：陈静"));
    // An employee's open order: the employee is named, and the account gets no action on it.
    auto detail = openRow(1, 1);
    ASSERT_TRUE(detail);
    EXPECT_EQ(sent(kHotelDetailPath, "isEnterprise"), "1");
    // The fallback "?" makes a missing buyerId fail the comparison instead of matching an empty
    // value sent.
    EXPECT_EQ(sent(kHotelDetailPath, "employeeId"), detail->hotelOrder->buyerId.value_or("?"));
    // Eight rows means the ninth, the action row, is absent.
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(0), 8);
    EXPECT_TRUE(seen(*detail->hotelOrder->buyerNick + "的订单详情"));
    // Its own open order is loaded without the employee fields and offers the cancel.
    nav->popViewController(false);
    driver().wait(0.5);
    detail = openRow(1, 0);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(sentHas(kHotelDetailPath, "employeeId"));
    EXPECT_FALSE(sentHas(kHotelDetailPath, "isEnterprise"));
    EXPECT_EQ(actionTitle(*detail), "取消订单");
    // Its own order without a name reads as the current account.
    fnd::Value own = scriptedOrder(1);
    server->script(kHotelListPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", fnd::Value::array({own})}}),
                   1);
    openList("200501");
    EXPECT_TRUE(driver().findByText("下单人：当前账号"));
    // The employee view names one employee and lists only that employee's orders.
    auto screen = std::dynamic_pointer_cast<KXHotelOrderListViewController>(
        ScreenRegistry::shared().make(screens::kHotelOrderList, fnd::Value{{"employeeId", "200512"}}));
    ASSERT_TRUE(screen);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(untilSettled([&] { return !screen->isLoading && loadingDone() && screen->orderArray; }));
    EXPECT_EQ(sent(kHotelListPath, "employeeId"), "200512");
    EXPECT_EQ(screen->orderArray->size(), 4u);
    for (const auto& o : *screen->orderArray) EXPECT_EQ(o->buyerId, "200512");
}

TEST_F(HotelOrdersTest, TheSandboxServesOnlyTheMemberAndTheAccountsEmployees) {
    struct Case {
        const char* member;
        const char* named;
        bool served;
    };
    // A member may name himself and nobody else; account 200501 may name its employee 200511 but
    // not the unrelated member 100861. The requests go out without any page, so the refusal tested
    // is the server's.
    const Case cases[] = {{"100861", "100861", true},
                          {"100861", "200511", false},
                          {"200501", "200511", true},
                          {"200501", "100861", false}};
    for (const auto& c : cases) {
        signIn(c.member);
        auto request = KXHotelOrderListRequest::create();
        request->userId = c.named;
        auto out = sendAndWait(request);
        EXPECT_EQ(!out->error, c.served) << c.member << " naming " << c.named << " "
                                         << (out->error ? out->error->domain : std::string());
        if (!c.served && out->error) {
            EXPECT_EQ(out->error->domain, "用户信息不一致");
        }
    }
}

TEST_F(HotelOrdersTest, TheDetailShowsTheOrderAndCancellingItReachesTheList) {
    openList();
    auto detail = openRow(1);
    ASSERT_TRUE(detail);
    EXPECT_EQ(sent(kHotelDetailPath, "orderId"), detail->hotelOrder->orderId.value_or("?"));
    EXPECT_EQ(sent(kHotelDetailPath, "userId"), "100861");
    EXPECT_EQ(sent(kHotelDetailPath, "businessType"), "03");
    EXPECT_TRUE(seen("订单详情"));
    EXPECT_EQ(shownValue(*detail, 0, 1), "待处理");
    EXPECT_EQ(shownValue(*detail, 0, 6), "到店付款");
    EXPECT_EQ(shownValue(*detail, 2, 2), "王芳");
    EXPECT_TRUE(seen("深圳汉庭酒店东门店"));
    EXPECT_EQ(actionTitle(*detail), "取消订单");
    // The order is paid at the hotel, so there is no pay bar although the order is open.
    EXPECT_FALSE(detail->paymentView);
    // Counted while the detail is still on top, so that the wait after the pop needs a request
    // made on the way back.
    size_t listAsked = requestCount(kHotelListPath);
    ASSERT_TRUE(tapText("取消订单"));
    EXPECT_EQ(driver().alertText(), "提示\n确定取消该酒店订单？");
    ASSERT_TRUE(driver().answerAlert("确定"));
    // handling is the page's busy flag for a cancel or delete. It has to drop before the
    // parameters and the new status are read.
    ASSERT_TRUE(untilSettled([&] { return !detail->handling && loadingDone(); }));
    // A real reason goes with the cancel, and the orderer acts on the order.
    EXPECT_EQ(sent(kHotelCancelPath, "reasonContent"), "行程有变，不需要了");
    EXPECT_EQ(sent(kHotelCancelPath, "reasonCode"), "1");
    EXPECT_EQ(sent(kHotelCancelPath, "userId"), "100861");
    EXPECT_EQ(sent(kHotelCancelPath, "orderId"), detail->orderDetail->orderId.value_or("?"));
    // The open page changes by itself: the status reads cancelled and the same button now offers
    // the delete, with no need to leave and come back.
    EXPECT_EQ(shownValue(*detail, 0, 1), "已取消");
    EXPECT_EQ(actionTitle(*detail), "删除订单");
    std::string code = detail->orderDetail->orderCode.value_or("");
    nav->popViewController(false);
    // Back on the list, it reads its orders again: the cancel is the server's word there too.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kHotelListPath) > listAsked && !list->isLoading; }));
    // The order is found by its code instead of a remembered index, since the list has been read
    // anew in between.
    for (size_t i = 0; i < rows(); ++i)
        if ((*list->orderArray)[i]->orderCode == code) {
            auto cell = std::dynamic_pointer_cast<KXHotelOrderCell>(
                list->tableView->cellForRowAtIndexPath({0, static_cast<int>(i)}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->statusLabel->text(), "已取消");
        }
    // The cancelled order is now deleted, and the member is back at the start.
    detail = openRow(8);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(tapText("删除订单"));
    EXPECT_EQ(driver().alertText(), "提示\n确定删除该订单?");
    ASSERT_TRUE(driver().answerAlert("删除"));
    ASSERT_TRUE(until([&] { return top<OrdersHome>() != nullptr && !toastText().empty(); }));
    EXPECT_EQ(toastText(), "订单删除成功");
    EXPECT_EQ(sent(kHotelDeletePath, "businessType"), "03");
}

// An unpaid order closed on the club's side while the list was on screen: its detail reads it as
// cancelled, and back on the list its row reads so too, the list having read its orders again.
TEST_F(HotelOrdersTest, BackFromTheDetailTheListReadsItsOrdersAgain) {
    openList();
    // Finds the first unpaid order, status 32. The index is kept because the same row is looked at
    // again after the list has reloaded.
    size_t row = 0;
    while (row < rows() && (*list->orderArray)[row]->status != 32) ++row;
    ASSERT_LT(row, rows());
    const std::string id = (*list->orderArray)[row]->orderId.value_or("");
    // The server's record changes while the list on screen still holds status 32, which is why
    // openRow(32) can find the row afterwards. The id check below makes sure it is the same order.
    ASSERT_TRUE(server->ledger().setStatus(sandbox::cashier::kHotel, id, sandbox::PayStatus::Closed));
    auto detail = openRow(32);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->orderDetail->orderId.value_or(""), id);
    EXPECT_EQ(shownValue(*detail, 0, 1), "已取消");
    size_t reads = requestCount(kHotelListPath);
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] {
        return top<KXHotelOrderListViewController>() && requestCount(kHotelListPath) > reads && loadingDone();
    }));
    EXPECT_EQ(sent(kHotelListPath, "pageNo"), "1");
    ASSERT_EQ(rows(), 10u);
    const auto& order = (*list->orderArray)[row];
    ASSERT_EQ(order->orderId.value_or(""), id);
    // The table is asked for its own cell this time, so the row is scrolled into view first.
    // Reading the label this way checks what is on screen and not just the order object.
    list->tableView->scrollToRowAtIndexPath({0, static_cast<int>(row)}, ui::TableViewScrollPosition::Top, false);
    driver().wait(0.5);
    auto cell =
        std::dynamic_pointer_cast<KXHotelOrderCell>(list->tableView->cellForRowAtIndexPath({0, static_cast<int>(row)}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->statusLabel->text(), "已取消");
    EXPECT_EQ(driver().checkDrawnText(*cell->statusLabel), "");
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
}

// The same from an order on the second page: back on the list, the rows in view are those the
// member left, drawn where they were, and the closed order among them reads cancelled.
TEST_F(HotelOrdersTest, BackFromAnOrderOnALaterPageTheRowsInViewStay) {
    openList();
    dragToNextPage();
    ASSERT_GT(rows(), 10u);
    // Index 10 is the first row of the second page, so an unpaid order on the first page isn't
    // taken.
    size_t row = 10;
    while (row < rows() && (*list->orderArray)[row]->status != 32) ++row;
    ASSERT_LT(row, rows());
    const auto& order = *(*list->orderArray)[row];
    // Copied out as strings before leaving the list, because coming back makes it read its orders
    // again. The code gets the label's prefix so that it compares with the text the cell draws.
    const std::string id = order.orderId.value_or("");
    const std::string code = "订单编号:" + order.orderCode.value_or("");
    list->tableView->scrollToRowAtIndexPath({0, static_cast<int>(row)}, ui::TableViewScrollPosition::Top, false);
    ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
    // The picture to compare with: the closed order on top and at least one row below it, so a
    // change in scroll position or order would show.
    const auto before = codesInView();
    ASSERT_GE(before.size(), 2u);
    ASSERT_EQ(before.front(), code);
    ASSERT_TRUE(server->ledger().setStatus(sandbox::cashier::kHotel, id, sandbox::PayStatus::Closed));
    // Opened by index: openRow(32) takes the first unpaid row of the whole list, which may be on
    // page one.
    auto detail = openRowAt(row);
    ASSERT_TRUE(detail);
    EXPECT_EQ(shownValue(*detail, 0, 1), "已取消");
    size_t reads = requestCount(kHotelListPath);
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] {
        return top<KXHotelOrderListViewController>() && requestCount(kHotelListPath) > reads && !list->isLoading &&
               loadingDone();
    }));
    // Both pages are still there after the reload; falling back to the first page alone would
    // leave ten rows and move what the member was looking at.
    EXPECT_EQ(rows(), 20u);
    EXPECT_EQ(codesInView(), before);
    bool found = false;
    for (auto& cell : driver().findAll<KXHotelOrderCell>())
        if (cell->codeLabel->text() == code) {
            found = true;
            EXPECT_EQ(cell->statusLabel->text(), "已取消");
            EXPECT_EQ(driver().checkDrawnText(*cell->statusLabel), "");
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
}

TEST_F(HotelOrdersTest, ARefusedCancelIsToldAndTheOrderStaysAsItWas) {
    answerCentrallyAsTheApp();
    openList();
    auto detail = openRow(1);
    ASSERT_TRUE(detail);
    struct Row {
        const char* name;
        sandbox::Scripted fault;
        const char* toast;
    };
    // Refusals by status 300 or 0 are told in the server's words, while transport failures get
    // fixed texts. The last row expects no toast from the page, as the app itself answers -1.
    const Row rows[] = {
        {"refused", sandbox::Scripted::reply("300", "订单当前状态不能取消"), "订单当前状态不能取消"},
        {"status 0", sandbox::Scripted::reply("0", "取消失败，请联系客服"), "取消失败，请联系客服"},
        {"HTTP 500", sandbox::Scripted::http(500), "服务器请求异常"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号在其它地方登录"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous round's toast is cleared, so an empty toastText in the last case really
        // means that nothing was said.
        ui::Hud::hideAll();
        server->script(kHotelCancelPath, row.fault, 1);
        ASSERT_TRUE(tapText("取消订单"));
        ASSERT_TRUE(driver().answerAlert("确定"));
        ASSERT_TRUE(untilSettled([&] { return !detail->handling && loadingDone(); }));
        EXPECT_EQ(toastText(), row.toast);
        EXPECT_EQ(shownValue(*detail, 0, 1), "待处理");
        // The loaded order is checked as well as the drawn value: a failed cancel must not change
        // either, and the button must still offer the cancel.
        EXPECT_EQ(detail->orderDetail->status, 1);
        EXPECT_EQ(actionTitle(*detail), "取消订单");
    }
    // The form works again; a second cancel of the same order is the sandbox's own refusal.
    ui::Hud::hideAll();
    ASSERT_TRUE(tapText("取消订单"));
    ASSERT_TRUE(driver().answerAlert("确定"));
    ASSERT_TRUE(untilSettled([&] { return !detail->handling && loadingDone(); }));
    EXPECT_EQ(shownValue(*detail, 0, 1), "已取消");
    ui::Hud::hideAll();
    // Called directly because the button has turned into the delete by now. Both the toast and the
    // unchanged status 8 show that the refusal left the cancelled order as it was.
    detail->cancelHotelOrder();
    ASSERT_TRUE(untilSettled([&] { return !detail->handling && loadingDone(); }));
    EXPECT_EQ(toastText(), "订单当前状态不能取消");
    EXPECT_EQ(detail->orderDetail->status, 8);
}

TEST_F(HotelOrdersTest, EachActionIsTitledByWhatItsTapDoes) {
    struct Case {
        const char* member;
        int status;
        int orderType;
        const char* title;  // "<none>": no action
        const char* asks;
    };
    // The account matters as well as the status: 16 offers nothing to the enterprise account here,
    // while the tests below delete an order in that status as a member. -99 stands for a status
    // the page doesn't know, and the last case is an employee's order.
    const Case cases[] = {
        {"100861", -1, 0, "删除订单", "确定删除该订单?"},
        {"100861", 0, 0, "取消订单", "确定取消该酒店订单？"},
        {"100861", 4, 0, "取消订单", "确定取消该酒店订单？"},
        {"100861", 8, 0, "删除订单", "确定删除该订单?"},
        {"100861", 32, 0, "删除订单", "确定删除该订单?"},
        {"100861", 64, 0, "删除订单", "确定删除该订单?"},
        {"100861", -99, 0, "<none>", ""},
        {"200501", -1, 0, "删除订单", "确定删除该订单?"},
        {"200501", 2, 0, "取消订单", "确定取消该酒店订单？"},
        {"200501", 16, 0, "<none>", ""},
        {"200501", 1, 1, "<none>", ""},
    };
    for (const auto& c : cases) {
        signIn(c.member);
        show(OrdersHome::create());
        fnd::Value order = scriptedOrder(c.status, c.orderType);
        // The scripted load returns the very record the page is opened with, so the title depends
        // on this case's status and not on a sandbox order.
        server->script(kHotelDetailPath, detailReply(order), 1);
        auto detail = openDetail(order);
        ASSERT_TRUE(detail->orderDetail);
        std::string what = std::string(c.member) + " status " + std::to_string(c.status);
        bool row = std::string(c.title) != "<none>";
        EXPECT_EQ(detail->tableView->numberOfRowsInSection(0), row ? 9 : 8) << what;
        if (!row) continue;
        EXPECT_EQ(actionTitle(*detail), c.title) << what;
        ASSERT_TRUE(tapText(c.title)) << what;
        // alertText joins the title and the message with a line break, so the heading is put
        // before the case's question.
        EXPECT_EQ(driver().alertText(), std::string("提示\n") + c.asks) << what;
        // Each question is declined, which is why the count after the loop must find neither a
        // cancel nor a delete request.
        ASSERT_TRUE(driver().answerAlert("取消"));
        driver().wait(0.5);
    }
    EXPECT_EQ(requestCount(kHotelCancelPath) + requestCount(kHotelDeletePath), 0u);
}

TEST_F(HotelOrdersTest, APrepaidOrderIsPaidAtTheCashierAndThePayBarLeavesOncePaid) {
    openList();
    auto detail = openRow(32);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->paymentView);
    EXPECT_TRUE(seen("支付"));
    EXPECT_TRUE(seen("￥1541.50"));
    // The pay bar takes 46 points off the table's height; once the order is paid, the table gets
    // them back.
    EXPECT_EQ(detail->tableView->frame().height(), detail->view()->bounds().height() - 46);
    shot("hotel-order-detail.png");
    detail->tableView->scrollToRowAtIndexPath({3, 0}, ui::TableViewScrollPosition::Bottom, false);
    driver().wait(0.5);
    EXPECT_TRUE(seen("华强北路10号"));
    EXPECT_TRUE(seen("客服电话"));
    shot("hotel-order-detail-end.png");
    ASSERT_TRUE(tapId("hotel-order-detail.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 4);
    EXPECT_EQ(cashier->orderID, detail->orderDetail->orderId.value_or("?"));
    EXPECT_EQ(cashier->alipayOrder->amount, "1541.50");
    EXPECT_EQ(cashier->alipayOrder->productName, "【锦葵酒店】订单编号:" + detail->orderDetail->orderCode.value_or(""));
    EXPECT_EQ(cashier->amountMoney.text(), "1541.50");
    // The order is paid; the cashier's callback has the detail read it again: nothing is left to pay.
    ASSERT_TRUE(server->ledger().setStatus(sandbox::cashier::kHotel, cashier->orderID, sandbox::PayStatus::Paid));
    cashier->payCallback(true);
    ASSERT_TRUE(untilSettled([&] { return detail->orderDetail->status == 64 && loadingDone(); }));
    EXPECT_FALSE(detail->paymentView);
    EXPECT_EQ(detail->tableView->frame().height(), detail->view()->bounds().height());
    EXPECT_EQ(shownValue(*detail, 0, 1), "已付款");
}

// The order closes on the club's side while its cashier is open: check-out says why and offers it
// no more, and back under the cashier the detail has read the order anew.
TEST_F(HotelOrdersTest, AnOrderClosedWhileItsCashierIsOpenIsRefusedAtCheckOutAndTheDetailReadsItAnew) {
    openList();
    auto detail = openRow(32);
    ASSERT_TRUE(detail && detail->paymentView);
    // With nothing in the wallet, no part of the amount can come from there, and the payment is
    // left to the method picked below.
    server->ledger().setWallet("100861", 0);
    ASSERT_TRUE(tapId("hotel-order-detail.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    // Closed after the cashier has read the order at its opening, so only check-out can learn it.
    ASSERT_TRUE(untilSettled([&] { return !cashier->readingOrder(); }));
    ASSERT_TRUE(
        server->ledger().cancel(sandbox::cashier::kHotel, cashier->orderID, "", sandbox::CloseReason::TimedOut));
    ASSERT_TRUE(driver().waitForText("支付宝支付"));
    ASSERT_TRUE(tapText("支付宝支付"));
    // Makes sure the tap really chose Alipay before check-out is pressed, so the alert that
    // follows isn't about a missing choice.
    ASSERT_EQ(cashier->selectIndex, 1);
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(driver().alertText(), "提醒\n订单已超时关闭");
    EXPECT_FALSE(cashier->checkOutButton->isEnabled());
    ASSERT_TRUE(driver().answerAlert("确定"));
    // Comparing with detail itself shows that the cashier returned to the same page, not a new
    // one. The missing pay bar tells that this page has read the closed order.
    ASSERT_TRUE(untilSettled(
        [&] { return top<KXHotelOrderDetailViewController>() == detail && loadingDone() && !detail->paymentView; }));
    EXPECT_EQ(shownValue(*detail, 0, 1), "已取消");
    EXPECT_FALSE(driver().findByText("支付"));
}

// 326.50 of the wallet went to the ￥1541.50 order at an earlier try: the list, the pay bar and the
// cashier ask for the rest.
TEST_F(HotelOrdersTest, APartPaidOrderAsksForTheRestInTheListTheDetailAndTheCashier) {
    openList();
    size_t row = 0;
    while (row < rows() && (*list->orderArray)[row]->status != 32) ++row;
    ASSERT_LT(row, rows());
    const std::string id = (*list->orderArray)[row]->orderId.value_or("");
    // The ledger counts in cents: 32650 is 326.50, and 1541.50 - 326.50 leaves 1215.00 to pay.
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kHotel, id, "100861", 32650));
    size_t reads = requestCount(kHotelListPath);
    // The list was read before the wallet payment, so it is made to read again; until then its row
    // would still ask for the full price.
    list->relaodData();
    ASSERT_TRUE(
        untilSettled([&] { return requestCount(kHotelListPath) > reads && !list->isLoading && loadingDone(); }));
    auto cell = std::dynamic_pointer_cast<KXHotelOrderCell>(
        list->cellForRowAtIndexPath(*list->tableView, {0, static_cast<int>(row)}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->priceLabel->text(), "￥1215");
    auto detail = openRow(32);
    ASSERT_TRUE(detail && detail->paymentView);
    EXPECT_EQ(detail->paymentView->priceLab->text(), "￥1215");
    EXPECT_TRUE(seen("￥1215"));
    ASSERT_TRUE(tapId("hotel-order-detail.pay"));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    // The cashier keeps both figures: amountMoney is the order's price, payMoney what is left. The
    // Alipay order must carry the rest with two decimals, whereas the list and the pay bar drop
    // the cents of a whole amount.
    EXPECT_EQ(cashier->amountMoney.text(), "1541.50");
    EXPECT_EQ(cashier->payMoney().text(), "1215.00");
    EXPECT_EQ(cashier->alipayOrder->amount, "1215.00");
}

// The pay bar reads what the cashier will take: an amount with cents shows them, a whole one
// shows yuan alone.
TEST_F(HotelOrdersTest, ThePayBarShowsTheCentsOfTheAmount) {
    struct Case {
        const char* amount;
        const char* shown;
    };
    const Case cases[] = {{"1541.50", "￥1541.50"}, {"1542.00", "￥1542"}, {"0.05", "￥0.05"}, {"999.99", "￥999.99"}};
    signIn("100861");
    for (const auto& c : cases) {
        show(OrdersHome::create());
        fnd::Value order = scriptedOrder(32);
        // Status 32 alone comes from scriptedOrder with product type 1 and pay type C; these two
        // values turn it into the prepaid order for which the pay bar is expected.
        order["productTypeCode"] = "3";
        order["payType"] = "P";
        // The same value goes into the three amounts, so the result doesn't hang on which of them
        // the page reads.
        for (const char* key : {"orderTotalAmount", "orderPayAmount", "orderCash"}) order[key] = c.amount;
        server->script(kHotelDetailPath, detailReply(order), 1);
        auto detail = openDetail(order);
        ASSERT_TRUE(detail->paymentView) << c.amount;
        EXPECT_TRUE(seen(c.shown)) << c.amount;
        EXPECT_EQ(detail->paymentView->priceLab->text(), c.shown);
    }
}

TEST_F(HotelOrdersTest, ADeleteCountsOnlyWhenTheServerSays200AndAlwaysReturnsToTheStart) {
    struct Case {
        sandbox::Scripted reply;
        const char* toast;
    };
    // The first case arrives as a proper reply and still counts as failed, because its status
    // isn't 200. The page goes back to the start in all three cases; the toast is what tells them
    // apart.
    const Case cases[] = {
        {sandbox::Scripted::withJson({{"status", "0"}}), "订单删除失败"},
        {sandbox::Scripted::http(500), "订单删除失败"},
        {sandbox::Scripted::withJson({{"status", "200"}}), "订单删除成功"},
    };
    signIn("100861");
    for (const auto& c : cases) {
        show(OrdersHome::create());
        fnd::Value order = scriptedOrder(16);
        server->script(kHotelDetailPath, detailReply(order), 1);
        auto detail = openDetail(order);
        // Scripted after the detail has loaded, on the delete path, so it answers the request that
        // follows the confirmed question.
        server->script(kHotelDeletePath, c.reply, 1);
        ASSERT_TRUE(tapText("删除订单"));
        ASSERT_TRUE(driver().answerAlert("删除"));
        ASSERT_TRUE(until([&] { return top<OrdersHome>() != nullptr && !toastText().empty(); }));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(sent(kHotelDeletePath, "orderId"), "669001");
        // A toast left standing would satisfy the next round's wait for a non-empty text before
        // its own delete was answered.
        ui::Hud::hideAll();
    }
}

TEST_F(HotelOrdersTest, TheHotelItsMapAndItsPhoneAndCustomerServiceOpenFromTheDetail) {
    signIn("100861");
    show(OrdersHome::create());
    fnd::Value order = scriptedOrder(16);
    server->script(kHotelDetailPath, detailReply(order), 1);
    auto detail = openDetail(order);
    EXPECT_EQ(shownValue(*detail, 1, 3), "01月08日-01月09日");
    // The hotel opens for tonight.
    detail->tableView->userSelectRow({1, 1});
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelDetailViewController>() != nullptr; }));
    // The order's own nights, 8 to 9 January, are not carried over: the hotel page starts from the
    // test's current day, 1 January, for one night.
    EXPECT_EQ(top<KXHotelDetailViewController>()->checkInDate, "2026-01-01");
    EXPECT_EQ(top<KXHotelDetailViewController>()->checkOutDate, "2026-01-02");
    nav->popToViewController(detail.get(), false);
    driver().wait(0.5);
    detail->tableView->userSelectRow({1, 5});
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelMapViewController>() != nullptr; }));
    EXPECT_TRUE(top<KXHotelMapViewController>()->showAroundShops);
    EXPECT_EQ(top<KXHotelMapViewController>()->annotationTitle, "深圳香格里拉酒店华强店");
    nav->popToViewController(detail.get(), false);
    driver().wait(0.5);
    // Only a number is ever dialled, whatever else the hotel's telephone text holds.
    struct Case {
        const char* telephone;
        const char* dialled;  // "": nothing offered
    };
    // Spaces are dropped while a leading plus and hyphens stay, and whatever follows the first
    // number is cut off, as with ";tel:110". The lone digit in the fourth text isn't enough to
    // count as a number.
    const Case cases[] = {{"0755-83000018", "0755-83000018"},
                          {"+86 755 8300 0018", "+8675583000018"},
                          {"0755-83000018;tel:110", "0755-83000018"},
                          {"javascript:alert(1)", ""},
                          {"暂无", ""}};
    for (const auto& c : cases) {
        // These records carry no coordinates. The last one stays loaded after the loop, and the
        // map check further down depends on that.
        fnd::Value o = scriptedOrder(16, 0, c.telephone, false);
        server->script(kHotelDetailPath, detailReply(o), 1);
        detail->loadOrderDetail();
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        // Application is shared and its list of opened addresses keeps growing, so the check is
        // for exactly one more entry than before the tap.
        size_t opened = ui::Application::shared().openedURLs().size();
        detail->tableView->userSelectRow({1, 6});
        driver().wait(0.5);
        std::string dialled = c.dialled;
        if (dialled.empty()) {
            EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty()) << c.telephone;
            continue;
        }
        EXPECT_EQ(driver().alertText(), "联系酒店客服") << c.telephone;
        ASSERT_TRUE(driver().answerAlert("拨打电话" + dialled)) << c.telephone;
        ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), "telprompt:" + dialled);
    }
    // Without coordinates the map cannot open.
    detail->tableView->userSelectRow({1, 5});
    driver().wait(0.5);
    EXPECT_EQ(alertMessage(), "酒店地理信息为空，地图暂不可用。");
    ASSERT_TRUE(driver().answerAlert("确定"));
    // The hotline (its sheet's cancel does nothing) and the QQ chat.
    size_t opened = ui::Application::shared().openedURLs().size();
    detail->didClickPhone();
    driver().wait(0.3);
    EXPECT_EQ(driver().alertText(), "锦葵坊客服竭诚为您服务");
    ASSERT_TRUE(driver().answerAlert("取消"));
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);
    detail->didClickPhone();
    driver().wait(0.3);
    // The hotline's hyphens are shown on the sheet but not dialled, unlike those of the hotel's
    // number above.
    ASSERT_TRUE(driver().answerAlert("拨打电话400-888-0000"));
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "telprompt:4008880000");
    // Registers the chat app's scheme before the tap, as if the app were installed. It is removed
    // again at the end, because Application is shared and would carry the scheme into later tests.
    ui::Application::shared().registerScheme("mqqwpa");
    detail->didClickQQ();
    EXPECT_EQ(ui::Application::shared().openedURLs().back(),
              "mqqwpa://im/chat?chat_type=wpa&uin=800012304&version=1&src_type=web");
    ui::Application::shared().unregisterScheme("mqqwpa");
}

TEST_F(HotelOrdersTest, AFailedLoadKeepsTheRowsAndDropsTheBusyState) {
    signIn("100861");
    show(OrdersHome::create());
    server->script(kHotelDetailPath, sandbox::Scripted::http(500), 1);
    // The page is opened with a record in status 1 but its load fails, so hotelOrder is set and
    // orderDetail stays null.
    auto detail = openDetail(scriptedOrder(1));
    EXPECT_FALSE(detail->orderDetail);
    EXPECT_FALSE(hubShowing());
    // The action row is still laid out, nine rows in all, but without a title to offer. The status
    // reads empty as well, although the record the page was opened with had one: the rows show the
    // loaded order.
    EXPECT_EQ(detail->tableView->numberOfRowsInSection(0), 9);
    EXPECT_EQ(actionTitle(*detail), "<none>");  // nothing is offered on an order not read
    EXPECT_EQ(shownValue(*detail, 0, 1), "");
}
