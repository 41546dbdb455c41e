// The group-buy notice (into the partner's site or the flower shop) and the group-buy orders.
#include "HttpKit/Shops/KXGetGroupOrderListReq.h"
#include "ShopsTestEnv.h"
#include "core/Constants.h"
#include "kit/AppShell.h"
#include "kit/KXActiveWebViewController.h"
#include "kit/PlaceholderScreen.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/KXNullView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "shops/KXGroupProtocolViewController.h"
#include "shops/KXMeituanOrderListCell.h"
#include "shops/KXMeituanOrderListViewController.h"

namespace {

// The flower shop's home as its own feature registers it.
class FlowerHome : public PlaceholderScreen {
public:
    FlowerHome() : PlaceholderScreen("鲜花首页") {}
};

// Counts the requests to sign in instead of showing a login page, so a test decides by itself when
// the member signs in. Dismissals of the loading view are passed on to the fixture's recorder,
// which would otherwise miss them while this shell is installed.
struct SignInShell : AppShell {
    int signIns = 0;
    std::shared_ptr<RecordingSeam> seam;  // what the app asked of its shell, as the fixture records it
    void loadLoginView() override { ++signIns; }
    void dismissLoadHub() override { seam->dismissLoadHub(); }
};

}  // namespace

class GroupBuyTest : public ShopsTestEnv {
protected:
    std::shared_ptr<SignInShell> shell = std::make_shared<SignInShell>();

    void SetUp() override {
        ShopsTestEnv::SetUp();
        // Taken over after the base set-up has run, so that the shell gets the recorder the
        // fixture uses for this test.
        shell->seam = seam;
        AppShell::setShared(shell);
        // The flower notice reaches the shop's home by this registered name, so the tests need no
        // part of the flower feature itself.
        ScreenRegistry::shared().add("KXFlowerMainViewController",
                                     [](const fnd::Value&) { return std::make_shared<FlowerHome>(); });
    }
    void TearDown() override {
        // The shared shell is cleared before the base tears down, so that later tests do not reach
        // this one through it.
        AppShell::setShared(nullptr);
        ShopsTestEnv::TearDown();
    }
    void signInNow() {
        // The member is stored before the notification goes out, so a page that reacts to it
        // already finds someone signed in.
        signIn("100861");
        fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    }
    std::shared_ptr<KXGroupProtocolViewController> openNotice(int64_t type) {
        // A fresh root page for each notice; the notice is then pushed on top of it, which lets a
        // test tell whether it is still the top page.
        show(ui::ViewController::create());
        auto notice = KXGroupProtocolViewController::create();
        notice->setType(type);
        nav->pushViewController(notice, false);
        // Every type asks for its notice once; only 3 and 6 name a key.
        EXPECT_TRUE(untilSettled([&] { return requestCount(kCopywritingPath) > 0; }));
        driver().wait(0.3);
        return notice;
    }
    std::string buttonTitle(const KXGroupProtocolViewController& notice) {
        // A button without a title reads as empty text, so the comparison fails with a message
        // instead of the access failing.
        return notice.doneBtn->titleForState(ui::ControlStateBit::Normal).value_or("");
    }
};

TEST_F(GroupBuyTest, FlowerNoticeNeedsNoSignIn) {
    auto notice = openNotice(3);
    EXPECT_EQ(notice->title(), "温馨提示");
    EXPECT_EQ(sent(kCopywritingPath, "copywriting_key"), "flower_tips");
    ASSERT_TRUE(until([&] { return !notice->contentView->text().empty(); }));
    EXPECT_EQ(notice->contentView->text(), "鲜花由合作花店配送，下单后请保持电话畅通，以便配送人员联系您。");
    EXPECT_EQ(buttonTitle(*notice), "同意");
    shot("group-buy.png");
    ASSERT_TRUE(tapText("同意"));
    driver().wait(0.6);
    EXPECT_TRUE(top<FlowerHome>());
    // The shop opened without a member stored and without a call to the login page.
    EXPECT_EQ(shell->signIns, 0);
}

