/*
 * Runs the app's order screens against the sandbox server and checks both what the member sees and
 * what was sent. A fixture signs the member in, pushes a screen and waits for its requests to
 * settle; taps, notifications and scripted replies then drive it on. Four further fixtures cover
 * the merchant orders, the hub with its badges, the billiards orders and the comment form with its
 * uploads and the share page, and the last test talks to the picture store directly. A scripted
 * reply replaces the real one for the given number of requests to its path, so it has to be in
 * place before the action that sends the request.
 */
#include <filesystem>
#include <set>

#include "HttpKit/Local/BilliardsCreateOrderRequest.h"
#include "HttpKit/Local/BilliardsOrderListRequest.h"
#include "HttpKit/Local/QiNiuTokenRequest.h"
#include "LocalTestEnv.h"
#include "kit/MainScreen.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/UIBageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/billiards/BilliardOrderViewController.h"
#include "local/billiards/BilliardsOrderCell.h"
#include "local/billiards/BilliardsOrderListView.h"
#include "local/billiards/KXBuyDrinksTableViewCell.h"
#include "local/billiards/KXBuyDrinksViewController.h"
#include "local/billiards/KXHistoryOrderViewController.h"
#include "local/billiards/KXOrderPayViewController.h"
#include "local/merchant/GetCommentViewController.h"
#include "local/merchant/PostCommentViewController.h"
#include "local/merchant/PostSendImageTableCell.h"
#include "local/order/BusinessOrderViewController.h"
#include "local/order/ConfirmOrderViewController.h"
#include "local/order/LocalOrderSupport.h"
#include "local/order/OrderCells.h"
#include "local/order/OrderGroupViewController.h"
#include "local/order/OrderListView.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TextView.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/payment/Ledger.h"

namespace localorders_test {

constexpr const char* kMember = "100864";  // the member with the sandbox's local orders
// The paths serve two purposes: they pick out the recorded requests that a test counts or reads,
// and they say which endpoint a scripted reply applies to.
constexpr const char* kListPath = "/o2o/ordercentre/vtrorder/OrderList";
constexpr const char* kCountsPath = "/o2o/ordercentre/v3/OrderCommon/MyUnPayOrder";
constexpr const char* kBilliardsPath = "/o2o/billiards/Share/GetOrderList";
constexpr const char* kDetailPath = "/o2o/billiards/Share/GetOrderByOrId";
constexpr const char* kCommentPath = "/o2o/merchant/v3/Merchants/AddComment";
constexpr const char* kUploadPath = "/o2o/upload";
constexpr const char* kSharePath = "/o2o/ordercentre/common/GetExperience";

// Builds an order the way a reply does, with numbers turned into text because the model keeps its
// figures as strings. The parse result is used unchecked, so the argument must be valid JSON.
std::shared_ptr<OrderInfo> order(const std::string& json) {
    return OrderInfo::fromDictionary(*fnd::json::parseNumbersAsText(json));
}

// Adds a known starting state and a few readers: the toast, visible text, the JSON last sent to a
// path, and the list inside a carousel page.
class LocalOrdersTest : public LocalTestEnv {
protected:
    // The network status, the photo device and the service log are shared by the whole process.
    // They are set here, after the base has set up, so that no test inherits them from the one
    // before.
    void SetUp() override {
        LocalTestEnv::SetUp();
        net::Reachability::shared().forceStatus(net::Reachability::Status::ReachableViaWiFi);
        sdk::PhotoDevice::reset();
        sdk::ServiceLog::clear();
    }
    // Withdraws the forced network status, which would otherwise stay in place for every test that
    // runs later in the same process.
    void TearDown() override {
        net::Reachability::shared().forceStatus(std::nullopt);
        LocalTestEnv::TearDown();
    }
    std::string toast() const {
        auto huds = ui::Hud::visibleHuds();
        return huds.empty() ? std::string("<none>") : huds.back()->text();
    }
    // Finding the text is not enough, since a view may exist and still be hidden or off screen.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v);
    }
    // Parses the "data" field of the latest request to the path. The result is a null value if
    // there was no request, and a discarded one if the field is not JSON, since parsing is told
    // not to throw.
    nlohmann::json dataSent(const std::string& path) {
        auto rec = server->lastRequest(path);
        if (!rec) return nlohmann::json();
        return nlohmann::json::parse(rec->field("data"), nullptr, false);
    }
    // Each carousel item holds its list as the first subview. The result is null if the page does
    // not exist yet, is still empty, or holds another kind of view, so callers can poll with it
    // while a screen is being built.
    template <class L>
    std::shared_ptr<L> page(const std::shared_ptr<ui::Carousel>& carousel, int index) {
        const auto& items = carousel->itemViews();
        if (index >= static_cast<int>(items.size()) || items[index]->subviews().empty()) return nullptr;
        return std::dynamic_pointer_cast<L>(items[index]->subviews()[0]);
    }
};

// ---- merchant order rows

TEST_F(LocalOrdersTest, OrderRowsShowTheAmountAndAReusedRowNeverKeepsTheLastOne) {
    struct Case {
        const char* amount;
        const char* coupon;
        const char* unpaid;
        const char* paid;
    };
    // The unpaid row writes two decimals, the paid row writes the amount as it arrived: 12.5
    // becomes ￥12.50 in one and ￥12.5 in the other. An amount of zero is dropped when coupons are
    // there, whether it is written "0" or "0.00". If both are zero, the amount stays, so the row
    // is not blank.
    const Case cases[] = {
        {"88", "0", "￥88.00", "￥88"},
        {"0", "30", "30 现金券", "30 现金券"},
        {"12.5", "3", "￥12.50 + 3 现金券", "￥12.5 + 3 现金券"},
        {"0.00", "30", "30 现金券", "30 现金券"},
        {"88", "0.00", "￥88.00", "￥88"},
        {"0", "0", "￥0.00", "￥0"},
    };
    auto unpaid = OrderAllCell::create();
    auto paid = PrepaidCell::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + "/" + c.coupon);
        // Both rows showed another order before.
        unpaid->bindData(order(R"({"Amount":"999.99","Coupon":"77","MerchantsName":"上一家"})"));
        paid->bindData(order(R"({"Amount":"999.99","Coupon":"77","IsComment":"1"})"));
        // This order has no merchant's name and no comment flag. Only the two figures are given,
        // so whatever else the rows show afterwards is left over from the order bound before.
        auto o = order(std::string(R"({"Amount":")") + c.amount + R"(","Coupon":")" + c.coupon + R"("})");
        unpaid->bindData(o);
        paid->bindData(o);
        EXPECT_EQ(unpaid->payMoney->text(), c.unpaid);
        EXPECT_EQ(paid->payMoney->text(), c.paid);
        // The earlier order put a name here and marked the paid row as commented. An absent field
        // must clear the label and bring the button back to its default text.
        EXPECT_EQ(unpaid->nameLabel->text(), "");
        EXPECT_EQ(paid->commentBtn->titleForState(ui::ControlStateBit::Normal).value_or(""), "去评价");
    }
}

TEST_F(LocalOrdersTest, OnlyAnUncommentedPaidOrderHandsItselfOnForAComment) {
    auto cell = PrepaidCell::create();
    int calls = 0;
    cell->setGoCommentBlock([&](const std::shared_ptr<OrderInfo>&) { ++calls; });
    cell->bindData(order(R"({"IsComment":"1","Amount":"5","Coupon":"0"})"));
    EXPECT_EQ(cell->commentBtn->titleForState(ui::ControlStateBit::Normal).value_or(""), "已评价");
    EXPECT_EQ(cell->commentBtn->layer()->borderWidth(), 0);
    // The handler is called directly and not through a tap. The order's own state must stop it,
    // even if the button could still be pressed.
    cell->commentBtnClick(*cell->commentBtn);
    EXPECT_EQ(calls, 0);
    // The same cell is bound again, this time to an uncommented order. The border returns and the
    // block set at the start is still in place.
    cell->bindData(order(R"({"IsComment":"0","Amount":"5","Coupon":"0"})"));
    EXPECT_DOUBLE_EQ(cell->commentBtn->layer()->borderWidth(), 0.8);
    cell->commentBtnClick(*cell->commentBtn);
    EXPECT_EQ(calls, 1);
}

// ---- merchant orders page and its lists

class MerchantOrdersTest : public LocalOrdersTest {
protected:
    std::shared_ptr<BusinessOrderViewController> screen;
    // Leaves the screen with both lists loaded. Tests that need a scripted first reply do not call
    // it, because by the time it returns the first replies are used up.
    void open() {
        signInHere(kMember);
        show(KXMallViewBaseController::create());
        screen = BusinessOrderViewController::create();
        nav->pushViewController(screen, true);
        ASSERT_TRUE(untilSettled([&] {
            // The lists are checked for existence first, since the carousel fills its pages during
            // the wait and the predicate runs before they are there.
            return list(0) && list(1) && !list(0)->getOrderListRequest->inFlight() &&
                   !list(1)->getOrderListRequest->inFlight() && loadingDone();
        }));
    }
    std::shared_ptr<OrderListView> list(int index) { return page<OrderListView>(screen->myCarousel, index); }
};

