/*
 * Drives the flagship-store list and the activity goods list as real pages against the sandbox,
 * checking what they send, show and keep. The fixture pushes a page onto a plain screen, waits
 * until it settles and leaves it in `stores` or `activity` for the test to inspect. Tests of
 * failures script the path before opening the page, for one request only, so the touch that
 * follows gets the sandbox's ordinary answer. A recording shell stands in for the app's shared one
 * during each test, and its flag helps tell replies handled centrally from those the page reports
 * itself.
 */
#include <algorithm>

#include "HttpKit/Mall/KXActivityGoods.h"
#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "kit/AppShell.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXStrikeThroughLabel.h"
#include "mall/activity/KXActivityGoodsCell.h"
#include "mall/activity/KXActivityProductListViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/store/KXBrandViewController.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

// The flagship-store list and the activity product list against the sandbox.
class StoreAndActivityListTest : public AppTestEnv {
protected:
    static constexpr const char* kStores = "/index/getMoreProgramContent.action";
    static constexpr const char* kActivity = "/index/getActivityProductList.action";
    // The shell also takes the session prompts, which hide the loading indicator themselves.
    struct RecordingShell : AppShell {
        int signIns = 0;
        bool dismissed = false;
        void loadLoginView() override { ++signIns; }
        void dismissLoadHub() override { dismissed = true; }
    };
    // One shell serves the whole test, so its flag outlives a single page. Loops that open several
    // pages set `dismissed` back to false before each one.
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::shared_ptr<KXBrandViewController> stores;
    std::shared_ptr<KXActivityProductListViewController> activity;