TEST_F(GroupBuyTest, PartnerNoticeSignsInFirstAndFollowsTheSignIn) {
    auto notice = openNotice(6);
    EXPECT_EQ(sent(kCopywritingPath, "copywriting_key"), "meituan_tips");
    EXPECT_EQ(buttonTitle(*notice), "登录");
    ASSERT_TRUE(tapText("登录"));
    EXPECT_EQ(shell->signIns, 1);
    // Asking for the sign-in leaves the notice in place, since it has to follow the result.
    EXPECT_EQ(nav->topViewController(), notice);
    // Signed in over the page: it reads "同意" at once and opens the partner's site.
    signInNow();
    EXPECT_EQ(buttonTitle(*notice), "同意");
    ASSERT_TRUE(tapText("同意"));
    driver().wait(0.6);
    auto web = top<KXActiveWebViewController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->title(), "团购");
    // The sandbox plays the partner: both of its hosts are the sandbox's.
    const std::string port = std::to_string(server->port());
    EXPECT_EQ(web->linkUrl, "http://127.0.0.1:" + port +
                                "/url/visit/?a=1&key=7f3c9a1e5b2d48c6a0e4f8b1d3c5a7e9"
                                "&sid=100861&url=http%3A%2F%2F127.0.0.1%3A" +
                                port + "%2Fgroupbuy");
    // Still the one call from before: agreeing once signed in does not ask again.
    EXPECT_EQ(shell->signIns, 1);
}

// The partner's page that never answers: the loading mark shows for the page's own time limit of
// fifteen seconds, not the request layer's two minutes, and then the failure with its button.
TEST_F(GroupBuyTest, APartnerPageThatNeverAnswersGivesUpAfterFifteenSeconds) {
    // The answer is held back for 30 seconds, twice the page's limit, so the failure seen below
    // must come from the limit and not from a reply.
    server->script("/url/visit/", sandbox::Scripted::delayed(std::chrono::seconds(30)), 1);
    openNotice(6);
    signInNow();
    ASSERT_TRUE(tapText("同意"));
    // The limit is measured from here, because the waits in between also use up time.
    const double tapped = clock->now();
    ASSERT_TRUE(until([&] { return top<KXActiveWebViewController>() != nullptr; }));
    auto web = top<KXActiveWebViewController>();
    ASSERT_TRUE(web->webView->isLoading());
    ASSERT_TRUE(until([&] { return requestCount("/url/visit/") == 1; }));
    // Waits for what is left until 14.5 seconds after the tap: if 0.6 have gone by, it waits 13.9.
    // The further second below then lands at 15.5, so the two checks enclose the limit of 15.
    driver().wait(tapped + 14.5 - clock->now());
    EXPECT_TRUE(KXLoadHubView::isShowing()) << "the loading mark went before the time limit";
    EXPECT_FALSE(web->webView->isShowingFailure()) << "the page gave up before its time";
    driver().wait(1);
    EXPECT_TRUE(web->webView->isShowingFailure()) << "still loading after fifteen seconds";
    ASSERT_TRUE(driver().waitForText("网页加载失败"));
    EXPECT_TRUE(untilSettled([&] { return loadingDone(); }));
    for (const char* text : {"网页加载失败", "重新加载"}) EXPECT_EQ(driver().drawnTextFault(text), "") << text;
}