TEST_F(MerchantOrdersTest, BothPagesLoadAndThePaidOnePagesTwentyAtATime) {
    open();
    ASSERT_TRUE(list(0) && list(1));
    // The list on page 0 holds the 4 unpaid orders completely. Page 1 shows the first 20 of the 45
    // paid ones.
    EXPECT_EQ(list(0)->dataSource.size(), 4u);
    EXPECT_EQ(list(1)->dataSource.size(), 20u);
    EXPECT_TRUE(seen("去付款"));
    EXPECT_TRUE(seen("￥128.50 + 10 现金券")) << "the newest unpaid order";
    EXPECT_EQ(sent(kListPath, "PageSize"), "20");
    // The unpaid page of 4 has ended: slow drags at its end ask for nothing.
    auto unpaid = list(0);
    // The result is the number of requests that scrolling to the end caused. The first predicate
    // tells when a request has finished, the second when the list has no more pages, which the
    // hidden footer shows.
    EXPECT_EQ(scrollToEnd(
                  *unpaid->contentTableView, kListPath,
                  [&] { return !unpaid->getOrderListRequest->inFlight() && loadingDone(); },
                  [&] { return unpaid->loadMoreFooter->isHidden(); }),
              0u);
    ASSERT_TRUE(tapText("已付款"));
    ASSERT_TRUE(driver().waitIdle());
    auto paid = list(1);
    // Counted after the tab has changed and the screen is idle, so the requests from here on come
    // from scrolling alone.
    const size_t before = requestCount(kListPath);
    EXPECT_EQ(
        scrollToEnd(
            *paid->contentTableView, kListPath, [&] { return !paid->getOrderListRequest->inFlight() && loadingDone(); },
            [&] { return paid->loadMoreFooter->isHidden(); }),
        2u);
    const auto all = server->requestsTo(kListPath);
    std::vector<std::string> asked;
    // Reads the pages in the order they were asked for. Page 1 was loaded when the screen opened,
    // so 2 and 3 remain: 20 + 20 + 5 = 45 rows.
    for (size_t i = before; i < all.size(); ++i) asked.push_back(all[i].field("PageIndex"));
    EXPECT_EQ(asked, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(sent(kListPath, "Status"), "1");
    EXPECT_EQ(paid->dataSource.size(), 45u) << "a page of 5 ends the list";
    // Back at the top, a comment accepted elsewhere starts the paid page over; the unpaid page stays.
    for (int i = 0; i < 30 && paid->contentTableView->contentOffset().y > 0; ++i)
        driver().scroll(*paid->contentTableView, 0, -400);
    const size_t paged = requestCount(kListPath);
    fnd::NotificationCenter::defaultCenter().post(localorders::kOrderListCommentChanged);
    ASSERT_TRUE(untilSettled([&] { return !paid->getOrderListRequest->inFlight() && loadingDone(); }));
    // Exactly one more request, so only one of the two pages has reacted to the announcement.
    EXPECT_EQ(requestCount(kListPath), paged + 1);
    EXPECT_EQ(sent(kListPath, "PageIndex"), "1");
    EXPECT_EQ(paid->dataSource.size(), 20u);
    // The field names the page to ask for next and not the one on display. After a fresh first
    // page it is therefore 2.
    EXPECT_EQ(paid->currentPageIndex, 2);
}

TEST_F(MerchantOrdersTest, TheTabsSwitchPagesAndTheMemberCannotSwipe) {
    open();
    // With its recognizers off, the carousel can only be moved by the tabs. The tap below proves
    // that this way still works.
    for (const auto& g : screen->myCarousel->gestureRecognizers()) EXPECT_FALSE(g->isEnabled());
    ASSERT_TRUE(tapText("已付款"));
    driver().wait(0.3);
    EXPECT_EQ(screen->myCarousel->currentItemIndex(), 1);
    EXPECT_EQ(screen->oldSelectedIndex, 1);
    EXPECT_TRUE(seen("去评价"));
}

TEST_F(MerchantOrdersTest, ARowButtonOpensTheConfirmationOrTheCommentForm) {
    open();
    auto unpaid = list(0);
    // The row's order is kept before the tap, because the screen that opens must receive this very
    // object and not a copy of it.
    auto first = unpaid->dataSource[0];
    auto cell = std::dynamic_pointer_cast<OrderAllCell>(unpaid->contentTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*cell->payBtn));
    ASSERT_TRUE(untilSettled([&] { return top<ConfirmOrderViewController>() != nullptr; }));
    // Compares pointers. ActionType 0 on the same order is what led to the confirmation, while the
    // comment form further down is reached with 1.
    EXPECT_EQ(top<ConfirmOrderViewController>()->orderInfo, first);
    EXPECT_FALSE(top<ConfirmOrderViewController>()->pageType);
    EXPECT_EQ(first->ActionType, 0);
    nav->popViewController(false);
    driver().wait(0.3);
    auto paid = list(1);
    // From here on the name stands for an order and hides the fixture's open(). An order counts as
    // uncommented unless its flag is "1", so a missing flag is taken as uncommented too.
    std::shared_ptr<OrderInfo> open;
    for (const auto& o : paid->dataSource)
        if (o->IsComment.value_or("") != "1") {
            open = o;
            break;
        }
    ASSERT_TRUE(open);
    // The lambda is called on the spot: it marks the order as one to comment on and then hands it
    // over, so the mark is set before openOrder looks at it.
    screen->openOrder([&] {
        open->ActionType = 1;
        return open;
    }());
    ASSERT_TRUE(untilSettled([&] { return top<PostCommentViewController>() != nullptr; }));
    auto form = top<PostCommentViewController>();
    EXPECT_EQ(form->orderType, "1");
    // The fallback "?" cannot match, so an order without a number fails the test. With an empty
    // fallback, two missing values would count as equal.
    EXPECT_EQ(form->orderId, open->O2O_Order_Number.value_or("?"));
    EXPECT_EQ(form->MerId, open->MerchantId.value_or("?"));
}

TEST_F(MerchantOrdersTest, AFailedFirstPageShowsTheBlankPageAndItsReloadWorks) {
    // The reload flag separates two kinds of failure. A broken reply can be asked for again, while
    // a refusal by the server is shown without a reload button.
    struct Case {
        const char* name;
        sandbox::Scripted fault;
        bool reload;
    };
    const Case cases[] = {
        {"HTTP 500", sandbox::Scripted::http(500), true},
        {"dropped", sandbox::Scripted::drop(), true},
        {"not JSON", sandbox::Scripted::raw("<html>"), true},
        {"refused", sandbox::Scripted::withJson({{"Result", 0}, {"Remark", "系统繁忙"}}), false},
    };
    signInHere(kMember);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(KXMallViewBaseController::create());
        auto list = OrderListView::initWithFrame({0, 0, 320, 400}, 0, nullptr);
        // Limited to one request: the first load meets the fault, and the reload below is answered
        // by the sandbox itself.
        server->script(kListPath, c.fault, 1);
        nav->topViewController()->view()->addSubview(list);
        // The list is added to the screen and then loaded explicitly. The wait covers both its
        // request and the loading indicator.
        list->loadDataWithType(0);
        ASSERT_TRUE(untilSettled([&] { return !list->getOrderListRequest->inFlight() && loadingDone(); }));
        auto blank = blankPageView(*list);
        ASSERT_TRUE(blank);
        EXPECT_FALSE(blank->isHidden());
        // The button may not exist at all, so the pointer is tested before its visibility.
        EXPECT_EQ(blank->reloadButton && !blank->reloadButton->isHidden(), c.reload);
        EXPECT_FALSE(hubShowing());
        // The refused case ends here, as it has no button to press.
        if (!c.reload) continue;
        ASSERT_TRUE(driver().tap(*blank->reloadButton));
        driver().wait(0.3);
        ASSERT_TRUE(untilSettled([&] { return !list->getOrderListRequest->inFlight() && loadingDone(); }));
        EXPECT_EQ(list->dataSource.size(), 4u);
        EXPECT_TRUE(blank->isHidden());
    }
}