    // The base sets up first and tears down last, so the recording shell is installed only while
    // the rest of the environment stands.
    void SetUp() override {
        AppTestEnv::SetUp();
        AppShell::setShared(shell);
    }
    void TearDown() override {
        AppShell::setShared(nullptr);
        AppTestEnv::TearDown();
    }
    // A central dismissal can leave its trace in two places, the shell's flag or a "dismiss" entry
    // in the seam's calls, and either one counts.
    bool centrallyDismissed() {
        return shell->dismissed || std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    // `busy` is a reference to the page's own flag, because the lambda must read it afresh at each
    // check; a copy would keep the value it had at the call. Either way of ending the indicator is
    // accepted, since a session prompt may have hidden it without the page's doing.
    void settle(const bool& busy) {
        untilSettled([&] { return !busy && (loadingDone() || centrallyDismissed()); });
    }
    // Each call builds a new page over a new plain screen, so a test may call it in a loop. The
    // half second gives the push time to show the page and start its first request; an idle page
    // checked too early would look settled.
    void openStores() {
        show(ui::ViewController::create());
        stores = KXBrandViewController::create();
        nav->pushViewController(stores, false);
        driver().wait(0.5);
        settle(stores->isLoading);
    }
    // The request is handed over before the push because showing the page starts the first load
    // from it.
    void openActivity(const std::string& params) {
        show(ui::ViewController::create());
        activity = KXActivityProductListViewController::create();
        activity->setGetDataReq(KXActivityGoodsRequest::initReqWithParamStr(params));
        activity->setTitle("年货节");
        nav->pushViewController(activity, false);
        driver().wait(0.5);
        settle(activity->isLoading);
    }
    // True only if the text is found, is visible, and the check of its drawing returns no
    // complaint. A label that exists but is hidden or badly drawn therefore fails.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    // Repeats the appearance on the same page instead of pushing a new one, so the list already
    // loaded stays in place. If the page decides not to ask, it is idle already and there is
    // nothing to wait for.
    void reappear() {
        stores->viewWillAppear(false);
        settle(stores->isLoading);
    }
};

// The refresh rule is tested by moving the run loop's clock by hand: 23 hours after the load a new
// appearance asks nothing, and at 25 hours it asks for page 1, whose 10 stores replace the 28
// gathered by paging.
TEST_F(StoreAndActivityListTest, StoresPageTenAtATimeAndReloadOnceADay) {
    openStores();
    EXPECT_EQ(requestCount(kStores), 1u);  // the first showing asks once
    EXPECT_EQ(sent(kStores, "boardCode"), "04");
    EXPECT_EQ(sent(kStores, "pageNo"), "1");
    // Kept for the last check, where a greater value proves that the daily reload wrote its own
    // time.
    const double stored = defaults().number(KXBrandViewController::kUpdateTimeKey);
    EXPECT_GT(stored, 0);
    ASSERT_TRUE(stores->storeList);
    EXPECT_EQ(stores->storeList->size(), 10u);
    EXPECT_EQ(stores->title(), "旗舰店");
    // The picture is taken only when the variable is set; a normal run doesn't wait for any banner
    // to load.
    if (std::getenv("VT_SHOTS_DIR")) {
        // The banners of the first rows, loaded.
        runUntil([&] {
            for (size_t i = 0; i < 3; ++i)
                if (!ui::ImageLoader::shared().cachedImage(*(*stores->storeList)[i]->pictureUrl)) return false;
            return true;
        });
        driver().wait(1);
        shot("store-list.png");
    }
    // 28 stores dragged to the end: 10, 10 and 8, then a page of none ends the list and nothing follows.
    EXPECT_EQ(scrollToEnd(
                  *stores->tableView, kStores, [&] { return !stores->isLoading && loadingDone(); },
                  [&] { return !stores->hasMore; }),
              3u);
    // The three requests counted above are pages 2, 3 and 4, as page 1 came with the showing. The
    // short page of 8 does not end the list; the empty one after it does.
    EXPECT_EQ(stores->storeList->size(), 28u);
    EXPECT_TRUE(seen(KXTableViewFooterView::kFinishedText));
    // The baseline for the daily rule: unchanged after 23 hours, exactly one more after 25.
    const size_t asked = requestCount(kStores);

    fnd::RunLoop::main().advance(23 * 3600);
    reappear();
    EXPECT_EQ(requestCount(kStores), asked);
    fnd::RunLoop::main().advance(2 * 3600);
    reappear();
    EXPECT_EQ(requestCount(kStores), asked + 1);
    EXPECT_EQ(sent(kStores, "pageNo"), "1");
    EXPECT_EQ(stores->storeList->size(), 10u);
    EXPECT_GT(defaults().number(KXBrandViewController::kUpdateTimeKey), stored);
}

// The same row is tapped twice. Without a member the tap only asks the shell for the login; with
// one it opens the store's product list.
TEST_F(StoreAndActivityListTest, AStoreOpensForASignedInMemberOnly) {
    openStores();
    ASSERT_TRUE(stores->storeList && !stores->storeList->empty());
    // Holds the store's record itself, so the title and address of the opened list can be compared
    // with it after the page has changed.
    const auto first = stores->storeList->front();
    auto row = stores->tableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    ASSERT_TRUE(driver().tap(*row));
    driver().wait(0.5);
    EXPECT_EQ(shell->signIns, 1);
    EXPECT_FALSE(top<KXMallProductListViewController>());

    signIn("100861");
    // The recording shell only counted the login request and put no page on top, so the row is
    // still there to be tapped.
    ASSERT_TRUE(driver().tap(*row));
    untilSettled([&] { return top<KXMallProductListViewController>() != nullptr; });
    auto list = top<KXMallProductListViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), *first->name);
    // The product list must carry a search built from the store: its `url` goes out as the
    // request's parameter.
    ASSERT_TRUE(list->getSearchDataReq);
    EXPECT_EQ(list->getSearchDataReq->searchType, "10");
    EXPECT_EQ(list->getSearchDataReq->reqParam, first->url);
}