// The partner's site out of reach: the page says so, with no busy indicator left, and loads again
// on a tap.
TEST_F(GroupBuyTest, APartnerSiteOutOfReachSaysSoAndLoadsAgainOnATap) {
    const std::string host = server->baseUrl().substr(std::string("http://").size());
    // The settings are loaded as a whole, so the current values are copied, one is changed and all
    // are loaded again with the same sandbox root.
    auto values = fnd::Settings::shared().values();
    values["groupBuyAffiliateHost"] = host;
    fnd::Settings::shared().loadValue(values, fnd::Settings::shared().sandboxRoot());
    // Two drops serve the first load and the first retry; the second retry gets the page scripted
    // later.
    server->script("/url/visit/", sandbox::Scripted::drop(), 2);
    auto notice = openNotice(6);
    signInNow();
    ASSERT_TRUE(tapText("同意"));
    ASSERT_TRUE(untilSettled([&] { return top<KXActiveWebViewController>() != nullptr; }));
    auto web = top<KXActiveWebViewController>();
    // rfind with position 0 can match only at the start, so a result of 0 means that the link
    // begins with this text.
    EXPECT_EQ(web->linkUrl.value_or("").rfind("http://" + host + "/url/visit/?a=1&key=", 0), 0u);
    ASSERT_TRUE(driver().waitForText("网页加载失败"));
    EXPECT_TRUE(untilSettled([&] { return loadingDone(); }));
    for (const char* text : {"网页加载失败", "重新加载"}) EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    shot("group-buy-failed.png");
    // Still out of reach: said again.
    ASSERT_TRUE(tapText("重新加载"));
    // The failure text was on the screen before the tap as well, so the request count of 2 is what
    // shows that the page really tried again.
    ASSERT_TRUE(untilSettled([&] { return requestCount("/url/visit/") == 2 && loadingDone(); }));
    EXPECT_TRUE(driver().waitForText("网页加载失败"));
    // Back: the partner's page shows and the notice is gone.
    server->script(
        "/url/visit/",
        sandbox::Scripted::raw("<html><body><p>吃喝玩乐 尽在团购</p></body></html>", "text/html; charset=UTF-8"), 1);
    ASSERT_TRUE(tapText("重新加载"));
    ASSERT_TRUE(untilSettled([&] { return requestCount("/url/visit/") == 3 && loadingDone(); }));
    EXPECT_TRUE(driver().waitForTextGone("网页加载失败"));
    EXPECT_FALSE(driver().findByText("重新加载"));
    EXPECT_NE(web->webView->html().find("吃喝玩乐 尽在团购"), std::string::npos);
    // The fallback "?" keeps an absent link from matching an empty current address.
    EXPECT_EQ(web->webView->currentURL(), web->linkUrl.value_or("?"));
}

TEST_F(GroupBuyTest, AnUnknownTypeAsksForTheNoticeWithNoKeyAndItsButtonDoesNothing) {
    signIn("100861");
    auto notice = openNotice(5);
    EXPECT_EQ(requestCount(kCopywritingPath), 1u);
    EXPECT_FALSE(sentHas(kCopywritingPath, "copywriting_key"));
    // The text is empty before the answer too, so the request must have finished before an empty
    // notice means anything.
    ASSERT_TRUE(until([&] { return !notice->getProtocolReq->inFlight(); }));
    EXPECT_EQ(notice->contentView->text(), "");
    EXPECT_EQ(buttonTitle(*notice), "同意");
    ASSERT_TRUE(tapText("同意"));
    // Gives a page that should not open the time to do so before the top page is checked.
    driver().wait(0.5);
    EXPECT_EQ(nav->topViewController(), notice);
}

class GroupOrdersTest : public GroupBuyTest {
protected:
    std::shared_ptr<KXMeituanOrderListViewController> orders;
    // Each call starts from a new root and a new list, so a test may call it several times to see
    // a first page load again. A failed assertion in here ends this helper but not the test that
    // called it.
    void openOrders() {
        show(ui::ViewController::create());
        orders = KXMeituanOrderListViewController::create();
        orders->setTitle("团购订单");
        nav->pushViewController(orders, false);
        driver().wait(0.5);
        ASSERT_TRUE(untilSettled([&] { return !orders->isLoading && idle(); }));
    }
};

TEST_F(GroupOrdersTest, SignedOutItAsksForSignInAndSendsNothing) {
    openOrders();
    EXPECT_EQ(requestCount(kGroupOrdersPath), 0u);
    ASSERT_TRUE(orders->nullView);
    EXPECT_TRUE(shows("登录后可查看您的团购订单，点击登录"));
    ASSERT_TRUE(driver().tap(*orders->nullView));
    EXPECT_EQ(shell->signIns, 1);
    // The notification alone makes the open list load; the test neither reopens the page nor taps
    // again.
    signInNow();
    ASSERT_TRUE(untilSettled([&] { return orders->orderArray.size() == 10 && idle(); }));
    EXPECT_EQ(sent(kGroupOrdersPath, "buyerId"), "100861");
    EXPECT_FALSE(orders->nullView);
}

