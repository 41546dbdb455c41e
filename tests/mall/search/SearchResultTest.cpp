/*
 * Drives the search result screen against a sandbox server and compares what the screen holds with
 * what it sent. A test opens the screen with a keyword, acts on it as a user would or through its
 * methods, then waits with settle, because goodsList, hasMore and the recorded requests change
 * only as loads run. Failures are scripted before the action that sends the request and cover one
 * request, so a retry gets a real answer. The list holds either search goods or, when nothing
 * matched, recommendations of another type from another request, and isSearchMore tells which.
 */
#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "core/Money.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/product/KXProductFilterPriceCell.h"
#include "mall/search/KXMallSearchField.h"
#include "mall/search/KXMallSearchResultController.h"
#include "mall/search/KXSearchHistoryStore.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

// The search results against the sandbox's catalogue search.
class SearchResultTest : public AppTestEnv {
protected:
    static constexpr const char* kSearch = "/product/searchProduct.action";
    // The brand codes the last search sent inside its "expandedRequest", joined by ",".
    std::string sentBrands() {
        // The field is JSON text inside the request, so it needs a parse of its own. Text that
        // does not parse, is no object or has no "brandId" gives an empty string, and codes "12"
        // and "34" would give "12,34".
        auto expanded = fnd::json::parse(sent(kSearch, "expandedRequest"));
        std::string out;
        if (expanded && expanded->is_object() && expanded->contains("brandId"))
            for (const auto& code : (*expanded)["brandId"]) out += (out.empty() ? "" : ",") + code.get<std::string>();
        return out;
    }
    static constexpr const char* kMore = "/index/getMoreProgramContent.action";
    std::shared_ptr<KXMallSearchResultController> screen;

    // Leaves three controllers on the stack: a root, a plain one and the results. The middle one
    // lets a test tell a return to the root from a pop by one. The key is set before the push so
    // that it is in place for the screen's first load.
    void open(const std::string& key) {
        show(ui::ViewController::create());
        nav->pushViewController(ui::ViewController::create(), false);
        screen = KXMallSearchResultController::create();
        screen->setSearchKey(key);
        nav->pushViewController(screen, false);
        settle();
    }
    // Until no load is out and the indicator is down (or the app was asked to hide it after its
    // own prompt for -1 or 918, which it does itself).
    bool centrallyDismissed() {
        // An entry stays in seam->calls until someone clears it, so this keeps answering true for
        // an old dismissal. settle clears the list for that reason.
        return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    void settle() {
        // isLoading covers the screen's own request and the second half covers the indicator.
        // Waiting for only one of them could let a test read the list or the hub too early.
        untilSettled([&] { return !screen->isLoading && (loadingDone() || centrallyDismissed()); });
        if (centrallyDismissed()) {
            // After a central dismissal the hub is reset by hand, so that it does not count as
            // showing in later checks. Clearing the calls keeps this dismissal from ending the
            // next wait early.
            KXLoadHubView::reset();
            seam->calls.clear();
        }
    }
    // Asks the sandbox catalogue directly, without a request, so expected sizes follow its data
    // instead of being fixed numbers. An empty key is used for the widest search.
    size_t matching(const std::string& key) {
        sandbox::GoodsQuery q;
        q.keyword = key;
        return server->catalogue().search(q).size();
    }
    bool seen(const std::string& text) {
        // Finding the text is not enough: the view must also be visible and the check of its drawn
        // text must report nothing. False can therefore mean any of the three failed.
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    // Scrolls to the end of the list and lets the next page come.
    void scrollToEnd() {
        auto& t = *screen->tableView;
        // The last offset is the content height less the frame height. Content of 900 in a frame
        // of 500 gives 400, while content of 300 would give -200 and is held at 0.
        t.setContentOffset({0, std::max(0.0, t.contentSize().height - t.frame().height())});
        settle();
    }
};

TEST_F(SearchResultTest, PagesTwentyAtATimeUntilTheTotalTwoToARow) {
    open("");
    const size_t total = matching("");
    // Guards the premise of the test: after three pages of 20 the list holds 60, so goods must
    // remain for hasMore to be true.
    ASSERT_GE(total, 120u);
    EXPECT_EQ(screen->goodsList.size(), 20u);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 10);
    EXPECT_EQ(sent(kSearch, "keywordParseType"), "1");
    EXPECT_EQ(sent(kSearch, "searchType"), "10");
    EXPECT_EQ(sent(kSearch, "pageNo"), "1");
    scrollToEnd();
    EXPECT_EQ(screen->goodsList.size(), 40u);
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    scrollToEnd();
    EXPECT_EQ(screen->goodsList.size(), 60u);
    EXPECT_TRUE(screen->hasMore);
    // The first product is drawn in its tile; a tap opens its detail.
    auto first = std::dynamic_pointer_cast<KXProductListSummary>(screen->goodsList[0]);
    // The list was left at its end by the paging. The first tile has to be back in view before its
    // text can be seen and tapped.
    screen->tableView->setContentOffset({0, 0});
    driver().wait(0.5);
    ASSERT_TRUE(seen(*first->productName));
    ASSERT_TRUE(tapText(*first->productName));
    driver().wait(1);
    auto detail = top<KXProductDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->goodsId, first->productId);
    // Back from the results lands on the root, skipping the screen below.
    nav->popViewController(false);
    driver().wait(0.5);
    screen->backToRootViewController();
    driver().wait(1);
    // The stack was three deep, so an ordinary pop would leave 2 here.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(SearchResultTest, ALaterPageAnsweredByTheAppIsAskedForAgain) {
    open("");
    // Scripted after open, so the first page loads normally and the -1 meets the second page.
    server->script(kSearch, sandbox::Scripted::reply("-1", "x"), 1);
    scrollToEnd();
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    EXPECT_EQ(screen->goodsList.size(), 20u);
    ui::AlertView::removeAll();
    // Moves away from the end first, so that the next scrollToEnd changes the offset again and can
    // trigger paging.
    screen->tableView->setContentOffset({0, 0});
    scrollToEnd();
    // Still 2 and not 3: the page that brought no goods did not advance the count. Had it done so,
    // the second page's goods would be missing from the list.
    EXPECT_EQ(sent(kSearch, "pageNo"), "2");
    EXPECT_EQ(screen->goodsList.size(), 40u);
}