TEST_F(MerchantOrdersTest, AnOrderWhoseFiguresDoNotReadMakesThePageABadReply) {
    struct Case {
        const char* amount;
        // Five ways for a figure to be unusable: a negative amount, negative coupons, words in
        // place of digits, coupons that are not whole, and an amount finer than a cent. In each
        // pair the other figure is fine, so only one of them can be the cause.
        const char* coupons;
    } cases[] = {{"-45.00", "5"}, {"45.00", "-5"}, {"四十五", "5"}, {"45.00", "2.5"}, {"45.001", "0"}};
    signInHere(kMember);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.coupons);
        nlohmann::ordered_json good = {{"UserId", kMember},
                                       {"MerchantId", "1001"},
                                       {"MerchantsName", "蜀香老火锅(福田车公庙店)"},
                                       {"O2O_Order_Number", "O2O202601010001"},
                                       {"CreateOn", "2026-01-01 10:00:00"},
                                       {"Coupon", "10"},
                                       {"Amount", "128.50"},
                                       {"Status", "待支付"},
                                       {"Is_Coupon", "0"},
                                       {"IsComment", "0"}};
        // The second order is a copy with its own number and the figures of the case. The first
        // one stays readable, yet neither may appear, because one unreadable order makes the whole
        // page count as a bad reply.
        auto bad = good;
        bad["O2O_Order_Number"] = "O2O202601010002";
        bad["Amount"] = c.amount;
        bad["Coupon"] = c.coupons;
        show(KXMallViewBaseController::create());
        auto list = OrderListView::initWithFrame({0, 0, 320, 400}, 0, nullptr);
        server->script(kListPath, sandbox::Scripted::withJson({{"Result", 1}, {"Data", {{"Details", {good, bad}}}}}),
                       1);
        nav->topViewController()->view()->addSubview(list);
        list->loadDataWithType(0);
        ASSERT_TRUE(untilSettled([&] { return !list->getOrderListRequest->inFlight() && loadingDone(); }));
        EXPECT_TRUE(list->dataSource.empty());
        // Nothing of the rejected figures may be left on the screen, not even as part of a longer
        // text.
        EXPECT_FALSE(driver().findByTextContaining(c.amount));
        auto blank = blankPageView(*list);
        ASSERT_TRUE(blank);
        EXPECT_FALSE(blank->isHidden());
        // Unlike a refusal by the server, this kind of failure offers the reload, since asking
        // again may bring a readable answer.
        ASSERT_TRUE(blank->reloadButton && !blank->reloadButton->isHidden());
        // The next answer that reads is shown.
        ASSERT_TRUE(driver().tap(*blank->reloadButton));
        driver().wait(0.3);
        ASSERT_TRUE(untilSettled([&] { return !list->getOrderListRequest->inFlight() && loadingDone(); }));
        EXPECT_EQ(list->dataSource.size(), 4u);
    }
}

TEST_F(MerchantOrdersTest, WithoutANetworkNothingIsAskedAndTheReloadTriesAgain) {
    signInHere(kMember);
    show(KXMallViewBaseController::create());
    // The network must be gone before the list is built and added, so that its first load already
    // finds it missing.
    net::Reachability::shared().forceStatus(net::Reachability::Status::NotReachable);
    const size_t before = requestCount(kListPath);
    auto list = OrderListView::initWithFrame({0, 0, 320, 400}, 1, nullptr);
    nav->topViewController()->view()->addSubview(list);
    driver().wait(0.3);
    // The request is not sent and then lost; it is not made at all. The count on the server is
    // what tells the two apart.
    EXPECT_EQ(requestCount(kListPath), before);
    auto blank = blankPageView(*list);
    ASSERT_TRUE(blank && !blank->isHidden());
    EXPECT_TRUE(seen("网络异常,请检查网络状态"));
    // Bringing the network back does nothing by itself here. It is the tap on the reload button
    // that leads to the request waited for below.
    net::Reachability::shared().forceStatus(net::Reachability::Status::ReachableViaWiFi);
    ASSERT_TRUE(driver().tap(*blank->reloadButton));
    driver().wait(0.3);
    // The count alone would be satisfied as soon as the server has the request. loadingDone()
    // waits for the list to take in the answer.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > before && loadingDone(); }));
    EXPECT_EQ(list->dataSource.size(), 20u);
}

TEST_F(MerchantOrdersTest, ALaterPageEndedByTheAppIsAskedForAgain) {
    open();
    auto paid = list(1);
    // Both codes are replies that the app's shell deals with, not the list. For the list it means
    // that the page was asked for but no rows came.
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        server->script(kListPath, sandbox::Scripted::reply(status, "请重新登录"), 1);
        // Puts the list by hand into the state it has while fetching a later page, then starts
        // that request without scrolling.
        paid->isNextPage = true;
        paid->refreshNextPageData(1);
        ASSERT_TRUE(untilSettled([&] { return !paid->getOrderListRequest->inFlight(); }));
        // The index has to fall back or stay where it was. If it moved on to 3, the orders 21 to
        // 40 would be skipped for good.
        EXPECT_EQ(paid->currentPageIndex, 2) << "page 2 is asked for next";
        EXPECT_EQ(paid->dataSource.size(), 20u);
    }
}

// ---- the hub

class OrderHubTest : public LocalOrdersTest {
protected:
    std::shared_ptr<OrderGroupViewController> hub;
    // Finds the button by its tag and reads the badge among its subviews. Index 0 stands for
    // merchant orders, 1 for travel and 2 for billiards. No badge and a hidden one both give an
    // empty string.
    std::string badge(int i) {
        auto b = hub->view()->viewWithTag(OrderGroupViewController::kButtonTag + i);
        for (const auto& v : b->subviews())
            if (auto tip = std::dynamic_pointer_cast<UIBageView>(v); tip && !tip->isHidden())
                return tip->badgeValue().value_or("");
        return "";
    }
    // Waits for the answer of the counts, not merely for their request, so the badges are final
    // when it returns.
    void open() {
        signInHere(kMember);
        show(KXMallViewBaseController::create());
        hub = OrderGroupViewController::create();
        nav->pushViewController(hub, true);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kCountsPath) >= 1 && countsAnswered(); }));
    }
    // The counts' request has had its answer (the server counting it is not enough).
    bool countsAnswered() const {
        return loadingDone() && hub->getUnPayOrderRequest && !hub->getUnPayOrderRequest->inFlight();
    }
};

TEST_F(OrderHubTest, TheBadgesCountTheUnpaidOrdersAndReloadWhenTheMemberComesBack) {
    open();
    for (const char* t : {"发现订单", "旅游订单", "桌球订单"}) EXPECT_TRUE(seen(t)) << t;
    EXPECT_EQ(badge(0), "4");
    // The member has no unpaid travel order, and a count of zero shows no badge at all instead of
    // a "0".
    EXPECT_EQ(badge(1), "");
    EXPECT_EQ(badge(2), "3");
    EXPECT_EQ(dataSent(kCountsPath).value("uId", ""), kMember);
    ASSERT_TRUE(tapText("发现订单"));
    ASSERT_TRUE(untilSettled([&] { return top<BusinessOrderViewController>() != nullptr && loadingDone(); }));
    // Paid meanwhile: the server counts one unpaid order less.
    server->script(
        kCountsPath,
        sandbox::Scripted::withJson(
            {{"code", 0}, {"msg", "成功"}, {"data", {{"ShopOrder", 3}, {"TravelOrder", 0}, {"BilliardsOrder", 3}}}}),
        1);
    // Counted before going back, since returning to the hub is what triggers the new request. The
    // scripted counts are already in place at this point.
    const size_t before = requestCount(kCountsPath);
    nav->popViewController(true);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kCountsPath) > before && countsAnswered(); }));
    EXPECT_EQ(badge(0), "3");
}

TEST_F(OrderHubTest, ABilliardsPaymentReloadsTheCountsAndARefusalLeavesNoBadge) {
    open();
    // The hub is open with badges 4 and 3 when this refusal arrives. The old numbers must go,
    // because after a failed reload nobody knows whether they still hold.
    server->script(kCountsPath, sandbox::Scripted::withJson({{"code", 1}, {"msg", "系统繁忙"}}), 1);
    fnd::NotificationCenter::defaultCenter().post(localorders::kBilliardsOrderListChanged);
    // The first request came from opening the hub, the second from the announcement just posted.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kCountsPath) >= 2 && loadingDone(); }));
    EXPECT_EQ(badge(0), "");
    EXPECT_EQ(badge(2), "");
    EXPECT_FALSE(hubShowing());
}

// ---- billiards orders

class BilliardsOrdersTest : public LocalOrdersTest {
protected:
    std::shared_ptr<BilliardOrderViewController> screen;
    // Works like the merchant orders' version, but the lists here keep their request under another
    // name.
    void open() {
        signInHere(kMember);
        show(KXMallViewBaseController::create());
        screen = BilliardOrderViewController::create();
        nav->pushViewController(screen, true);
        ASSERT_TRUE(untilSettled([&] {
            return list(0) && list(1) && !list(0)->orderListRequest->inFlight() &&
                   !list(1)->orderListRequest->inFlight() && loadingDone();
        }));
    }
    std::shared_ptr<BilliardsOrderListView> list(int index) {
        return page<BilliardsOrderListView>(screen->myCarousel, index);
    }
};