TEST_F(GroupOrdersTest, OrdersPageByTenWithTheirCoupons) {
    signIn("100861");
    openOrders();
    ASSERT_EQ(orders->orderArray.size(), 10u);
    EXPECT_EQ(sent(kGroupOrdersPath, "pageNo"), "1");
    EXPECT_EQ(sent(kGroupOrdersPath, "pageSize"), "10");
    EXPECT_TRUE(shows("订单编号2026000861000"));
    EXPECT_TRUE(shows("订单总额:¥158.00元"));
    EXPECT_TRUE(shows("蜀香居老火锅双人套餐，含锅底、肥牛、毛肚、虾滑及饮料两份"));
    EXPECT_TRUE(shows("赠送现金券数:16(待赠送)"));
    EXPECT_TRUE(shows("赠送现金券数:8"));
    EXPECT_TRUE(shows("x2"));
    EXPECT_TRUE(shows("已付款"));
    EXPECT_TRUE(shows("客服电话"));
    // Every order the sandbox holds, ten a page; a short page does not end the paging, the empty
    // one after the last order does.
    size_t total = 0;
    // Counts the member's orders with requests of its own, apart from the list under test, and
    // stops at the first empty or unreadable page. The bound of 99 pages keeps the loop finite.
    for (int64_t page = 1; page < 100; ++page) {
        auto request = KXGetGroupOrderListReq::create();
        request->page = page;
        request->buyerId = "100861";
        auto reply = sendAndWait(request)->result.as<KXGetGroupOrderListResq>();
        if (!reply || !reply->orderList || reply->orderList->empty()) break;
        total += reply->orderList->size();
    }
    ASSERT_GT(total, 10u);
    // Rounds up to whole pages: 20 orders give 29 / 10 = 2 and 21 give 30 / 10 = 3.
    const size_t pages = (total + 9) / 10;
    // Opening the page has already asked for page 1, and one empty page follows the last full or
    // short one. Scrolling therefore asks for pages 2 to pages + 1, which is as many requests as
    // there are pages.
    EXPECT_EQ(scrollToEnd(
                  *orders->tableView, kGroupOrdersPath, [&] { return !orders->isLoading && idle(); },
                  [&] { return orders->loadFinish; }),
              pages);
    EXPECT_EQ(orders->orderArray.size(), total);
    EXPECT_EQ(sent(kGroupOrdersPath, "pageNo"), std::to_string(pages + 1));
    // An order whose coupons are none shows the plain count, pending or not.
    auto none = orders->orderArray[6];
    EXPECT_EQ(none->points, 0);
    EXPECT_FALSE(none->whetherTebi);
    // The row is brought into view before its cell is asked for, as the list stands at its end
    // after the paging.
    orders->tableView->scrollToRowAtIndexPath({6, 0}, ui::TableViewScrollPosition::Top, false);
    driver().wait(0.3);
    auto cell = std::dynamic_pointer_cast<KXMeituanOrderListCell>(orders->tableView->cellForRowAtIndexPath({6, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->pointLab->text(), "赠送现金券数:0");
    // The plain count must leave no attributed text on the label, so a cell that showed a pending
    // order earlier cannot keep that order's mark.
    EXPECT_FALSE(cell->pointLab->attributedText());
    EXPECT_TRUE(shows("赠送现金券数:0"));
    // A pending order's count carries its mark, in its own colour.
    orders->tableView->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
    driver().wait(0.3);
    auto first = std::dynamic_pointer_cast<KXMeituanOrderListCell>(orders->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // Asserted first because the next line reads through the optional.
    ASSERT_TRUE(first->pointLab->attributedText());
    EXPECT_EQ(first->pointLab->attributedText()->text, "赠送现金券数:16(待赠送)");
    EXPECT_TRUE(shows("赠送现金券数:16(待赠送)"));
}

TEST_F(GroupOrdersTest, FailedOrEmptyFirstPageSaysWhich) {
    // An HTTP error and a refusal in the reply's own status give the same failure text; a good
    // answer with an empty array is told apart as having no orders.
    struct Case {
        sandbox::Scripted script;
        const char* text;
    } cases[] = {{sandbox::Scripted::http(500), "团购订单查询失败，请稍后再试"},
                 {sandbox::Scripted::reply("300", "系统繁忙"), "团购订单查询失败，请稍后再试"},
                 {sandbox::Scripted::withJson({{"status", "200"}, {"data", nlohmann::ordered_json::array()}}),
                  "您暂无团购订单"}};
    signIn("100861");
    for (auto& c : cases) {
        // Scripted before the page opens, because opening it sends the first request, and used up
        // by that one request.
        server->script(kGroupOrdersPath, c.script, 1);
        openOrders();
        EXPECT_TRUE(shows(c.text)) << c.text;
        EXPECT_FALSE(orders->tableView);
        EXPECT_FALSE(hubShowing());
    }
}

TEST_F(GroupOrdersTest, EachHotlineDialsTheNumberItShows) {
    signIn("100861");
    openOrders();
    struct Case {
        std::function<void()> open;
        const char* title;
        const char* button;
        const char* url;
    } cases[] = {
        {[&] { tapId("group-orders-phone"); }, "如有疑问请拨打美团客服电话", "拨打电话4006605335",
         "telprompt://4006605335"},
        {[&] { tapText("客服电话"); }, "锦葵坊客服竭诚为您服务", "拨打电话4008880000", "telprompt://4008880000"},
    };
    for (const auto& c : cases) {
        c.open();
        driver().wait(0.3);
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty()) << c.title;
        // The newest sheet is the last in the list.
        EXPECT_EQ(sheets.back()->title, c.title);
        ASSERT_TRUE(tapText(c.button)) << c.button;
        driver().wait(0.3);
        // The address must hold the same digits as the button, so the number dialled is the one
        // the user has read.
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), c.url);
    }
}