TEST_F(SearchResultTest, AnOddCountLeavesTheLastRightHalfEmptyAndPagingStopsAtTheTotal) {
    // A keyword with fewer than a page of goods, an odd number of them.
    std::string key;
    for (const auto& k : server->catalogue().hotKeywords()) {
        size_t n = matching(k);
        // Zero is excluded because a search without goods turns to recommendations, and 20 or more
        // would need a second page. If several words fit, the last one is used.
        if (n > 0 && n < 20 && n % 2 == 1) key = k;
    }
    if (key.empty()) GTEST_SKIP() << "no hot keyword with an odd count below a page";
    open(key);
    EXPECT_EQ(screen->goodsList.size(), matching(key));
    EXPECT_FALSE(screen->hasMore);
    // Adding one before halving rounds up: 7 goods give 8 / 2 = 4 rows, the last with one product.
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), static_cast<int>((matching(key) + 1) / 2));
    scrollToEnd();
    // The single request is the one from open, so reaching the end asked for nothing more.
    EXPECT_EQ(requestCount(kSearch), 1u);
}

TEST_F(SearchResultTest, SortSurvivesANewKeywordWhichDropsTheFilter) {
    open("手机");
    // The sort types are not the codes that go out: type 1 is sent as orderBy 11, type 2 as 10 and
    // type 3 as 12. For type 1 the flag goes out as order 1 when true and 0 when false.
    screen->didSortWithType(1, true);
    settle();
    EXPECT_EQ(sent(kSearch, "orderBy"), "11");
    EXPECT_EQ(sent(kSearch, "order"), "1");
    auto prices = [&] {
        std::vector<Money> out;
        // Relies on the list holding search goods. Recommendations are KXMallHomeItem entries, for
        // which this cast gives null.
        for (auto& e : screen->goodsList) out.push_back(std::dynamic_pointer_cast<KXProductListSummary>(e)->price);
        return out;
    };
    auto up = prices();
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    screen->didSortWithType(1, false);
    settle();
    EXPECT_EQ(sent(kSearch, "order"), "0");
    auto down = prices();
    // Read backwards, a falling list must rise. Equal neighbours pass both ways: 9, 5, 5 reads as
    // 5, 5, 9.
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    screen->didSortWithType(2, false);
    settle();
    EXPECT_EQ(sent(kSearch, "orderBy"), "10");
    screen->didSortWithType(3, true);
    settle();
    EXPECT_EQ(sent(kSearch, "orderBy"), "12");

    // A brand chosen, then a new keyword typed: no brand, the sort kept, correction asked again.
    ASSERT_TRUE(screen->filterData);
    screen->filterData->setBrandIndex(0);
    // Turned off by hand so that the "1" checked after the new keyword shows it was turned on
    // again, not that it had stayed on.
    screen->willCorrect = false;
    screen->reloadData();
    settle();
    // Makes sure the brand did go out. Without this, the empty result after the new keyword would
    // prove nothing.
    EXPECT_FALSE(sentBrands().empty());
    // The field needs the focus for the typing that follows, and the old keyword is deleted first
    // so that the new text does not join it.
    screen->searchField->becomeFirstResponder();
    while (screen->searchField->hasText()) screen->searchField->deleteBackward();
    ASSERT_TRUE(driver().typeText("耳机"));
    screen->textFieldReturn(*screen->searchField);
    settle();
    EXPECT_EQ(sent(kSearch, "keyword"), "耳机");
    EXPECT_EQ(sentBrands(), "");
    EXPECT_EQ(sent(kSearch, "orderBy"), "12");
    EXPECT_EQ(sent(kSearch, "keywordParseType"), "1");
    EXPECT_EQ(KXSearchHistoryStore::sharedStore()->getHistoryRecords().front(), "耳机");
}

