/*
 * Runs an activity's category page against the sandbox server: its rows and their layout, empty
 * and failed loads with the retry, and leaving while a load is running. open() gives the page its
 * request before pushing it, because the page loads once it is shown, and then waits in settle().
 * Shell, cart button and loading indicator are shared between pages, so they are put in place and
 * reset around the tests.
 */
#include <algorithm>

#include "HttpKit/Mall/KXActivityCategory.h"
#include "HttpKit/Mall/KXGetActivityListRequest.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/AppShell.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "mall/activity/KXActivityTableViewCell.h"
#include "mall/activity/KXActivityTemplateViewController.h"
#include "mall/activity/KXMallEspCheapViewController.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXShoppingCarView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

// An activity's template page: its categories as tall rows, against the sandbox.
class ActivityTemplateTest : public AppTestEnv {
protected:
    static constexpr const char* kPath = "/index/getActivityProductList.action";
    // The shell also takes the session prompts, which hide the loading indicator themselves.
    struct RecordingShell : AppShell {
        bool dismissed = false;
        void loadLoginView() override {}
        // Only notes the call. The indicator itself stays as it is, so a test that needs it gone
        // has to reset it.
        void dismissLoadHub() override { dismissed = true; }
    };
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::shared_ptr<KXActivityTemplateViewController> page;
    std::shared_ptr<KXGetActivityListRequest> req;

    // The shell goes in after the base set-up and comes out before the base tear-down. The cart
    // button is one shared view, cleared on both sides so that none is carried from test to test.
    void SetUp() override {
        AppTestEnv::SetUp();
        AppShell::setShared(shell);
        KXShoppingCarView::reset();
    }
    void TearDown() override {
        KXShoppingCarView::reset();
        AppShell::setShared(nullptr);
        AppTestEnv::TearDown();
    }
    // A dismissal can arrive through the shell or as a call noted by the seam; either counts.
    bool centrallyDismissed() {
        return shell->dismissed || std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
    }
    void settle() {
        // The central case is needed for -1 and 918: the recording shell hides nothing, so waiting
        // for the indicator alone could go on in vain.
        untilSettled([&] { return !page->isLoading && (loadingDone() || centrallyDismissed()); });
    }
    // Each call shows a new root and a new page, so a test can open several in turn. Empty params
    // leave the page without a request.
    void open(const std::string& params = "activityCode=JJ2027") {
        show(ui::ViewController::create());
        page = KXActivityTemplateViewController::create();
        req = params.empty() ? nullptr : KXGetActivityListRequest::initReqWithParamStr(params);
        page->setGetDataReq(req);
        page->setTitle("家居焕新季");
        nav->pushViewController(page, false);
        driver().wait(0.5);
        settle();
    }
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    std::shared_ptr<KXActivityTableViewCell> row(int i) {
        return std::dynamic_pointer_cast<KXActivityTableViewCell>(page->tableView->cellForRowAtIndexPath({0, i}));
    }
    // The rows on screen, their pictures arrived.
    bool picturesIn(int rows) {
        // Waits until the loader's cache holds the pictures of the first rows; callers then give
        // the page a moment to draw them. rows must not exceed the size of dataSource, which is
        // indexed directly.
        return runUntil([&] {
            for (int i = 0; i < rows; ++i)
                if (!ui::ImageLoader::shared().cachedImage(page->dataSource[static_cast<size_t>(i)]->productPicUrl()))
                    return false;
            return true;
        });
    }
};