// Every case goes through the same round: one scripted reply, a fresh page, the expected text,
// then a touch that loads the 10 stores. Replies handled centrally leave the round early, as the
// page has no text of its own to check.
TEST_F(StoreAndActivityListTest, AnEmptyOrFailedFirstStorePageSaysSoAndReloadsOnTouch) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        std::string text;   // "" when handled centrally
        bool late = false;  // the reply comes after the transport gave up
    };
    std::vector<Case> cases = {
        {"dropped", sandbox::Scripted::drop(), KXBrandViewController::kNetworkText},
        {"time-out", sandbox::Scripted::drop(), KXBrandViewController::kNetworkText, true},
        {"http 500", sandbox::Scripted::http(500), "服务器请求异常点击重新加载"},
        {"not json", sandbox::Scripted::raw("busy"), "服务器请求异常点击重新加载"},
        {"status 300", sandbox::Scripted::reply("300", "系统繁忙"), "系统繁忙点击重新加载"},
        {"empty page",
         sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"programPOList", fnd::Value::array()}}}}),
         "暂无旗舰店，点击重新加载"},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()), "暂无旗舰店，点击重新加载"},
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录"), ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell->dismissed = false;
        // A late case takes its script from `timedOut`, so the failure in its table row is not
        // used. The count of 1 leaves the next request, made by the touch, to the sandbox.
        server->script(kStores, c.late ? timedOut(kStores) : c.failure, 1);
        openStores();
        endTimeOuts();
        EXPECT_FALSE(stores->isLoading);
        if (!c.text.empty()) EXPECT_FALSE(hubShowing());
        // An empty text marks a reply that the app takes itself. The indicator is reset here so
        // that its state doesn't reach whatever runs next.
        if (c.text.empty()) {
            EXPECT_TRUE(centrallyDismissed());
            KXLoadHubView::reset();
            continue;
        }
        ASSERT_TRUE(stores->nullView);
        EXPECT_TRUE(seen(c.text)) << stores->nullView->descInfo();
        // A failed page must not move the counter on, or the touch would ask for page 2 and the
        // first ten stores would be missing.
        EXPECT_EQ(stores->pageNumber, 1);
        // Nothing came, so it is not the day's refresh; a touch asks again.
        EXPECT_FALSE(defaults().has(KXBrandViewController::kUpdateTimeKey));
        ASSERT_TRUE(driver().tap(*stores->nullView));
        settle(stores->isLoading);
        ASSERT_TRUE(stores->storeList);
        EXPECT_EQ(stores->storeList->size(), 10u);
        EXPECT_TRUE(stores->nullView->isHidden());
    }
}

// The page size of 10 is the page's own, since the parameter text names only the activity. The
// test then pages to the end and opens a product from the middle.
TEST_F(StoreAndActivityListTest, AnActivityListsItsGoodsPageByPage) {
    openActivity("activityCode=NY2027");
    EXPECT_EQ(sent(kActivity, "pageNo"), "1");
    EXPECT_EQ(sent(kActivity, "pageSize"), "10");
    ASSERT_EQ(activity->goodsArray.size(), 10u);
    // The row shows the activity's own prices, exact.
    auto firstGoods = std::dynamic_pointer_cast<KXActivityGoods>(activity->goodsArray.front());
    // The list holds its goods under a more general type, so the cast both proves the record's
    // kind and gives access to the activity's prices.
    ASSERT_TRUE(firstGoods);
    EXPECT_TRUE(seen(*firstGoods->productName));
    EXPECT_TRUE(seen("活动价: ¥" + firstGoods->price.plainText()));
    EXPECT_TRUE(seen("网络指导价: ¥" + firstGoods->marketPrice->plainText()));
    EXPECT_TRUE(seen("折扣: " + *firstGoods->discount));
    // 24 goods: 10, 10, 4; the page after brings none, then the end says "加载完成" without asking.
    EXPECT_EQ(scrollToEnd(
                  *activity->tableView, kActivity, [&] { return !activity->isLoading && loadingDone(); },
                  [&] { return !activity->hasMore; }),
              3u);
    EXPECT_EQ(activity->goodsArray.size(), 24u);
    EXPECT_TRUE(seen(KXTableViewFooterView::kFinishedText));
    // Row 5 opens the fifth product.
    activity->tableView->scrollToRowAtIndexPath({0, 4}, ui::TableViewScrollPosition::Top, false);
    // Paging left the table at its end, so the row is scrolled back and given time to settle
    // before it is tapped.
    driver().wait(0.3);
    ASSERT_TRUE(driver().tap(*activity->tableView->cellForRowAtIndexPath({0, 4})));
    untilSettled([&] { return top<KXProductDetailViewController>() != nullptr; });
    ASSERT_TRUE(top<KXProductDetailViewController>());
    EXPECT_EQ(top<KXProductDetailViewController>()->goodsId, activity->goodsArray[4]->productId);
}