TEST_F(SearchResultTest, FilterPanelNarrowsByBrandAndPrice) {
    open("手机");
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
    ASSERT_TRUE(tapText("筛选"));
    driver().wait(0.5);
    ASSERT_TRUE(screen->filterViewController && screen->filterViewController->isShow);
    EXPECT_TRUE(seen("品牌"));
    EXPECT_TRUE(seen("价格"));
    const auto& brands = screen->filterData->brandTitles;
    ASSERT_FALSE(brands.empty());
    // A copy, since brands refers into the screen's own filter data and the tap below starts a new
    // search.
    const std::string brand = brands[0];
    const size_t before = requestCount(kSearch);
    ASSERT_TRUE(tapText(brand));
    settle();
    EXPECT_EQ(requestCount(kSearch), before + 1);  // a changed condition searches at once
    auto chosen = screen->filterData->selectedBrand();
    ASSERT_TRUE(chosen);
    // Compares the panel's own choice with the code in the request, so the title tapped, the
    // selection kept and the brand sent are tied together.
    EXPECT_EQ(sentBrands(), *chosen->code);
    auto cell = driver().findAll<KXProductFilterPriceCell>();
    ASSERT_FALSE(cell.empty());
    ASSERT_TRUE(driver().tap(*cell[0]->minField));
    ASSERT_TRUE(driver().typeText("100"));
    ASSERT_TRUE(driver().tap(*cell[0]->maxField));
    ASSERT_TRUE(driver().typeText("9000"));
    // Confirming closes the panel and sends the typed range. The brand chosen earlier must still
    // be in the same request, so the conditions add up instead of replacing one another.
    ASSERT_TRUE(tapText("确定"));
    settle();
    EXPECT_FALSE(screen->filterViewController->isShow);
    EXPECT_EQ(sent(kSearch, "lowPrice"), "100");
    EXPECT_EQ(sent(kSearch, "highPrice"), "9000");
    EXPECT_EQ(sentBrands(), *chosen->code);
    for (auto& e : screen->goodsList) {
        auto p = std::dynamic_pointer_cast<KXProductListSummary>(e);
        // Both ends belong to the range, so goods at exactly 100 or 9000 pass.
        EXPECT_TRUE(p->price >= *Money::parse("100") && p->price <= *Money::parse("9000"));
    }
}