TEST_F(ActivityTemplateTest, ShowsTheCategoriesAsRowsWithThePictureOnAlternatingSides) {
    signIn("100861");
    open();
    EXPECT_EQ(requestCount(kPath), 1u);
    EXPECT_EQ(sent(kPath, "pageNo"), "1");
    EXPECT_EQ(sent(kPath, "source"), "app");
    EXPECT_EQ(sent(kPath, "activityCode"), "JJ2027");
    EXPECT_FALSE(hubShowing());
    // 家居's four second-level categories, then 家电's three.
    ASSERT_EQ(page->dataSource.size(), 7u);
    EXPECT_EQ(page->dataSource[0]->productName.value_or(""), "床上用品");
    // The groups are joined into one flat list, so the second one starts at index 4.
    EXPECT_EQ(page->dataSource[4]->productName.value_or(""), "厨房电器");
    EXPECT_EQ(page->title(), "家居焕新季");
    EXPECT_TRUE(seen("床上用品"));
    EXPECT_TRUE(seen("家具"));
    ASSERT_TRUE(picturesIn(3));
    driver().wait(0.5);
    // Row 0: picture on the left, name panel on the right; row 1 the other way round.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        auto cell = row(i);
        ASSERT_TRUE(cell);
        // evenIndex counts rows from one, so it is true for index 1, the second row.
        EXPECT_EQ(cell->evenIndex, i == 1);
        // A row is two halves of 160. The name label, 20 high, is centred in its panel at (160 -
        // 20) / 2 = 70.
        const double picture = i == 0 ? 0 : 160, panel = i == 0 ? 160 : 0;
        EXPECT_EQ(cell->imageView()->frame(), (gfx::Rect{picture, 0, 160, 160}));
        EXPECT_EQ(cell->textPanel->frame(), (gfx::Rect{panel, 0, 160, 160}));
        EXPECT_EQ(cell->textLabel()->frame(), (gfx::Rect{panel, 70, 160, 20}));
        EXPECT_FALSE(cell->imageView()->image().isNull());
        EXPECT_EQ(cell->frame().height(), 160);
    }
    // The picture shows every row on screen with its picture, the one cut by the bottom edge too.
    ASSERT_TRUE(picturesIn(static_cast<int>(page->tableView->indexPathsForVisibleRows().size())));
    driver().wait(0.5);
    shot("activity-template.png");

    // A row only deselects; nothing opens.
    ASSERT_TRUE(driver().tap(*row(0)));
    driver().wait(0.5);
    EXPECT_EQ(top<KXActivityTemplateViewController>(), page);

    // The floating cart button, listened to by the page, opens the cart.
    KXShoppingCarView::showWithDelegate(page);
    driver().wait(0.5);
    ASSERT_TRUE(driver().tap(*KXShoppingCarView::sharedView()->button));
    untilSettled([&] { return top<KXMallCartViewController>() != nullptr; });
    EXPECT_TRUE(top<KXMallCartViewController>());
}