TEST_F(BilliardsOrdersTest, UnpaidRowsBuyDrinksOrPayAndPaidRowsOpenTheirDetail) {
    open();
    auto unpaid = list(0);
    ASSERT_EQ(unpaid->dataSource.size(), 3u);
    EXPECT_TRUE(seen("购买酒水"));
    EXPECT_TRUE(seen("去支付"));
    // The first unpaid order belongs to a table still in use, the second to one already closed.
    // Both cells use the same button, and the state of the table decides whether it leads to the
    // drinks or to the payment.
    auto running =
        std::dynamic_pointer_cast<BilliardsOrderCell>(unpaid->contentTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->tableStatus->text(), "当前状态：使用中");
    ASSERT_TRUE(driver().tap(*running->buyButton));
    ASSERT_TRUE(untilSettled([&] { return top<KXBuyDrinksViewController>() != nullptr; }));
    // The flag is set on the pushed screen, together with the very order object that the row
    // shows.
    EXPECT_TRUE(top<KXBuyDrinksViewController>()->backRefresh);
    EXPECT_EQ(top<KXBuyDrinksViewController>()->orderInfo, unpaid->dataSource[0]);
    // Goes back without animation and waits a moment, so the next tap meets the list and not the
    // screen being removed.
    nav->popViewController(false);
    driver().wait(0.3);
    auto closed =
        std::dynamic_pointer_cast<BilliardsOrderCell>(unpaid->contentTableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(driver().tap(*closed->buyButton));
    ASSERT_TRUE(untilSettled([&] { return top<KXOrderPayViewController>() != nullptr; }));
    EXPECT_TRUE(top<KXOrderPayViewController>()->backRefresh);
    nav->popViewController(false);
    driver().wait(0.3);
    auto paid = list(1);
    ASSERT_EQ(paid->dataSource.size(), 20u);
    // Selects the row itself. A paid order opens its detail this way and not through a button.
    paid->contentTableView->userSelectRow({0, 0});
    ASSERT_TRUE(untilSettled([&] { return top<KXHistoryOrderViewController>() != nullptr && loadingDone(); }));
    auto detail = top<KXHistoryOrderViewController>();
    // The request must carry the id of the selected order. The fallback "?" keeps two missing ids
    // from passing as equal.
    EXPECT_EQ(dataSent(kDetailPath).value("orId", ""), paid->dataSource[0]->OrderId.value_or("?"));
    ASSERT_TRUE(detail->myOrderInfo);
    EXPECT_TRUE(seen("历史订单详情"));
    EXPECT_TRUE(seen("已付款"));
    EXPECT_TRUE(seen("台名："));
    // A position of 0 means that the text begins with the currency sign. The amount itself is not
    // fixed here.
    EXPECT_EQ(detail->totalText().rfind("￥", 0), 0u) << detail->totalText();
}

// A paid row names how it was paid ("会员卡支付", "在线支付") and its amount, both whole: when the
// page first shows, and after "去支付" and back reloaded both pages while the list was off screen
// (each row bound again into a cell placed before).
TEST_F(BilliardsOrdersTest, PaidRowsShowHowTheyWerePaidAndTheirAmountWhole) {
    open();
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "after a reload" : "first shown");
        if (reloaded) {
            ASSERT_TRUE(tapText("未付款"));
            ASSERT_TRUE(driver().waitIdle());
            // Taken before the payment screen opens. The condition below asks for two more
            // requests than this, one for each of the two pages.
            const size_t before = requestCount(kBilliardsPath);
            ASSERT_TRUE(tapText("去支付"));
            ASSERT_TRUE(untilSettled([&] { return top<KXOrderPayViewController>() != nullptr && loadingDone(); }));
            top<KXOrderPayViewController>()->backToRootViewController();
            // Both pages reload from the announcement while the payment screen still covers the list.
            ASSERT_TRUE(driver().waitUntil([&] {
                return nav->topViewController() == screen && requestCount(kBilliardsPath) >= before + 2 &&
                       !list(0)->orderListRequest->inFlight() && !list(1)->orderListRequest->inFlight() &&
                       loadingDone();
            }));
        }
        ASSERT_TRUE(tapText("已付款"));
        ASSERT_TRUE(driver().waitIdle());
        auto paid = list(1);
        // Collects the pay ways of the first two paid rows. The test does not depend on which row
        // has which way, it is enough that one of the known names appears.
        std::set<std::string> ways;
        for (int row = 0; row < 2; ++row) {
            auto cell =
                std::dynamic_pointer_cast<BilliardsOrderCell>(paid->contentTableView->cellForRowAtIndexPath({row, 0}));
            ASSERT_TRUE(cell);
            ways.insert(cell->orderNo->text());
            // An empty result means that the label's text is drawn in full. Otherwise the result
            // describes what is wrong with it.
            EXPECT_EQ(driver().checkDrawnText(*cell->orderNo), "") << cell->orderNo->text();
            EXPECT_EQ(driver().checkDrawnText(*cell->tablePrice), "") << cell->tablePrice->text();
            // Two labels can each be drawn whole and still lie on top of each other, so their
            // frames are compared as well.
            EXPECT_TRUE(cell->orderNo->frame().intersection(cell->tablePrice->frame()).isEmpty());
        }
        EXPECT_TRUE(ways.contains("会员卡支付") || ways.contains("在线支付")) << *ways.begin();
    }
}

// Every way a table is paid reads whole on its paid row beside the largest amount the halls bill (a
// table kept ninety hours with 99 drinks), on the narrow screen and the wider one: the amount stays on
// the pay way's line where both fit and takes the line under it where they do not.
TEST_F(BilliardsOrdersTest, EveryPayWayAndTheLargestAmountReadWholeOnAPaidRow) {
    struct Case {
        const char* way;
        const char* money;
        const char* coupons;
        const char* price;
    };
    // The price follows from the two figures: both are shown joined by a plus, and a zero on
    // either side is left out. "0" with 6930 coupons gives only the coupons, 45.00 with "0" only
    // the amount. The longest pay way comes with a smaller and with the largest amount, to cover
    // both placements.
    const Case cases[] = {
        {"会员卡支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"在线支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"钱包支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"微信支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"支付宝支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"银联支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"钱包+微信支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"钱包+支付宝支付", "3713.50", "98", "￥3713.50 + 98现金券"},
        {"钱包+支付宝支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"钱包+银联支付", "13713.50", "1980", "￥13713.50 + 1980现金券"},
        {"现金券支付", "0", "6930", "6930现金券"},
        {"钱包支付", "45.00", "0", "￥45.00"},
    };
    for (const auto& screenSize : kScreens) {
        SCOPED_TRACE(std::to_string(int(screenSize.width)) + " points wide");
        // The screen size has to change before open(), because the lists are laid out for the size
        // they are created with.
        reopenOn(screenSize);
        open();
        ASSERT_TRUE(tapText("已付款"));
        ASSERT_TRUE(driver().waitIdle());
        auto paid = list(1);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.way) + " " + c.price);
            // From the 14th at 09:12:45 to the 18th at 03:12:45 is three days and 18 hours, the
            // ninety hours that go with the largest amount.
            nlohmann::ordered_json row{{"OrderId", "B90020231"},
                                       {"MerchantId", "9002"},
                                       {"MerchantName", "乔氏台球俱乐部(体育中心店)"},
                                       {"MerchantLogo", ""},
                                       {"TableName", "8号台"},
                                       {"PayType", c.way},
                                       {"OrderAmount", c.money},
                                       {"OrderCoupon", c.coupons},
                                       {"StartTime", "2026-12-14 09:12:45"},
                                       {"EndTime", "2026-12-18 03:12:45"}};
            server->script(kBilliardsPath, sandbox::Scripted::withJson({{"code", 0}, {"msg", "成功"}, {"data", {row}}}),
                           1);
            // Calls the list's own handler for a changed order, which loads the first page again.
            // The scripted reply has one row, so the case always stands at the top.
            paid->notificationDataChanged();
            ASSERT_TRUE(untilSettled([&] { return !paid->orderListRequest->inFlight() && loadingDone(); }));
            ASSERT_EQ(paid->dataSource.size(), 1u);
            auto cell =
                std::dynamic_pointer_cast<BilliardsOrderCell>(paid->contentTableView->cellForRowAtIndexPath({0, 0}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->orderNo->text(), c.way);
            EXPECT_EQ(cell->tablePrice->text(), c.price);
            // The paid row shows the time the table was closed in the label named startTime, so it
            // is the EndTime of the order that is expected here.
            EXPECT_EQ(cell->startTime->text(), "收台时间：2026-12-18 03:12:45");
            for (const auto& label :
                 {cell->titleLabel, cell->tableNo, cell->orderNo, cell->tablePrice, cell->startTime}) {
                EXPECT_EQ(driver().checkDrawnText(*label), "") << label->text();
                // The lower edge must lie inside the cell. This matters most when the amount has
                // moved to a second line and pushes the rest down.
                EXPECT_LE(label->frame().maxY(), cell->contentView()->bounds().height()) << label->text();
            }
            EXPECT_TRUE(cell->orderNo->frame().intersection(cell->tablePrice->frame()).isEmpty());
            // The time has to start no higher than the middle of the price, which keeps it below
            // the amount in both placements.
            EXPECT_GE(cell->startTime->frame().y(), cell->tablePrice->frame().midY());
            EXPECT_TRUE(cell->tablePrice->frame().intersection(cell->arrowImage->frame()).isEmpty());
        }
    }
}