TEST_F(SearchResultTest, NothingFoundShowsRecommendationsPagedOnTheirOwn) {
    open("量子飞船引擎");
    EXPECT_TRUE(screen->isSearchMore);
    EXPECT_TRUE(seen("亲，未找到你需要的商品。\n别人都在买..."));
    EXPECT_TRUE(screen->sortView->isHidden());
    // Recommendations come six to a page, not twenty. The two scrolls below bring pages 2 and 3,
    // which makes 6 + 6 + 6 = 18.
    EXPECT_EQ(screen->goodsList.size(), 6u);
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    const size_t searches = requestCount(kSearch);
    scrollToEnd();
    scrollToEnd();
    // Only recommendation pages while they are shown.
    EXPECT_EQ(requestCount(kSearch), searches);
    EXPECT_EQ(screen->goodsList.size(), 18u);
    EXPECT_EQ(sent(kMore, "pageNo"), "3");
    EXPECT_EQ(sent(kMore, "pageSize"), "6");
    // A tap on one opens its detail.
    auto item = std::dynamic_pointer_cast<KXMallHomeItem>(screen->goodsList[0]);
    // Calls the screen's handler directly instead of tapping a tile, so this covers the way from
    // an item to its detail and not the drawing.
    screen->checkProductDetail(item);
    driver().wait(1);
    ASSERT_TRUE(top<KXProductDetailViewController>());
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, item->productId);
    nav->popViewController(false);
    driver().wait(0.5);

    // Searching again finds goods: paging follows the search from then on.
    screen->searchKey = std::string("手机");
    screen->reloadData();
    settle();
    EXPECT_FALSE(screen->isSearchMore);
    ASSERT_FALSE(screen->goodsList.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<KXProductListSummary>(screen->goodsList[0]));
    const size_t mores = requestCount(kMore);
    ASSERT_TRUE(screen->hasMore);  // more than a page of phones
    scrollToEnd();
    EXPECT_EQ(requestCount(kMore), mores);
    // Checks the type of each entry, since a recommendation left over from before, or paged in by
    // mistake, would be a KXMallHomeItem and fail the cast.
    for (auto& e : screen->goodsList) EXPECT_TRUE(std::dynamic_pointer_cast<KXProductListSummary>(e));
}

TEST_F(SearchResultTest, AReplyForTheReplacedListIsDropped) {
    open("");
    // A sort while a slow later page is on its way: the page belongs to the old order.
    server->script(kSearch, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    auto& t = *screen->tableView;
    // Sets the offset without scrollToEnd, which would settle and so wait for the slow page. The
    // sort has to start while that page is still out.
    t.setContentOffset({0, t.contentSize().height - t.frame().height()});
    ASSERT_TRUE(screen->isLoading);
    screen->didSortWithType(1, true);
    settle();
    // The condition is never true, so the loop runs the full second. That outlasts the 400 ms
    // delay and gives the late page time to arrive before the list is checked.
    fnd::RunLoop::main().runUntil([] { return false; }, 1.0);
    settle();
    // A late page added to the sorted list would make 40, and its goods could also break the price
    // order checked below.
    EXPECT_EQ(screen->goodsList.size(), 20u);
    auto prices = std::vector<Money>{};
    for (auto& e : screen->goodsList) prices.push_back(std::dynamic_pointer_cast<KXProductListSummary>(e)->price);
    EXPECT_TRUE(std::is_sorted(prices.begin(), prices.end()));
}

TEST_F(SearchResultTest, FailuresShowTheRightViewAndRetryWorks) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        bool network;       // no reply at all: the reload view
        bool late = false;  // the reply comes after the transport gave up
    };
    std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500), true},
        {"not json", sandbox::Scripted::raw("<html>busy</html>"), true},
        {"dropped", sandbox::Scripted::drop(), true},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()), true},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), false},
        {"time-out", sandbox::Scripted::drop(), true, true},
        // Answered by the app as a whole: nothing came, so the reload view as for no reply.
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录"), true},
        {"918", sandbox::Scripted::reply("918", "不是正式会员"), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        // For the late case the failure in the table is not used: timedOut supplies the script,
        // and only when that case has its turn.
        server->script(kSearch, c.late ? timedOut(kSearch) : c.failure, 1);
        open("手机");
        // Comes before the retry, which has to get a real answer.
        endTimeOuts();
        EXPECT_FALSE(screen->isLoading);
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(screen->searchField->text(), "手机");
        ui::AlertView::removeAll();
        if (c.network) {
            ASSERT_TRUE(screen->nullView);
            EXPECT_FALSE(screen->nullView->isHidden());
            EXPECT_TRUE(seen(KXMallSearchResultController::kNetworkText));
            ASSERT_TRUE(driver().tap(*screen->nullView));
            settle();
        } else {
            // An error status counts as nothing found: recommendations.
            EXPECT_TRUE(screen->isSearchMore);
            screen->searchWithKey("手机");
            settle();
        }
        EXPECT_FALSE(screen->goodsList.empty());
        EXPECT_FALSE(screen->isSearchMore);
        // Either state will do: the null view was never made, or it was made and is hidden again.
        EXPECT_TRUE(!screen->nullView || screen->nullView->isHidden());
    }
}