TEST_F(GroupOrdersTest, APageHandledByTheAppIsAskedForAgain) {
    signIn("100861");
    openOrders();
    server->script(kGroupOrdersPath, sandbox::Scripted::reply("918", "您还不是正式会员"), 1);
    // Page 1 is already counted, so in the full request list the entry at index before is the
    // first request made after this point.
    size_t before = requestCount(kGroupOrdersPath);
    // Drags up to 40 times and stops as soon as a load begins or a request has gone out, so that
    // the refused page is not followed by further drags.
    for (int i = 0; i < 40 && !orders->isLoading && requestCount(kGroupOrdersPath) == before; ++i)
        driver().scroll(*orders->tableView, 0, 400);
    ASSERT_TRUE(centrallyDismissed());
    // Ends the glide the drags left behind, which could otherwise reach the end again and ask for
    // the next page.
    orders->tableView->stopScrolling();
    // The page's silent end reaches the list after the app has taken the refusal.
    EXPECT_TRUE(until([&] { return !orders->isLoading; }));
    // The glide may have asked again before it was stopped. The state between the two requests can
    // be checked only while exactly one has been sent.
    if (requestCount(kGroupOrdersPath) == before + 1) {
        // The refused page does not count: the number stays at 1, so the next request is for 2,
        // and the list is not marked as finished.
        EXPECT_EQ(orders->pageNumber, 1);
        EXPECT_FALSE(orders->loadFinish);
        for (int i = 0; i < 40 && requestCount(kGroupOrdersPath) == before + 1; ++i) {
            driver().scroll(*orders->tableView, 0, 400);
            ASSERT_TRUE(untilSettled([&] { return !orders->isLoading && idle(); }));
        }
    }
    ASSERT_TRUE(untilSettled([&] { return !orders->isLoading && idle(); }));
    // Whatever asked next (a drag, or the glide the drags left), it asked for page 2 again.
    auto asked = server->requestsTo(kGroupOrdersPath);
    ASSERT_GE(asked.size(), before + 2);
    EXPECT_EQ(asked[before].field("pageNo"), "2");
    EXPECT_EQ(asked[before + 1].field("pageNo"), "2");
    // Ten orders from page 1 and ten from the repeated page 2; the refused answer added none and
    // page 2 was not added twice.
    EXPECT_EQ(orders->orderArray.size(), 20u);
}