// A table paid at the cashier from the wallet says so in its detail, whole, as it says "会员卡支付"
// for the card.
TEST_F(BilliardsOrdersTest, ATablePaidAtTheCashierNamesItsPayWayInTheDetail) {
    signInHere(kMember);
    // The member's table closed three hours ago, still to pay, ordered at the cashier and paid there
    // from the wallet.
    auto unpaid = BilliardsOrderListRequest::create();
    local::prepareEnvelope(*unpaid, BilliardsOrderListRequest::url());
    // Status 0 asks for the unpaid orders, and these are read through the same model the list
    // uses.
    unpaid->UId = kMember, unpaid->Status = 0, unpaid->pageSize = 20, unpaid->pageIndex = 1;
    std::string table;
    // Picks the order by its table, as the order's id is not known beforehand.
    for (const auto& row : BilliardsOrderInfo::listFrom(local::arrayAt(replyOf(unpaid), "data")))
        if (row->BallTableId.value_or("") == "900202") table = row->OrderId.value_or("");
    ASSERT_FALSE(table.empty());
    auto order = BilliardsCreateOrderRequest::create();
    local::prepareEnvelope(*order, BilliardsCreateOrderRequest::url());
    order->uId = kMember, order->merId = "9002", order->cardNo = "8800100864", order->orId = table;
    order->isPayCoupon = 1;
    auto placed = replyOf(order);
    ASSERT_TRUE(local::envelopeSucceeded(placed)) << placed.dump();
    const std::string payId = text(placed.at("data"), "c2b_order_id");
    // The ledger is asked with the cashier and the id together. The amount due is read from there,
    // so the wallet pays exactly what the server expects.
    auto due = server->ledger().find(sandbox::cashier::kLocal, payId);
    ASSERT_TRUE(due);
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kLocal, payId, kMember, due->dueCents()));

    // The screen is opened only after the payment, so its first load already shows the order among
    // the paid ones.
    open();
    ASSERT_TRUE(tapText("已付款"));
    ASSERT_TRUE(driver().waitIdle());
    auto paid = list(1);
    ASSERT_FALSE(paid->dataSource.empty());
    // The order just paid has to be at the top, since the next step selects the first row.
    ASSERT_EQ(paid->dataSource[0]->OrderId.value_or(""), table);
    paid->contentTableView->userSelectRow({0, 0});
    ASSERT_TRUE(untilSettled([&] { return top<KXHistoryOrderViewController>() != nullptr && loadingDone(); }));
    auto detail = top<KXHistoryOrderViewController>();
    // An index path is written with the row first and then the section: this is the first row of
    // the second section.
    auto row = std::dynamic_pointer_cast<KXBuyDrinksTableViewCell>(detail->hsTableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->left->text(), "支付方式：");
    EXPECT_EQ(row->right->text(), "钱包支付");
    EXPECT_EQ(driver().checkDrawnText(*row->right), "");
    EXPECT_TRUE(seen("钱包支付"));
}

TEST_F(BilliardsOrdersTest, ThePaidPagePagesThroughAllOrders) {
    open();
    // The unpaid page of 3 has ended: slow drags at its end ask for nothing.
    auto unpaid = list(0);
    // As with the merchant orders, the result is the number of requests caused by scrolling. An
    // ended list must cause none, however often it is dragged.
    EXPECT_EQ(scrollToEnd(
                  *unpaid->contentTableView, kBilliardsPath,
                  [&] { return !unpaid->orderListRequest->inFlight() && loadingDone(); },
                  [&] { return unpaid->loadMoreFooter->isHidden(); }),
              0u);
    ASSERT_TRUE(tapText("已付款"));
    ASSERT_TRUE(driver().waitIdle());
    auto paid = list(1);
    const size_t before = requestCount(kBilliardsPath);
    EXPECT_EQ(scrollToEnd(
                  *paid->contentTableView, kBilliardsPath,
                  [&] { return !paid->orderListRequest->inFlight() && loadingDone(); },
                  [&] { return paid->loadMoreFooter->isHidden(); }),
              2u);
    const auto all = server->requestsTo(kBilliardsPath);
    std::vector<int> asked;
    // The page number is inside the JSON of the "data" field here, not a form field of its own. A
    // request that cannot be read would appear as 0 and make the comparison fail.
    for (size_t i = before; i < all.size(); ++i)
        asked.push_back(nlohmann::json::parse(all[i].field("data"), nullptr, false).value("pageIndex", 0));
    EXPECT_EQ(asked, (std::vector<int>{2, 3}));
    EXPECT_EQ(paid->dataSource.size(), 45u);
}

TEST_F(BilliardsOrdersTest, ClosingATableElsewhereReloadsTheUnpaidPageFromTheServer) {
    open();
    const size_t before = requestCount(kBilliardsPath);
    fnd::NotificationCenter::defaultCenter().post(localorders::kBilliardsCloseTable);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kBilliardsPath) > before && loadingDone(); }));
    EXPECT_EQ(requestCount(kBilliardsPath), before + 1) << "only the unpaid page";
    // The fallback of -1 differs from the expected 0, so a request without a status fails instead
    // of passing as the unpaid page.
    EXPECT_EQ(dataSent(kBilliardsPath).value("status", -1), 0);
    // Still three orders: the announcement closed nothing on the server, and the list shows what
    // the server says, not what the announcement suggests.
    EXPECT_EQ(list(0)->dataSource.size(), 3u);
}

TEST_F(BilliardsOrdersTest, TheDetailWritesItsMoneyAsTheRulesSay) {
    struct Case {
        const char* money;
        const char* coupons;
        const char* shown;
    };
    // The amount keeps the form it arrives in, so "30" gets no decimals. A part that is zero is
    // left out, also when written "0.00", and if both are zero the text is empty.
    for (const auto& c : {Case{"30", "0", "￥30"}, Case{"0", "12", "12现金券"}, Case{"30", "12", "￥30 + 12现金券"},
                          Case{"0", "0", ""}, Case{"0.00", "12", "12现金券"}}) {
        SCOPED_TRACE(std::string(c.money) + "/" + c.coupons);
        EXPECT_EQ(BilliardsOrderCell::priceText(std::string(c.money), std::string(c.coupons)), c.shown);
    }
}

// ---- the comment form, its uploads and the rate-and-share page

class CommentFormTest : public LocalOrdersTest {
protected:
    std::shared_ptr<PostCommentViewController> form;
    std::shared_ptr<OrderInfo> paidOrder;
    std::filesystem::path photoDir;

    // A paid, uncommented merchant order of the member, as the paid page lists it.
    void open(const char* type = "1") {
        // Gets its order from a real list and not from a made-up one, because the server accepts a
        // comment only for an order it knows.
        signInHere(kMember);
        show(KXMallViewBaseController::create());
        auto list = OrderListView::initWithFrame({0, 0, 320, 400}, 1, nullptr);
        nav->topViewController()->view()->addSubview(list);
        ASSERT_TRUE(untilSettled([&] { return !list->getOrderListRequest->inFlight() && loadingDone(); }));
        // Takes the first order not yet commented on. If there were none, the check after the loop
        // would stop the helper.
        for (const auto& o : list->dataSource)
            if (o->IsComment.value_or("") != "1") {
                paidOrder = o;
                break;
            }
        ASSERT_TRUE(paidOrder);
        form = PostCommentViewController::create();
        // Copies the values that the form needs. The order type is separate from them, so a test
        // can open the form for another kind of order.
        form->MerId = paidOrder->MerchantId.value_or("");
        form->MerName = paidOrder->MerchantsName.value_or("");
        form->money = paidOrder->Amount.value_or("");
        form->coupon = paidOrder->Coupon.value_or("");
        form->orderDate = paidOrder->CreateOn.value_or("");
        form->orderId = paidOrder->O2O_Order_Number.value_or("");
        form->orderType = type;
        nav->pushViewController(form, true);
        // The upload token is fetched when the form opens. Waiting for it here means that a later
        // submission with photos does not have to.
        ASSERT_TRUE(untilSettled([&] { return form->qiNiuToken.has_value(); }));
        photoDir = dir.path() / "photos";
        std::filesystem::create_directories(photoDir);
        // The two photos differ in colour, with a red of 200 for one and 40 for the other, so the
        // two files do not have the same content.
        for (const char* name : {"a.jpg", "b.jpg"})
            gfx::Image::filled({200, 150}, gfx::Color::rgb255(name[0] == 'a' ? 200 : 40, 120, 60), 1)
                .writeJPEG(photoDir / name, 0.9);
        sdk::PhotoDevice::shared().folder = photoDir;
    }
    // The field is tapped first because typed text goes to whatever has the focus.
    void type(const std::string& text) {
        ASSERT_TRUE(tapId("comment.text"));
        ASSERT_TRUE(driver().typeText(text));
    }
    // Takes the member's whole way: the add button, the sheet, the album, then the photo. Each
    // step waits for the one before, and the name must be that of a file in the photo folder.
    void addPhoto(const char* name) {
        ASSERT_TRUE(tapId("comment.photo.add"));
        ASSERT_TRUE(untilSettled([&] { return seen("从手机相册选择"); }));
        ASSERT_TRUE(tapText("从手机相册选择"));
        ASSERT_TRUE(untilSettled([&] { return sdk::PhotoDevice::shared().pickingSource().has_value(); }));
        ASSERT_TRUE(sdk::PhotoDevice::shared().choose(name));
        driver().wait(0.5);
    }
    // Runs the loop once after the tap and does not wait for any answer, so a test can look at the
    // form, or tap again, while the request is under way.
    void submit() {
        ASSERT_TRUE(tapId("comment.commit"));
        driver().runLoop();
    }
};