TEST_F(SearchResultTest, ClosingTheBannerMovesTheListUp) {
    open("手机");
    // Lengths are scaled from a width of 320. At 375 the factor is 1.171875, so the list starts at
    // 79.6875 with banner and sort bar, at 39.84375 with the sort bar alone and at 0 with neither.
    const double k = screen->view()->bounds().width() / 320.0;
    EXPECT_DOUBLE_EQ(screen->tableView->frame().y(), 68 * k);
    EXPECT_TRUE(seen("越买越省，同款价更低!"));
    ASSERT_TRUE(tapId("search.closeSheng"));
    driver().wait(1);
    EXPECT_FALSE(screen->sheng);
    EXPECT_DOUBLE_EQ(screen->tableView->frame().y(), 34 * k);
    screen->setSortViewHidden(true);
    EXPECT_DOUBLE_EQ(screen->tableView->frame().y(), 0);
}

// The recommendations shown when nothing matches, failing on their first page or a later one:
// nothing stays busy, the null view says what happened and is touchable only after no reply, the
// typed keyword stays, and a retry shows them.
TEST_F(SearchResultTest, RecommendationFailuresLeaveNothingBusyAndSayWhatHappened) {
    enum class Shows { Network, NoData, Central };
    struct Case {
        const char* name;
        // A function and not a ready reply, because each case needs its failure twice, for the
        // first page and for a later one, and timedOut must not be called until the case runs.
        std::function<sandbox::Scripted()> failure;
        Shows shows;
        const char* prompt = nullptr;  // what the app itself asks of the shell
    };
    const Case cases[] = {
        {"http 500", [] { return sandbox::Scripted::http(500); }, Shows::Network},
        {"time-out", [&] { return timedOut(kMore); }, Shows::Network},
        {"not json", [] { return sandbox::Scripted::raw("<html>busy</html>"); }, Shows::Network},
        {"array", [] { return sandbox::Scripted::withJson(nlohmann::ordered_json::array()); }, Shows::Network},
        {"dropped", [] { return sandbox::Scripted::drop(); }, Shows::Network},
        {"status 0", [] { return sandbox::Scripted::reply("0", "系统繁忙"); }, Shows::NoData},
        {"other status", [] { return sandbox::Scripted::reply("300", "栏目不存在"); }, Shows::NoData},
        {"-1", [] { return sandbox::Scripted::reply("-1", "您的账号在别处登录"); }, Shows::Central, "loginOther:YES"},
        {"918", [] { return sandbox::Scripted::reply("918", "不是正式会员"); }, Shows::Central, "showUpGrade"},
    };
    const std::string key = "量子飞船引擎";
    // Captures by reference, so each call looks at the screen of the current case although the
    // loop replaces it.
    auto busyOver = [&] {
        EXPECT_FALSE(screen->isLoading);
        EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(screen->footer->loadView->isAnimating());
        EXPECT_EQ(screen->searchField->text(), key);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        // Only the recommendation request fails. The search before it is answered normally with no
        // goods, which is what leads to the recommendations.
        server->script(kMore, c.failure(), 1);
        seam->calls.clear();
        // Repeats the steps of open instead of calling it: open ends in settle, which clears
        // seam->calls after a central dismissal, and the prompt checked below would be lost. The
        // calls are copied to asked before settle runs.
        show(ui::ViewController::create());
        screen = KXMallSearchResultController::create();
        screen->setSearchKey(key);
        nav->pushViewController(screen, false);
        untilSettled([&] { return !screen->isLoading && (loadingDone() || centrallyDismissed()); });
        const auto asked = seam->calls;
        settle();
        endTimeOuts();
        busyOver();
        EXPECT_TRUE(screen->isSearchMore);
        EXPECT_TRUE(screen->goodsList.empty());
        // Taken after the failure, as the base for what the tap in each branch adds.
        const size_t searches = requestCount(kSearch), mores = requestCount(kMore);
        switch (c.shows) {
            case Shows::Network:
                // No reply: the touchable network text; a tap searches again.
                ASSERT_TRUE(screen->nullView);
                EXPECT_TRUE(screen->tableView->isHidden());
                EXPECT_TRUE(seen(KXMallSearchResultController::kNetworkText));
                ASSERT_TRUE(driver().tap(*screen->nullView));
                settle();
                EXPECT_EQ(requestCount(kSearch), searches + 1);
                break;
            case Shows::NoData:
                // A reply without goods: "nothing yet", which a tap does not reload.
                ASSERT_TRUE(screen->nullView);
                EXPECT_TRUE(screen->tableView->isHidden());
                EXPECT_TRUE(seen(KXMallSearchResultController::kNoDataText));
                // The result of the tap is not asserted, unlike in the network case, because this
                // view is not meant to react.
                driver().tap(*screen->nullView);
                settle();
                EXPECT_EQ(requestCount(kSearch), searches);
                EXPECT_EQ(requestCount(kMore), mores);
                EXPECT_TRUE(seen(KXMallSearchResultController::kNoDataText));
                // A tap does not reload here, so the keyword is searched again through the screen.
                // Each branch must end with a working search for the shared checks after the
                // switch.
                screen->searchWithKey(key);
                settle();
                break;
            case Shows::Central:
                // The app's own prompt; the screen shows no error of its own.
                EXPECT_NE(std::find(asked.begin(), asked.end(), c.prompt), asked.end());
                EXPECT_TRUE(!screen->nullView || screen->nullView->isHidden());
                screen->searchWithKey(key);
                settle();
                break;
        }
        ui::AlertView::removeAll();
        // One full page from the retry, whichever branch made it. This is also the starting point
        // for the later page that fails next.
        ASSERT_EQ(screen->goodsList.size(), 6u);
        EXPECT_TRUE(screen->isSearchMore);
        EXPECT_FALSE(screen->tableView->isHidden());
        EXPECT_TRUE(!screen->nullView || screen->nullView->isHidden());

        // A later page that fails keeps what is listed and stops paging.
        server->script(kMore, c.failure(), 1);
        scrollToEnd();
        endTimeOuts();
        busyOver();
        EXPECT_EQ(screen->goodsList.size(), 6u);
        EXPECT_FALSE(screen->tableView->isHidden());
        EXPECT_TRUE(!screen->nullView || screen->nullView->isHidden());
        // The central cases are left out, so this test does not settle whether paging goes on
        // after -1 or 918.
        if (c.shows != Shows::Central) {
            EXPECT_FALSE(screen->hasMore);
            const size_t before = requestCount(kMore);
            scrollToEnd();
            EXPECT_EQ(requestCount(kMore), before);
        }
        ui::AlertView::removeAll();
    }
}