TEST_F(ActivityTemplateTest, NothingToShowSaysSoAndNoRequestMeansNoLoad) {
    // A reply without categories.
    server->script(kPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", fnd::Value::array()}}), 1);
    open();
    EXPECT_TRUE(seen(KXActivityTemplateViewController::kEmptyText));
    EXPECT_TRUE(page->tableView->isHidden());
    // An activity the server does not know: its message.
    open("activityCode=NONE");
    EXPECT_TRUE(seen("活动不存在或已结束"));
    // A page given no request asks nothing.
    const size_t asked = requestCount(kPath);
    // The page is pushed as usual but without a request, so the count taken before must not move
    // and no indicator may appear.
    open("");
    EXPECT_EQ(requestCount(kPath), asked);
    EXPECT_FALSE(page->isLoading);
    EXPECT_FALSE(hubShowing());
}

// Each failure must leave no list, a reason on the page and a working retry; only the reason
// differs. A lost connection gives the network text, HTTP 500 and an unreadable reply the server
// error, and status 300 its own message. Status 0 gives the empty text although its reply had a
// message.
TEST_F(ActivityTemplateTest, AFailedLoadDropsTheIndicatorShowsWhyAndReloadsOnTouch) {
    struct Case {
        const char* name;
        sandbox::Scripted failure;
        std::string text;
        bool late = false;  // the reply comes after the transport gave up
    };
    const std::string network = KXActivityTemplateViewController::kNetworkText;
    const std::string empty = KXActivityTemplateViewController::kEmptyText;
    std::vector<Case> cases = {
        {"http 500", sandbox::Scripted::http(500), "服务器请求异常"},
        {"time-out", sandbox::Scripted::drop(), network, true},
        {"not json", sandbox::Scripted::raw("<html>busy</html>"), "服务器请求异常"},
        {"array", sandbox::Scripted::withJson(nlohmann::ordered_json::array()), empty},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), empty},
        {"status 300", sandbox::Scripted::reply("300", "活动已结束"), "活动已结束"},
        {"-1", sandbox::Scripted::reply("-1", "您的账号在别处登录"), empty},
        {"918", sandbox::Scripted::reply("918", "不是正式会员"), empty},
        {"dropped", sandbox::Scripted::drop(), network},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shell serves the whole loop, so the note of an earlier dismissal is wiped before the
        // page loads.
        shell->dismissed = false;
        // For the late case timedOut() supplies the script, and the failure in the table is not
        // used.
        server->script(kPath, c.late ? timedOut(kPath) : c.failure, 1);
        open();
        endTimeOuts();
        EXPECT_FALSE(page->isLoading);
        // -1 and 918: the app takes the indicator down itself.
        const bool central = std::string(c.name) == "-1" || std::string(c.name) == "918";
        if (central) {
            EXPECT_TRUE(centrallyDismissed());
            // The recording shell took nothing down, so the indicator is cleared here before the
            // check that none is showing.
            KXLoadHubView::reset();
        }
        EXPECT_FALSE(hubShowing());
        ASSERT_TRUE(page->nullView);
        EXPECT_TRUE(seen(c.text)) << page->nullView->descInfo();
        EXPECT_TRUE(page->tableView->isHidden());
        // A touch hides the view and asks again; the list comes this time.
        ASSERT_TRUE(driver().tap(*page->nullView));
        // The script was good for one request, so this second one gets the real list.
        settle();
        EXPECT_EQ(page->dataSource.size(), 7u);
        EXPECT_TRUE(page->nullView->isHidden());
        EXPECT_FALSE(page->tableView->isHidden());
        EXPECT_TRUE(seen("床上用品"));
        EXPECT_FALSE(hubShowing());
        KXLoadHubView::reset();
    }
}

TEST_F(ActivityTemplateTest, LeavingThePageCancelsItsRequest) {
    // open() is not used because it waits for the load to end. The page is left 0.2 s into a 400
    // ms delay, while the request is still running.
    server->script(kPath, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    show(ui::ViewController::create());
    page = KXActivityTemplateViewController::create();
    req = KXGetActivityListRequest::initReqWithParamStr("activityCode=JJ2027");
    page->setGetDataReq(req);
    nav->pushViewController(page, false);
    driver().wait(0.2);
    ASSERT_TRUE(req->inFlight());
    std::weak_ptr<KXActivityTemplateViewController> gone = page;
    // The test drops its own reference before the pop, so expired() shows whether anything else,
    // such as a callback of the request, still keeps the page alive.
    page.reset();
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_TRUE(gone.expired());
    // req is held by the test and outlives the page, so its state can still be read after the page
    // is gone.
    EXPECT_FALSE(req->inFlight());
    EXPECT_FALSE(hubShowing());
    // The late reply finds nobody.
    fnd::RunLoop::main().runUntil([] { return false; }, 1.0);
    // The condition above is never true, so the loop runs its full second, well past the delay,
    // and a reply still being handled would have had time to show.
    EXPECT_FALSE(hubShowing());
}

TEST_F(ActivityTemplateTest, TheEspeciallyCheapPageIsAnEmptyMallScreen) {
    show(ui::ViewController::create());
    auto cheap = KXMallEspCheapViewController::create();
    nav->pushViewController(cheap, false);
    driver().wait(0.5);
    // The page brings no content of its own to check, so the test looks at its place on the stack
    // and its bar.
    EXPECT_EQ(top<KXMallEspCheapViewController>(), cheap);
    EXPECT_EQ(cheap->navbarTheme, 1u);
    // Its back item pops it like any mall screen.
    ASSERT_TRUE(driver().tapTestId("back"));
    driver().wait(0.5);
    EXPECT_FALSE(top<KXMallEspCheapViewController>());
}