TEST_F(CommentFormTest, TheTextIsCheckedBeforeAnythingIsSent) {
    open();
    struct Case {
        std::string text;
        const char* toast;
    };
    // 256 characters are one more than allowed. The other text consists of blanks and a line
    // break, which count as nothing entered.
    const Case cases[] = {
        {std::string(256, 'a'), "字数超过限制,请重新输入"},
        {"  \n  ", "请输入内容"},
    };
    for (const auto& c : cases) {
        form->textCell()->textView->setText(c.text);
        // Clears the message of the case before. Without this the second case could find an old
        // toast.
        ui::Hud::hideAll();
        submit();
        EXPECT_EQ(toast(), c.toast);
    }
    EXPECT_EQ(requestCount(kCommentPath), 0u);
    // 258 characters as typed, but 255 once the blanks and the line break at the ends are gone. It
    // is accepted, so the text is trimmed before it is measured, and the trimmed text is what is
    // sent.
    form->textCell()->textView->setText("  " + std::string(255, 'b') + "\n");
    submit();
    ASSERT_TRUE(untilSettled([&] { return requestCount(kCommentPath) == 1 && loadingDone(); }));
    EXPECT_EQ(dataSent(kCommentPath).value("content", ""), std::string(255, 'b'));
    // The rating was not touched, so five stars are the form's starting value. They are sent as
    // text.
    EXPECT_EQ(dataSent(kCommentPath).value("stars", ""), "5");
}

TEST_F(CommentFormTest, PhotosAreStoredFirstUnderKeysOfTheMemberThenTheCommentCarriesThem) {
    open();
    type("菜品新鲜，服务周到。");
    addPhoto("a.jpg");
    addPhoto("b.jpg");
    ASSERT_EQ(form->curPost->tweetImages.size(), 2u);
    bool notified = false;
    // Registered before the submission, so that the announcement cannot be missed.
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        localorders::kOrderListCommentChanged, [&](const fnd::Notification&) { notified = true; });
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<GetCommentViewController>() != nullptr && loadingDone(); }));
    const auto uploads = server->requestsTo(kUploadPath);
    ASSERT_EQ(uploads.size(), 2u);
    const auto comment = server->requestsTo(kCommentPath);
    ASSERT_EQ(comment.size(), 1u);
    // The sequence numbers give the order in which the server received the requests. The later of
    // the two uploads must still lie before the comment.
    EXPECT_GT(comment[0].sequence, std::max(uploads[0].sequence, uploads[1].sequence)) << "after every upload";
    auto photos = dataSent(kCommentPath)["photos"];
    ASSERT_EQ(photos.size(), 2u);
    const std::string k0 = photos[0].value("Url", ""), k1 = photos[1].value("Url", "");
    // A key carries the member's id and the photo's position. The first entry of the comment has
    // position 0, so the photos keep the order in which they were added.
    EXPECT_EQ(k0.rfind(std::string("userComment_") + kMember + "_image0_", 0), 0u) << k0;
    EXPECT_EQ(k1.rfind(std::string("userComment_") + kMember + "_image1_", 0), 0u) << k1;
    // The endings are compared because the beginnings differ by the position anyway. Even for two
    // photos sent at the same moment the last 12 characters must not be the same.
    EXPECT_NE(k0.substr(k0.size() - 12), k1.substr(k1.size() - 12)) << "random parts";
    EXPECT_TRUE(notified);
    auto page = top<GetCommentViewController>();
    EXPECT_EQ(page->images.size(), 2u);
    EXPECT_EQ(page->starNum, 5);
    EXPECT_TRUE(seen("菜品新鲜，服务周到。"));
    EXPECT_TRUE(seen("评价&分享"));
}

TEST_F(CommentFormTest, AFailedUploadStopsTheCommentAndKeepsWhatWasTyped) {
    open();
    type("环境不错");
    addPhoto("a.jpg");
    addPhoto("b.jpg");
    // The fault is used up by one request, so of the two uploads only one fails. That alone is
    // enough to hold the comment back.
    server->script(kUploadPath, sandbox::Scripted::http(500), 1);
    submit();
    // Waits for the form to leave its busy state, since there is no new screen to wait for when a
    // submission fails.
    ASSERT_TRUE(untilSettled([&] { return !form->submitting && loadingDone(); }));
    EXPECT_EQ(toast(), "上传图片失败");
    EXPECT_EQ(requestCount(kCommentPath), 0u);
    EXPECT_EQ(form->textCell()->textView->text(), "环境不错");
    EXPECT_EQ(form->curPost->tweetImages.size(), 2u);
    EXPECT_FALSE(hubShowing());
    // Again, with new keys: both photos are stored and the comment goes.
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<GetCommentViewController>() != nullptr && loadingDone(); }));
    EXPECT_EQ(requestCount(kCommentPath), 1u);
}

TEST_F(CommentFormTest, ASecondTapWhileTheCommentIsOnItsWaySendsNothing) {
    open();
    type("很好");
    // The delay of 600 ms keeps the first comment unanswered while the second tap arrives. With an
    // immediate answer the test would prove nothing.
    server->script(kCommentPath, sandbox::Scripted::delayed(std::chrono::milliseconds(600)), 1);
    submit();
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<GetCommentViewController>() != nullptr && loadingDone(); }));
    EXPECT_EQ(requestCount(kCommentPath), 1u);
}

// Back while the photos are on their way: the indicator goes with the form, and neither the comment
// nor its outcome turns up over the screen below once the upload would have answered.
TEST_F(CommentFormTest, BackWhilePhotosUploadLeavesNothingOverTheScreenBelow) {
    open();
    type("环境不错");
    addPhoto("a.jpg");
    // The upload takes long enough for the test to leave the form before it is answered.
    server->script(kUploadPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    submit();
    // Waits only until the server has the upload. The next steps need the state in which the
    // answer is still outstanding.
    ASSERT_TRUE(until([&] { return requestCount(kUploadPath) == 1; }));
    EXPECT_TRUE(KXLoadHubView::isShowing());
    auto below = nav->viewControllers().front();
    ASSERT_TRUE(tapId("back"));
    ASSERT_TRUE(untilSettled([&] { return nav->topViewController() == below; }));
    EXPECT_FALSE(hubShowing());
    // Waits until the delayed answer has been given. Only after that do the checks below mean
    // anything, because before it nothing could have turned up in any case.
    ASSERT_TRUE(untilSettled([&] { return server->lateAnswersPending() == 0 && loadingDone(); }));
    EXPECT_FALSE(hubShowing());
    EXPECT_EQ(requestCount(kCommentPath), 0u);
    EXPECT_EQ(toast(), "<none>");
    EXPECT_EQ(nav->topViewController(), below);
}

TEST_F(CommentFormTest, ARefusedCommentKeepsTheFormAndSaysWhy) {
    open();
    type("很好");
    // The message comes from the server and is shown as it is, unlike the fixed text used when a
    // reply cannot be read.
    server->script(kCommentPath, sandbox::Scripted::withJson({{"code", 400}, {"msg", "该订单已评价"}}), 1);
    submit();
    ASSERT_TRUE(untilSettled([&] { return !form->submitting && loadingDone(); }));
    EXPECT_EQ(toast(), "该订单已评价");
    // Compares with the form opened at the start, so it must be the same screen and not a new one
    // with the same contents.
    EXPECT_EQ(top<PostCommentViewController>(), form);
    EXPECT_EQ(form->textCell()->textView->text(), "很好");
}

// Whatever goes wrong with the comment itself, the busy state ends, the text and photos stay, and
// the next submission goes out; the last one is taken.
TEST_F(CommentFormTest, EveryFaultOfTheCommentKeepsTheFormAndTheNextSubmissionGoes) {
    open();
    type("环境不错");
    addPhoto("a.jpg");
    addPhoto("b.jpg");
    struct Case {
        const char* name;
        sandbox::Scripted fault;
        const char* toast;  // nullptr: the shell handles it and hides the indicator
    };
    // The first two faults are the form's own to report. The other two are codes the shell deals
    // with, for which the form shows no message of its own.
    const Case cases[] = {
        {"500", sandbox::Scripted::http(500), "评论失败"},
        {"not JSON", sandbox::Scripted::raw("<html>维护中</html>"), "评论失败"},
        {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), nullptr},
        {"918", sandbox::Scripted::reply("918", "升级会员"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Hud::hideAll();
        // Taken anew for each case, since the recorded requests add up over the loop.
        const size_t before = requestCount(kCommentPath);
        server->script(kCommentPath, c.fault, 1);
        submit();
        // Cleared after the tap, so the last recorded call can only come from handling the reply.
        seam->calls.clear();
        ASSERT_TRUE(untilSettled([&] { return requestCount(kCommentPath) == before + 1 && !form->submitting; }));
        if (c.toast) {
            EXPECT_EQ(toast(), c.toast);
        } else {
            // The shell hides the indicator of a reply it handles; the test's shell only records it.
            EXPECT_EQ(seam->calls.back(), "dismiss");
            // Does by hand what the real shell would have done. Otherwise the indicator would stay
            // up and the wait below would not end.
            KXLoadHubView::dismiss();
        }
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(top<PostCommentViewController>(), form);
        EXPECT_EQ(form->textCell()->textView->text(), "环境不错");
        EXPECT_EQ(form->curPost->tweetImages.size(), 2u);
    }
    // No reply is scripted any more. The text and both photos have survived four failures, so this
    // submission needs no new input.
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<GetCommentViewController>() != nullptr && loadingDone(); }));
    EXPECT_EQ(dataSent(kCommentPath)["photos"].size(), 2u);
    EXPECT_TRUE(seen("环境不错"));
}