// The partner's site as the sandbox plays it: a page of deals, a deal, its purchase paid at the
// partner's side; the order it makes is the newest of the member's group-buy orders, its coupons
// still to be given.
TEST_F(GroupOrdersTest, ADealBoughtOnThePartnersSiteIsTheNewestGroupBuyOrder) {
    openNotice(6);
    signInNow();
    ASSERT_TRUE(tapText("同意"));
    ASSERT_TRUE(untilSettled([&] { return top<KXActiveWebViewController>() != nullptr; }));
    auto web = top<KXActiveWebViewController>()->webView;
    // The title is part of the condition because just after a tap the old page may still stand
    // there, fully loaded; each step of the purchase has a title of its own.
    auto loaded = [&](const char* title) {
        return untilSettled([&] { return !web->isLoading() && loadingDone() && web->title() == title; });
    };
    ASSERT_TRUE(loaded("精选团购"));
    std::vector<std::string> deals;
    for (const auto& link : web->links()) deals.push_back(link.text);
    // Compared as a whole list, so the order of the links counts as well as their texts.
    EXPECT_EQ(deals, (std::vector<std::string>{"蜀香居老火锅双人套餐，含锅底、肥牛、毛肚、虾滑及饮料两份",
                                               "星美国际影城单人观影券（2D/3D通用）", "满记甜品招牌杨枝甘露两份",
                                               "丝域养发馆头皮护理单次体验", "红磨坊牛排馆澳洲西冷牛排套餐",
                                               "良子健身足疗60分钟"}));
    EXPECT_NE(web->html().find("团购价 ¥39.90"), std::string::npos);

    ASSERT_TRUE(driver().tapLink("星美国际影城单人观影券（2D/3D通用）"));
    ASSERT_TRUE(loaded("团购详情"));
    EXPECT_NE(web->html().find("<h3>星美国际影城单人观影券（2D/3D通用）</h3><p>团购价 ¥39.90</p>"), std::string::npos);
    ASSERT_TRUE(driver().tapLink("立即购买"));
    ASSERT_TRUE(loaded("购买成功"));
    const std::string paid = web->html();
    EXPECT_NE(paid.find("<p>实付金额 ¥39.90</p><p>订单编号：2026000861026</p><p>券码："), std::string::npos) << paid;
    // A voucher code of twelve digits in groups of four.
    const size_t at = paid.find("券码：");
    // Without this check a label that was not found would give npos, and the sum below would wrap
    // round to a wrong position.
    ASSERT_NE(at, std::string::npos);
    // Both find and size count in bytes, so adding the label's size lands just behind it. The 14
    // bytes taken are twelve digits and two blanks.
    const std::string code = paid.substr(at + std::string("券码：").size(), 14);
    for (size_t i = 0; i < code.size(); ++i)
        EXPECT_TRUE(i % 5 == 4 ? code[i] == ' ' : (code[i] >= '0' && code[i] <= '9')) << code;
    // The page loaded again buys nothing more: the same order and code.
    web->reload();
    ASSERT_TRUE(loaded("购买成功"));
    // The whole page is compared, so a second order number or another code would show up at once.
    EXPECT_EQ(web->html(), paid);

    openOrders();
    ASSERT_EQ(orders->orderArray.size(), 10u);
    // The newest order comes first, so the purchase must stand in row 0, with the order number
    // shown on the partner's page.
    auto first = std::dynamic_pointer_cast<KXMeituanOrderListCell>(orders->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    const std::pair<std::shared_ptr<ui::Label>, const char*> shown[] = {
        {first->orderIDLab, "订单编号2026000861026"},
        {first->statusLab, "已付款"},
        {first->descLab, "星美国际影城单人观影券（2D/3D通用）"},
        {first->countLab, "x1"},
        {first->priceLab, "订单总额:¥39.90元"},
        {first->pointLab, "赠送现金券数:4(待赠送)"}};
    for (const auto& [label, text] : shown) {
        // A pending count is set as attributed text and the plain labels are not, so the text is
        // read from whichever of the two the label holds.
        EXPECT_EQ(label->attributedText() ? label->attributedText()->text : label->text(), text);
        // An empty answer means that the driver found no fault in how the label's text is drawn,
        // such as a title cut short.
        EXPECT_EQ(driver().checkDrawnText(*label), "") << text;
    }
}