// Checks one cell without page or server. Prices keep the digits they came with, so "99" gains no
// decimals and "199.5" is not padded.
TEST_F(StoreAndActivityListTest, ActivityRowsWriteNumbersPlainly) {
    // The reader fills whatever record the factory lambda makes; with this one the result can be
    // cast to the activity's kind.
    auto goods = std::dynamic_pointer_cast<KXActivityGoods>(KXProductListSummary::initWithJsonData(
        *fnd::json::parse(R"({"productName":"坚果","price":"99","marketPrice":"199.5","discount":"5","points":"30"})"),
        [] { return KXActivityGoods::create(); }));
    ASSERT_TRUE(goods);
    auto cell = KXActivityGoodsCell::create();
    cell->setFrame({0, 0, 320, 120});
    cell->setGoods(goods);
    // Forces the layout now, as the last check compares the labels' positions.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->activityPriceLbl->text(), "活动价: ¥99");
    EXPECT_EQ(cell->marketPriceLbl->text(), "网络指导价: ¥199.5");
    EXPECT_EQ(cell->discountLab->text(), "折扣: 5");
    EXPECT_EQ(cell->pointLab->text(), "    消费现金券:30");
    // A discount that is not a number is written as "0" instead of being passed through, unlike
    // the "5" above.
    EXPECT_EQ(KXActivityGoodsCell::discountText(std::string("八折")), "0");
    EXPECT_GT(cell->marketPriceLbl->frame().y(), cell->activityPriceLbl->frame().y());
}

// A failure or an empty page hides the table and shows a reason: the server's own message for
// status 300, and the page's fixed text when the reply is well formed but holds no goods.
TEST_F(StoreAndActivityListTest, AFailedOrEmptyFirstActivityPageSaysWhy) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        std::string text;
    };
    std::vector<Case> cases = {
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
        {"http 500", sandbox::Scripted::http(500), "服务器请求异常"},
        {"not json", sandbox::Scripted::raw("busy"), "服务器请求异常"},
        {"status 300", sandbox::Scripted::reply("300", "活动已结束"), "活动已结束"},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()),
         KXActivityProductListViewController::kFailedText},
        {"empty",
         sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"pagePO", {{"items", fnd::Value::array()}}}}}}),
         KXActivityProductListViewController::kFailedText},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kActivity, c.failure, 1);
        openActivity("activityCode=NY2027");
        EXPECT_FALSE(activity->isLoading);
        EXPECT_FALSE(hubShowing());
        EXPECT_TRUE(seen(c.text)) << activity->nullView->descInfo();
        EXPECT_TRUE(activity->tableView->isHidden());
    }
    // A reply handled centrally leaves no busy state either, and no blank page: the empty view,
    // whose touch asks again.
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        shell->dismissed = false;
        server->script(kActivity, sandbox::Scripted::reply(status, "x"), 1);
        openActivity("activityCode=NY2027");
        EXPECT_TRUE(centrallyDismissed());
        KXLoadHubView::reset();
        // The page's silent end reaches the list after the app has taken the refusal.
        EXPECT_TRUE(until([&] { return !activity->isLoading; }));
        // The page shows its own text, not the "x" that the scripted reply carried.
        EXPECT_TRUE(seen(KXActivityProductListViewController::kFailedText));
        ASSERT_TRUE(driver().tap(*activity->nullView));
        ASSERT_TRUE(untilSettled([&] { return !activity->goodsArray.empty() && !activity->isLoading; }));
        EXPECT_FALSE(activity->tableView->isHidden());
        EXPECT_TRUE(activity->nullView->isHidden());
        // Removes any prompt the refusal raised, so the next status starts with nothing over the
        // page.
        ui::AlertView::removeAll();
    }
}