// The form's header reads what its opener hands over as figures: a negative price from a travel
// order's row or coupons that are not a whole count show as no amount, never as "￥-45.00".
TEST_F(CommentFormTest, TheHeaderShowsThePaidAmountReadAsFigures) {
    signInHere(kMember);
    struct Case {
        const char* money;
        const char* coupon;
        const char* shown;
    };
    // Each figure is judged by itself: if one cannot be used, the other is still shown. A price of
    // -45.00 with 5 coupons leaves the coupons, 12.5 with 2.5 coupons leaves ￥12.50. If neither is
    // left, a fixed text takes their place.
    const Case cases[] = {
        {"0", "0", "没有金额哦"},       {"12.5", "0", "￥12.50"},
        {"0", "30", "30现金券"},        {"45.00", "5", "￥45.00 + 5现金券"},
        {"0.00", "0.00", "没有金额哦"}, {"-45.00", "0", "没有金额哦"},
        {"-45.00", "5", "5现金券"},     {"12.5", "-5", "￥12.50"},
        {"12.5", "2.5", "￥12.50"},     {"", "", "没有金额哦"},
        {"约45元", "3", "3现金券"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.money) + "/" + c.coupon);
        // The form is shown directly, without an order from the server. Order type "2" is the
        // travel kind, whose rows can hand over such figures.
        form = PostCommentViewController::create();
        form->MerName = "世界之窗";
        form->money = c.money;
        form->coupon = c.coupon;
        form->orderDate = "2026-01-01 09:30";
        form->orderType = "2";
        show(form);
        auto amount = driver().findByTestId("comment.amount");
        ASSERT_TRUE(amount);
        EXPECT_EQ(testing::Driver::textOf(*amount).value_or(""), c.shown);
        EXPECT_EQ(driver().checkDrawnText(*amount), "");
    }
}

// A camera photo of 3024 x 4032 on a 320 x 568 screen is kept just large enough to cover twice the
// screen: 852 x 1136, about 3.9 MB in memory, not the 1704 x 2272 of a second doubling.
TEST_F(CommentFormTest, APickedPhotoIsKeptAtTwiceTheScreenSize) {
    open();
    // The expected size depends on this screen. Twice 320 by 568 is 640 by 1136. Covering it needs
    // the larger of 640 / 3024 = 0.21 and 1136 / 4032 = 0.28, and 3024 × 0.28175 gives the 852
    // points of width.
    ASSERT_EQ(MainScreen::bounds().size, (gfx::Size{320, 568}));
    gfx::Image::filled({3024, 4032}, gfx::Color::rgb255(90, 140, 200), 1).writeJPEG(photoDir / "camera.jpg", 0.8);
    addPhoto("camera.jpg");
    ASSERT_EQ(form->curPost->tweetImages.size(), 1u);
    const auto& kept = form->curPost->tweetImages[0]->image;
    EXPECT_EQ(kept.pixelWidth(), 852);
    EXPECT_EQ(kept.pixelHeight(), 1136);
    // A photo already smaller than that is never enlarged.
    addPhoto("a.jpg");
    // Counted again because the new photo is appended, so it has index 1 and the large one stays
    // in its place.
    ASSERT_EQ(form->curPost->tweetImages.size(), 2u);
    EXPECT_EQ(form->curPost->tweetImages[1]->image.pixelWidth(), 200);
    EXPECT_EQ(form->curPost->tweetImages[1]->image.pixelHeight(), 150);
}

// A JPEG above 1000 KB at quality 1.0 is encoded once more at 1,024,000 / its size, and only once.
TEST_F(CommentFormTest, APhotoAbove1000KBIsEncodedOnceMoreAtAQualityOfItsSize) {
    struct Case {
        size_t bytes;
        std::optional<double> quality;
    };
    // The limit itself needs no second encoding, one byte more does. The quality is 1,024,000
    // divided by the size: 2,048,000 bytes give 0.5 and 4,096,000 bytes give 0.25. No value means
    // that the first encoding is kept.
    const Case cases[] = {
        {512000, std::nullopt},        {1024000, std::nullopt},  // exactly 1000 KB
        {1024001, 0.9999990234384537}, {2048000, 0.5},          {4096000, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto quality = PostCommentViewController::reencodingQuality(c.bytes);
        ASSERT_EQ(quality.has_value(), c.quality.has_value());
        // Only compared when there is a value. The check before it has made sure that both sides
        // agree on that.
        if (quality) EXPECT_NEAR(*quality, *c.quality, 1e-12);
    }
    // A photo of fine detail: what the store receives is the second encoding, not the first.
    open();
    std::vector<unsigned char> rgba(852 * 1136 * 4);
    // A fixed start value and unsigned arithmetic, which wraps around by definition, produce the
    // same noise on every run. Noise compresses badly, and that is what makes the JPEG large
    // enough.
    uint32_t seed = 20261216;
    for (size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Every fourth byte is the alpha value and stays at 255, so the picture is opaque. The
        // others take the highest eight bits of the number.
        rgba[i] = i % 4 == 3 ? 255 : static_cast<unsigned char>(seed >> 24);
    }
    const gfx::Image detailed = gfx::Image::fromRGBA(rgba.data(), 852, 1136, 1);
    const std::string first = detailed.encodeJPEG(1.0).value_or("");
    // A precondition of the test and not a result: if the first encoding were below the limit,
    // there would be no second one to look for.
    ASSERT_GT(first.size(), 1024000u);
    const std::string second = detailed.encodeJPEG(1024000.0 / static_cast<double>(first.size())).value_or("");
    // The picture is put straight into the form's data, which avoids an extra encoding on the way
    // through the album. The table has to be told to show it.
    form->curPost->tweetImages.push_back(TweetImage::tweetImageWithImage(detailed));
    form->baseTableView->reloadData();
    type("照片很清楚");
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<GetCommentViewController>() != nullptr && loadingDone(); }));
    const std::string key = dataSent(kCommentPath)["photos"][0].value("Url", "");
    httplib::Client c("127.0.0.1", server->port());
    auto stored = c.Get(("/o2o/upload/" + key).c_str());
    ASSERT_TRUE(stored);
    EXPECT_LT(stored->body.size(), first.size());
    // Compared inside EXPECT_TRUE so that a failure prints the size only and not the megabyte of
    // picture data.
    EXPECT_TRUE(stored->body == second) << stored->body.size() << " bytes stored";
}

// Only a touch on a row's own content keeps the keyboard: the header, the rating's row and the rule
// close it, and the touch still reaches what it touched.
TEST_F(CommentFormTest, ATapOutsideTheRowsContentClosesTheKeyboard) {
    open();
    type("服务周到");
    auto textView = form->textCell()->textView;
    // Both points are worked out in window coordinates before the keyboard appears. This one lies
    // in the margin of the text row, beside the text view but inside the row's content.
    const gfx::Point margin = form->textCell()->contentView()->convertPointToWindow({4, 55});
    const gfx::Point caption = driver().findByText("评价")->convertPointToWindow({5, 5});
    struct Case {
        const char* name;
        std::function<void()> touch;
        bool keyboard;
    };
    // Two touches outside the rows' content, which close the keyboard, and two inside, which keep
    // it.
    const Case cases[] = {
        {"the header's amount", [&] { ASSERT_TRUE(tapId("comment.amount")); }, false},
        {"the rating's caption", [&] { driver().tapAt(caption); }, false},
        {"the text row around the text", [&] { driver().tapAt(margin); }, true},
        {"the text itself", [&] { ASSERT_TRUE(tapId("comment.text")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the keyboard back for each case, as the previous one may have closed it.
        ASSERT_TRUE(tapId("comment.text"));
        driver().wait(0.3);
        ASSERT_TRUE(textView->isFirstResponder());
        c.touch();
        driver().wait(0.5);
        EXPECT_EQ(textView->isFirstResponder(), c.keyboard);
        // Focus and keyboard are checked separately, because a text view could lose the focus
        // while the keyboard stays on the screen.
        EXPECT_EQ(ui::Keyboard::shared().isVisible(), c.keyboard);
    }
    EXPECT_EQ(textView->text(), "服务周到");
    // The touch that closed the keyboard still does its work: the photo sheet opens.
    ASSERT_TRUE(tapId("comment.text"));
    driver().wait(0.3);
    ASSERT_TRUE(tapId("comment.photo.add"));
    EXPECT_TRUE(untilSettled([&] { return seen("从手机相册选择"); }));
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(CommentFormTest, WithoutACameraTheChoiceSaysSo) {
    open();
    // The device is shared, so this setting would last beyond the test if SetUp did not reset it.
    sdk::PhotoDevice::shared().hasCamera = false;
    ASSERT_TRUE(tapId("comment.photo.add"));
    ASSERT_TRUE(untilSettled([&] { return seen("拍照"); }));
    ASSERT_TRUE(tapText("拍照"));
    driver().wait(0.3);
    EXPECT_EQ(toast(), "您的设备没有摄像头，请从手机相册选择");
    // The message is not enough: no picker may have been opened for a camera that is not there.
    EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource().has_value());
}

TEST_F(CommentFormTest, SixPhotosAreTheMost) {
    open();
    // Fills the form's data directly, which is quicker than choosing six times. The pictures are
    // tiny because only their number matters.
    for (int i = 0; i < 6; ++i)
        form->curPost->tweetImages.push_back(
            TweetImage::tweetImageWithImage(gfx::Image::filled({20, 20}, gfx::Color::white(), 1)));
    form->baseTableView->reloadData();
    driver().wait(0.3);
    // The add button is still there with six photos. The limit is enforced when it is tapped,
    // before the sheet with the choices opens.
    ASSERT_TRUE(tapId("comment.photo.add"));
    driver().wait(0.3);
    EXPECT_EQ(alertMessage(), "最多只可选择6张照片");
    EXPECT_FALSE(seen("从手机相册选择"));
}

TEST_F(CommentFormTest, TheRatePageGoesBackToTheMerchantOrdersAndShares) {
    signInHere(kMember);
    show(KXMallViewBaseController::create());
    auto orders = BusinessOrderViewController::create();
    nav->pushViewController(orders, false);
    // The orders screen loads both of its pages, so two requests have to be through before the
    // next screens go on top.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) >= 2 && loadingDone(); }));
    auto page = GetCommentViewController::create();
    page->MerId = "1001";
    page->MerName = "蜀香老火锅(福田车公庙店)";
    page->money = "12.5";
    page->coupon = "3";
    page->orderType = "1";
    page->starNum = 4;
    page->commentText = "好吃";
    // An empty comment form is pushed underneath, so the stack looks as it does after a real
    // comment. Going back must then skip this form.
    nav->pushViewController(PostCommentViewController::create(), false);
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_TRUE(seen("￥12.5 + 3现金券"));
    ASSERT_TRUE(tapId("share.weibo"));
    // The server counting the request is not its answer: wait for what the answer shows.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kSharePath) == 1 && toast() != "<none>" && loadingDone(); }));
    EXPECT_EQ(toast(), "分享成功");
    // The price sent for sharing is the number of coupons, 3, and not the 12.5 paid.
    EXPECT_EQ(dataSent(kSharePath).value("price", ""), "3");
    bool posted = false;
    // Looks for an entry that begins with the service and the sentence and that also contains a
    // link. Other entries of the log are ignored.
    for (const auto& line : sdk::ServiceLog::entries())
        if (line.rfind("share.post sina 我在蜀香老火锅(福田车公庙店)消费", 0) == 0 &&
            line.find("http") != std::string::npos)
            posted = true;
    EXPECT_TRUE(posted);
    page->backToRootViewController();
    driver().wait(0.6);
    // The orders screen is not the bottom of the stack, the mall screen lies below it. The way
    // back ends at the orders all the same.
    EXPECT_EQ(nav->topViewController(), orders);
}

TEST_F(CommentFormTest, AmountsOfTheRatePageAreShownAsTheyArrive) {
    struct Case {
        const char* money;
        const char* coupon;
        const char* shown;
    };
    // This page does not add decimals: 12.5 stays ￥12.5, where the form's header writes ￥12.50.
    // Zero is recognised by its value, so "0.00" counts as no amount as well.
    for (const auto& c : {Case{"0", "0", "没有金额哦"}, Case{"12.5", "0", "￥12.5"}, Case{"0", "30", "30现金券"},
                          Case{"15", "30", "￥15 + 30现金券"}, Case{"0.00", "0", "没有金额哦"}})
        EXPECT_EQ(GetCommentViewController::amountText(c.money, c.coupon), c.shown) << c.money << "/" << c.coupon;
}

// The rate page reads the amounts as the form's header does, so a travel row's negative price never
// shows as "￥-45.00"; an amount it accepts keeps the text it arrived as.
TEST_F(CommentFormTest, TheRatePageShowsOnlyAmountsThatReadAsFigures) {
    signInHere(kMember);
    struct Case {
        const char* money;
        const char* coupon;
        const char* shown;
    };
    // The same figures are refused as in the header and again one by one. What differs is the
    // accepted amount: 12.5 keeps its single decimal.
    const Case cases[] = {
        {"-45.00", "0", "没有金额哦"}, {"-45.00", "5", "5现金券"}, {"12.5", "-5", "￥12.5"},
        {"12.5", "2.5", "￥12.5"},     {"约45元", "3", "3现金券"}, {"45.00", "5", "￥45.00 + 5现金券"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.money) + "/" + c.coupon);
        auto page = GetCommentViewController::create();
        page->MerName = "世界之窗";
        page->money = c.money;
        page->coupon = c.coupon;
        page->orderDate = "2026-01-01 09:30";
        page->orderType = "2";
        page->starNum = 4;
        page->commentText = "好玩";
        // A new page replaces the one shown before, so the amount found next belongs to this case.
        show(page);
        auto amount = driver().findByTestId("comment.amount");
        ASSERT_TRUE(amount);
        EXPECT_EQ(testing::Driver::textOf(*amount).value_or(""), c.shown);
        EXPECT_EQ(driver().checkDrawnText(*amount), "");
    }
}

TEST_F(CommentFormTest, ABilliardsCommentRefreshesTheBilliardsList) {
    open("1");
    // The form was opened for a merchant order, since open() takes its order from that list. The
    // type is changed afterwards, and it decides which lists hear of the comment.
    form->orderType = "3";
    bool billiards = false, travel = false;
    auto a = fnd::NotificationCenter::defaultCenter().addObserver(localorders::kBilliardsOrderListChanged,
                                                                  [&](const fnd::Notification&) { billiards = true; });
    auto b = fnd::NotificationCenter::defaultCenter().addObserver(localorders::kTravelOrderListCommentChanged,
                                                                  [&](const fnd::Notification&) { travel = true; });
    // The sandbox knows no billiards order by this number: the answer is scripted.
    server->script(kCommentPath, sandbox::Scripted::withJson({{"code", 0}, {"msg", "成功"}, {"data", {{"com_id", 1}}}}),
                   1);
    type("球台干净");
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<GetCommentViewController>() != nullptr && loadingDone(); }));
    // Type 3 sends both announcements, so the travel orders are told to refresh along with the
    // billiards orders.
    EXPECT_TRUE(billiards);
    EXPECT_TRUE(travel);
}

// ---- the object store's stand-in

TEST_F(LocalOrdersTest, TheStoreTakesOnlyWholePicturesUnderTheMembersKeysWithALiveToken) {
    signInHere(kMember);
    auto ask = QiNiuTokenRequest::create();
    local::prepareMerchantQuery(*ask, QiNiuTokenRequest::kPath);
    const std::string token = text(replyOf(ask), "Data");
    ASSERT_NE(token, "<none>");
    const std::string jpeg = gfx::Image::filled({40, 30}, gfx::Color::rgb255(200, 40, 40), 1).encodeJPEG(0.9).value();
    const std::string png = gfx::Image::filled({40, 30}, gfx::Color::rgb255(40, 40, 200), 1).encodePNG().value();
    httplib::Client c("127.0.0.1", server->port());
    // The part is declared as image/jpeg for all uploads, even for the PNG. A status of 0 stands
    // for no answer at all and matches none of the expected ones.
    auto store = [&](const std::string& t, const std::string& key, const std::string& bytes) {
        httplib::MultipartFormDataItems items = {
            {"token", t, "", ""}, {"key", key, "", ""}, {"file", bytes, key, "image/jpeg"}};
        auto r = c.Post("/o2o/upload", items);
        return r ? r->status : 0;
    };
    // The valid beginning of a key for this member. Each case adds its own ending, so the cases do
    // not collide unless they mean to.
    const std::string mine = std::string("userComment_") + kMember + "_image0_20261215093015_";
    struct Case {
        const char* name;
        std::string token, key, bytes;
        int status;
    };
    // The order matters for the first two: the second is refused only because the first has stored
    // a picture under that key. The last one is 5 MB of plain letters, or 5,242,880 bytes. It gets
    // 413 and not the 400 for something that is no picture, so the size is judged first.
    const Case cases[] = {
        {"a JPEG", token, mine + "a1", jpeg, 200},
        {"the same key again", token, mine + "a1", jpeg, 614},
        {"a PNG", token, mine + "b2", png, 200},
        {"no such token", "vtr-upload:0000", mine + "c3", jpeg, 401},
        {"another member's key", token, "userComment_100861_image0_20261215093015_d4", jpeg, 403},
        {"a path in the key", token, mine + "../x", jpeg, 400},
        {"not a picture", token, mine + "e5", "hello", 400},
        {"a JPEG cut short", token, mine + "f6", jpeg.substr(0, jpeg.size() / 2), 400},
        {"too large", token, mine + "g7", std::string(5u << 20, 'x'), 413},
    };
    for (const auto& k : cases) EXPECT_EQ(store(k.token, k.key, k.bytes), k.status) << k.name;
    auto served = c.Get(("/o2o/upload/" + mine + "a1").c_str());
    ASSERT_TRUE(served);
    // The bytes must come back unchanged. The refused second upload under the same key has not
    // replaced them.
    EXPECT_EQ(served->body, jpeg);
    // An hour later the token is gone.
    clock->set(clock->now() + 3601);
    // A new key and a good picture, so the age of the token, 3601 seconds, is the only thing left
    // to refuse.
    EXPECT_EQ(store(token, mine + "h8", jpeg), 401);
}

}  // namespace localorders_test
