/*
 * Drives the mall's product screens against a sandbox server and checks what they draw, what they
 * request and how they recover from faults. The fixture's helpers open the service page, choose
 * its tabs and tell when it has settled; they work through one shared page pointer, which
 * openService has to fill before a tab can be chosen. Replies and picture downloads arrive
 * asynchronously, so the tests wait on a condition before they read state. Faults are made by
 * scripting the server's next reply, and caching is proved by comparing request counts before and
 * after a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "HttpKit/Product/KXMallGuessFavoriteRequest.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXNullView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "mall/guarantee/KXMallProductUrlCell.h"
#include "mall/product/KXMallGoodWebViewController.h"
#include "mall/product/KXMediaPlayViewController.h"
#include "mall/product/KXProductServiceViewController.h"
#include "mall/product/KXProductWebView.h"
#include "mall/product/KXTheMoreTheCheaperViewController.h"
#include "mall/product/KXUserQrcodeView.h"
#include "platform/gfx/QRCode.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "support/AppTestEnv.h"

namespace {

// Both the request counter and the scripted replies use this path, so a fault is put on the same
// route that is being counted.
constexpr const char* kPromisePath = "/mall/v2/api/default/get_official_img";
// Expected only where the reply is well formed but leads to no picture. The transport and status
// faults in the table below expect an empty toast.
constexpr const char* kServiceFailed = "获取商品服务信息失败，请稍后再试";

class ProductPagesTest : public AppTestEnv {
protected:
    // Null until openService runs. pictureShown and serviceSettled test it first, so both give
    // false without a page instead of dereferencing null.
    std::shared_ptr<KXProductServiceViewController> service;

    // Requests for one promise's picture address so far.
    size_t asked(const std::string& key) {
        // The count runs over all requests recorded for the path, so callers take a reading first
        // and compare the difference rather than expect an absolute number.
        size_t n = 0;
        for (const auto& r : server->requestsTo(kPromisePath))
            if (r.field("img_key") == key) ++n;
        return n;
    }
    // Tells that some picture is set, not whose it is. After a tab change it says little by
    // itself, so the tests pair it with serviceSettled.
    bool pictureShown() { return service && !service->imageView()->image().isNull(); }
    // The page's exchange and the picture's download are over.
    bool serviceSettled() {
        // A request that was never created counts as over, so a tab answered from the page's cache
        // can settle too. A test that needs a request to have been made must check the pointer or
        // the count itself.
        return service && (!service->expensiveRequest || !service->expensiveRequest->inFlight()) && loadingDone();
    }
    void openService(bool guarantee) {
        // Only the first call in a test builds the root page. Later calls push onto the same
        // navigation controller, which is why the looping tests pop the page at the end of a pass.
        if (!nav) show(ui::ViewController::create());
        service = KXProductServiceViewController::create();
        // Set before the push, so the flag is already in place when the page comes up and lays out
        // its tabs.
        service->showGuijiupei = guarantee;
        nav->pushViewController(service, false);
        driver().runLoop();
    }
    void chooseTab(const std::string& title) {
        // A fatal assertion in a helper returns from the helper only. The calling test goes on
        // after a failed tap, so its later failures may merely follow from this one.
        ASSERT_TRUE(tapText(title)) << title;
        driver().runLoop();
    }
};

// Runs twice, without and with the fourth tab. A new page is created for the second pass and its
// cache starts empty, so "guarantee" is asked for once more there although the first page already
// knew the address.
TEST_F(ProductPagesTest, ServiceTabsFollowTheGuaranteeAndEachAddressIsAskedOnce) {
    for (bool guarantee : {false, true}) {
        SCOPED_TRACE(guarantee);
        // Baselines for this pass. After the first pass both counts have grown by one, so the
        // second pass starts from those higher numbers and again expects one more of each.
        const size_t guaranteeBefore = asked("guarantee"), fakeBefore = asked("fake");
        openService(guarantee);
        ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
        EXPECT_EQ(service->title(), "商品服务");
        // The flag only appends "贵就赔" at the end. The first three tabs keep their text and order,
        // so their indexes mean the same in both passes.
        const std::vector<std::string> expected =
            guarantee ? std::vector<std::string>{"正品保障", "假1赔13", "闪电退", "贵就赔"}
                      : std::vector<std::string>{"正品保障", "假1赔13", "闪电退"};
        EXPECT_EQ(service->filterView->conditions(), expected);
        // An empty string is the passing answer; anything else is text that gtest prints to say
        // what is wrong with the drawing.
        for (const auto& t : expected) EXPECT_EQ(driver().drawnTextFault(t), "") << t;
        EXPECT_EQ(asked("guarantee"), guaranteeBefore + 1);

        // The picture spans the page's width at its own proportions, and the page scrolls over it.
        const double w = service->view()->bounds().width();
        const gfx::Size image = service->imageView()->image().size();
        EXPECT_DOUBLE_EQ(service->imageView()->frame().width(), w);
        // The height follows from width and proportions: a 750 by 1500 picture on a page 375 wide
        // must be 375 * 1500 / 750 = 750 high. The tolerance allows for rounding in that division.
        EXPECT_NEAR(service->imageView()->frame().height(), w * image.height / image.width, 0.001);
        // With the content exactly as large as the picture, scrolling ends at the picture's lower
        // edge.
        EXPECT_EQ(service->scrollView()->contentSize(), service->imageView()->frame().size);
        EXPECT_DOUBLE_EQ(service->filterView->frame().height(), 34);
        // The scroll area starts where the 34 points of the tab bar end, so the bar does not cover
        // the top of the picture.
        EXPECT_DOUBLE_EQ(service->scrollView()->frame().y(), 34);

        // "假1赔13", "正品保障", "假1赔13": one more request, for "fake"; the rest come from the page's cache.
        chooseTab("假1赔13");
        ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
        EXPECT_EQ(service->filterType, 1);
        // Read while "假1赔13" is chosen and kept for the last picture check. at() throws if the
        // address was not cached, which fails the test here instead of comparing with an empty
        // address.
        const std::string fakeURL = service->urlCache().at("fake");
        chooseTab("正品保障");
        ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
        chooseTab("假1赔13");
        ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
        EXPECT_EQ(asked("fake"), fakeBefore + 1);
        EXPECT_EQ(asked("guarantee"), guaranteeBefore + 1);
        // The two entries are "guarantee" and "fake". The other tabs are not chosen here, so an
        // extra entry would mean the page asks for addresses ahead of need.
        EXPECT_EQ(service->urlCache().size(), 2u);
        // Compares with the loader's copy by size only, which is enough to see that a picture of
        // the right shape came back.
        EXPECT_EQ(service->imageView()->image().size(), ui::ImageLoader::shared().cachedImage(fakeURL).size());
        EXPECT_FALSE(hubShowing());
        nav->popViewController(false);
        driver().runLoop();
    }
}

// Each row's fault is scripted for a single request. The next request on the path gets the
// sandbox's ordinary answer, which is what allows the same page to recover in the second half of
// the row.
TEST_F(ProductPagesTest, AServiceFaultDropsTheIndicatorAndChoosingTheTabAgainRetries) {
    struct Fault {
        const char* name;
        sandbox::Scripted script;
        // When set, the script comes from timedOut and the row's own script is not used. The
        // drop() in the "timed out" row only fills the field.
        bool late = false;
        const char* toast = "";
    };
    const std::string base = server->baseUrl();
    // Covers faults at different depths: no usable HTTP answer, a body of the wrong shape, a
    // refusing status, and a good status with no address or a dead one. Only the last two rows
    // name a toast.
    for (const Fault& f : std::initializer_list<Fault>{
             {"HTTP 500", sandbox::Scripted::http(500)},
             {"timed out", sandbox::Scripted::drop(), true},
             {"not JSON", sandbox::Scripted::raw("<html>busy</html>")},
             {"an array", sandbox::Scripted::withJson(nlohmann::ordered_json::array({1}))},
             {"status 0 with a message", sandbox::Scripted::reply("0", "系统繁忙")},
             {"refused", sandbox::Scripted::reply("500", "系统繁忙")},
             {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录")},
             {"918", sandbox::Scripted::reply("918", "请升级会员")},
             {"dropped", sandbox::Scripted::drop()},
             {"no address", sandbox::Scripted::withJson({{"status", 200}, {"data", nlohmann::ordered_json::object()}}),
              false, kServiceFailed},
             {"no picture there",
              sandbox::Scripted::withJson({{"status", 200}, {"data", {{"guarantee", base + "/img/none/missing.png"}}}}),
              false, kServiceFailed},
         }) {
        SCOPED_TRACE(f.name);
        server->script(kPromisePath, f.late ? timedOut("get_official_img") : f.script, 1);
        // Forgets the calls of earlier rows, so a "dismiss" found below belongs to this one.
        seam->calls.clear();
        openService(false);
        // Both halves are needed: before the request exists nothing is in flight either, and a
        // wait on that alone could end too early.
        ASSERT_TRUE(until([&] { return service->expensiveRequest && !service->expensiveRequest->inFlight(); }));
        endTimeOuts();
        // After -1 and 918 the shell's prompt takes the indicator down (recorded here).
        const bool central = std::string(f.name) == "-1" || std::string(f.name) == "918";
        // For the two central codes the condition is true at once. The dismissal is only recorded
        // there, so a wait for the indicator to go would run into its time limit.
        ASSERT_TRUE(until([&] { return loadingDone() || central; }));
        EXPECT_EQ(toastText(), f.toast);
        EXPECT_FALSE(pictureShown());
        if (central) {
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
            // Takes down by hand what the recorded dismissal left up, so the hubShowing check that
            // follows holds for these rows as well.
            KXLoadHubView::reset();
        }
        EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(alertShown());
        // In this row the address itself arrived and only the download failed. The page keeps such
        // an address, which changes what a retry does further down.
        const bool addressCame = std::string(f.name) == "no picture there";
        EXPECT_EQ(service->urlCache().count("guarantee"), addressCame ? 1u : 0u);
        // Clears this row's toast, or the next row's toastText could read it.
        ui::Hud::hideAll();

        // Away and back: an address not yet known is asked for again, and the picture comes.
        chooseTab("闪电退");
        // The fault was scripted for one request only, so this tab gets a normal answer and shows
        // that the page still works after the failure.
        ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
        const size_t before = asked("guarantee");
        chooseTab("正品保障");
        // Where no address is known, waiting for the count to grow makes sure the retry has really
        // gone out; the page could otherwise look settled before it asks. With a known address no
        // request is due, and settling is enough.
        ASSERT_TRUE(until([&] { return serviceSettled() && (addressCame || asked("guarantee") > before); }));
        // After "HTTP 500", for example, nothing was cached and one more request is expected.
        // After "no picture there" the kept address is used again and the count must stay as it
        // was.
        EXPECT_EQ(asked("guarantee"), before + (addressCame ? 0 : 1));
        // The kept address still points at a missing picture, so a picture is only awaited in the
        // rows that asked again.
        if (!addressCame) {
            ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
        }
        nav->popViewController(false);
        driver().runLoop();
        // Gives up the fixture's hold on the page before the next row scripts its fault, so the
        // next row starts without it.
        service.reset();
        KXLoadHubView::reset();
    }
}

// First loads a good page, then tries links that must leave it alone, then follows a real link,
// and finally opens pages that fail. The order matters, since the ignored links are judged against
// the address of the first load.
TEST_F(ProductPagesTest, TheWebPageFollowsOnlyWebAddressesAndSaysWhenALoadFails) {
    show(ui::ViewController::create());
    auto web = KXMallGoodWebViewController::create();
    web->setWebURL(server->baseUrl() + "/m/activity/coupon.html");
    web->setMyTitle("会员日");
    nav->pushViewController(web, false);
    ASSERT_TRUE(until([&] { return !web->MyWeb->isLoading() && loadingDone(); }));
    // The title given by the caller stays in the navigation bar even though the loaded document
    // has one of its own, checked on the next line.
    EXPECT_EQ(web->title(), "会员日");
    EXPECT_EQ(web->MyWeb->title(), "现金券翻倍");
    EXPECT_TRUE(web->nullView->isHidden());
    EXPECT_TRUE(web->MyWeb->scalesPageToFit);
    EXPECT_DOUBLE_EQ(web->MyWeb->frame().height(), MainScreen::bounds().height() - 64);
    // Taken after the first load has ended. Comparing with it shows that an ignored link neither
    // started a load nor changed the address.
    const std::string loaded = web->MyWeb->currentURL();

    // "objc:" calls of older pages, app hand-offs and local files go nowhere.
    for (const char* link : {"objc:doFunc1", "objc:doFunc2", "objc:", "tel:075512345678", "file:///etc/passwd",
                             "javascript:alert(1)", "weixin://dl/business"}) {
        SCOPED_TRACE(link);
        web->MyWeb->clickLink(link);
        driver().runLoop();
        // Checked straight after one turn of the run loop, so a load that had been started by the
        // click would still be seen.
        EXPECT_FALSE(web->MyWeb->isLoading());
        EXPECT_EQ(web->MyWeb->currentURL(), loaded);
        EXPECT_TRUE(loadingDone());
    }
    // Another web page is followed.
    web->MyWeb->clickLink(server->baseUrl() + "/m/activity/newcomer.html");
    ASSERT_TRUE(until([&] { return !web->MyWeb->isLoading() && loadingDone(); }));
    EXPECT_EQ(web->MyWeb->title(), "新用户专享");

    // A page that is not there, or a server that fails, shows the failure over the page.
    for (const std::string& url :
         {server->baseUrl() + "/m/activity/none.html", server->baseUrl() + "/m/activity/coupon.html"}) {
        SCOPED_TRACE(url);
        // The first address fails by itself because the sandbox has no such page. This one loaded
        // well at the top of the test, so it is made to fail for one request.
        if (url.ends_with("coupon.html")) server->script("/m/activity/coupon.html", sandbox::Scripted::http(500), 1);
        // A new controller for either address, so a failure view left over from the first cannot
        // pass for the second one's.
        auto failing = KXMallGoodWebViewController::create();
        failing->setWebURL(url);
        failing->setMyTitle("活动");
        nav->pushViewController(failing, false);
        ASSERT_TRUE(until([&] { return !failing->MyWeb->isLoading() && loadingDone(); }));
        EXPECT_FALSE(failing->nullView->isHidden());
        EXPECT_EQ(failing->nullView->descInfo(), "获取商品详细信息失败");
        EXPECT_EQ(driver().drawnTextFault("获取商品详细信息失败"), "");
        EXPECT_FALSE(failing->nullView->needTouch());
        EXPECT_FALSE(hubShowing());
        nav->popViewController(false);
        driver().runLoop();
    }
}

// The height changes on the way: the overlay starts from the 300 given here, grows to the whole
// screen, and shrinks to a size worked out from the screen's width.
TEST_F(ProductPagesTest, TheDescriptionGrowsFromTheBannerAndATapShrinksItAway) {
    show(ui::ViewController::create());
    const gfx::Rect screen = MainScreen::bounds();
    auto overlay = KXProductWebView::initWithFrame({0, 0, screen.width(), 300});
    overlay->setHtmlStr("<h3>极客派 K9 Pro</h3><p>骁龙旗舰芯片，120Hz 高刷屏。</p>");
    EXPECT_TRUE(overlay->clipsToBounds());
    // The web view has the full screen's size from the start, while the overlay around it is still
    // small. Clipping hides the rest, so growing the overlay uncovers the text without laying it
    // out again.
    EXPECT_EQ(overlay->webView->frame(), screen);
    overlay->showWithAnimation(true);
    // The overlay goes on the window rather than into the page, so it can cover the navigation bar
    // too.
    EXPECT_EQ(overlay->superview().get(), &app->window());
    driver().wait(0.5);
    EXPECT_EQ(overlay->frame(), screen);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 1);
    // Either way of finding the text will do: as text drawn on the screen, or in the HTML held by
    // the web view.
    EXPECT_TRUE(driver().findByTextContaining("骁龙旗舰芯片") ||
                overlay->webView->html().find("骁龙") != std::string::npos);

    // A tap on the page closes it: it shrinks to the banner's size as it fades, then goes.
    ASSERT_TRUE(driver().tap(*overlay->webView));
    // Short enough to land inside the fade. The half second after it carries the animation past
    // its end, where the overlay must be gone.
    driver().wait(0.15);
    EXPECT_LT(overlay->alpha(), 1);
    driver().wait(0.5);
    EXPECT_FALSE(overlay->superview());
    // The closing height comes from the screen's width, not from the frame passed in. On a screen
    // 375 wide it is 375 * 300 / 320 = 351.5625, against the 300 the overlay began with.
    EXPECT_EQ(overlay->frame(), (gfx::Rect{0, 0, screen.width(), screen.width() * 300 / 320}));
    // Closing again while away does nothing.
    overlay->dismiss();
    driver().wait(0.5);
    EXPECT_FALSE(overlay->superview());

    // Shown without animation it is centred on the screen at its own size.
    auto still = KXProductWebView::initWithFrame({0, 0, 200, 100});
    still->showWithAnimation(false);
    EXPECT_EQ(still->frame().center(), screen.center());
    // Nothing has dismissed this second overlay, so the test takes it off the window itself.
    still->removeFromSuperview();
}

// The page refuses automatic rotation and turns its views by transform instead. The test therefore
// reads bounds and transform of both the page's view and the movie player, first through a series
// of turns and then after closing.
TEST_F(ProductPagesTest, TheVideoTurnsWithTheDeviceAndClosesPortraitWhenItEnds) {
    auto root = ui::ViewController::create();
    show(root);
    const gfx::Rect screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height();
    auto player = KXMediaPlayViewController::initWithContentURL(server->baseUrl() + "/media/v/100001.mjpeg");
    root->presentViewController(player, false);
    // Slow frames, so the clip outlasts the turning.
    player->moviePlayer()->frameInterval = 60;
    ASSERT_TRUE(until([&] { return player->moviePlayer()->playbackState() == ui::PlaybackState::Playing; }));
    // The presentation may be held by the navigation controller or by the root page inside it, so
    // both are asked.
    auto presented = [&] { return nav->presentedViewController() || root->presentedViewController(); };
    EXPECT_TRUE(presented());
    EXPECT_FALSE(player->shouldAutorotate());

    // Bounds are in the view's own coordinates, so a quarter turn swaps them: a 375 by 667 screen
    // gives bounds of 667 by 375 with an angle of plus or minus 90 degrees.
    struct Turn {
        ui::DeviceOrientation orientation;
        gfx::Size bounds;
        double angle;
    };
    // The order of rows matters. FaceUp and FaceDown repeat the values of the row before them,
    // which shows that lying flat keeps the last turn rather than going back to portrait.
    for (const Turn& t : std::initializer_list<Turn>{
             {ui::DeviceOrientation::LandscapeLeft, {h, w}, M_PI_2},
             {ui::DeviceOrientation::FaceUp, {h, w}, M_PI_2},  // lying flat changes nothing
             {ui::DeviceOrientation::LandscapeRight, {h, w}, -M_PI_2},
             {ui::DeviceOrientation::FaceDown, {h, w}, -M_PI_2},
             {ui::DeviceOrientation::PortraitUpsideDown, {w, h}, M_PI},
             {ui::DeviceOrientation::Portrait, {w, h}, 0},
         }) {
        SCOPED_TRACE(static_cast<int>(t.orientation));
        driver().setDeviceOrientation(t.orientation);
        driver().wait(0.5);
        for (const auto& v : {player->view(), std::static_pointer_cast<ui::View>(player->moviePlayer())}) {
            EXPECT_EQ(v->bounds().size, t.bounds);
            const auto m = v->transform();
            // A rotation has its cosine in a and its sine in b, so atan2(b, a) gives the angle
            // back; a = 0, b = -1 gives -90 degrees. Upside down depends on the sign of a tiny
            // sine: a turn made with -M_PI would read back as -pi and fail here.
            EXPECT_NEAR(std::atan2(m.b, m.a), t.angle, 1e-9);
        }
    }

    // Turned sideways when the clip ends: back to portrait, and the player goes.
    driver().setDeviceOrientation(ui::DeviceOrientation::LandscapeLeft);
    driver().wait(0.5);
    // Put to landscape by the test, so that the later check for Portrait proves the player sets it
    // back on closing.
    ui::Application::shared().statusBarOrientation = ui::DeviceOrientation::LandscapeLeft;
    // Ends playback at once; the slowed clip would otherwise take long to reach its end.
    player->moviePlayer()->stop();
    ASSERT_TRUE(driver().waitUntil([&] { return !presented(); }));
    for (const auto& v : {player->view(), std::static_pointer_cast<ui::View>(player->moviePlayer())}) {
        EXPECT_EQ(v->bounds().size, screen.size);
        EXPECT_TRUE(v->transform().isIdentity());
    }
    EXPECT_EQ(ui::Application::shared().statusBarOrientation, ui::DeviceOrientation::Portrait);
    // It no longer listens to the device.
    driver().setDeviceOrientation(ui::DeviceOrientation::LandscapeRight);
    driver().wait(0.5);
    EXPECT_TRUE(player->view()->transform().isIdentity());
    // Puts the simulated device upright again, so the players below start from portrait.
    driver().setDeviceOrientation(ui::DeviceOrientation::Portrait);

    // A clip that cannot be played ends the same way.
    // A clip played to its end, and one that cannot be played, end the same way.
    for (const char* clip : {"/media/v/100139.mjpeg", "/media/v/none.mjpeg"}) {
        SCOPED_TRACE(clip);
        auto other = KXMediaPlayViewController::initWithContentURL(server->baseUrl() + clip);
        // These players keep their own frame interval, and the test does not stop them. Only the
        // end of the clip, or the failure to play it, can close them.
        root->presentViewController(other, false);
        driver().runLoop();
        EXPECT_TRUE(presented());
        ASSERT_TRUE(driver().waitUntil([&] { return !presented(); }));
    }
}

TEST_F(ProductPagesTest, TheQuantityDiscountPageScrollsItsPictureAndTakesDownTheIndicator) {
    show(ui::ViewController::create());
    // Raised before the page exists, so its absence after the push can only be the page's doing.
    KXLoadHubView::show();
    auto page = KXTheMoreTheCheaperViewController::initWithNibName();
    nav->pushViewController(page, false);
    driver().runLoop();
    EXPECT_FALSE(hubShowing());
    EXPECT_EQ(page->title(), "越买越省");
    EXPECT_EQ(driver().drawnTextFault("越买越省"), "");
    // The page holds these views weakly. Locking them once keeps both alive for the rest of the
    // test, and the assertion below catches a view that has already gone.
    auto scroll = page->scrollView.lock();
    auto picture = page->imgView.lock();
    ASSERT_TRUE(scroll && picture);
    ASSERT_FALSE(picture->image().isNull());
    EXPECT_DOUBLE_EQ(picture->frame().width(), scroll->frame().width());
    EXPECT_GT(scroll->contentSize().height, scroll->frame().height()) << "the picture is taller than the page";
    // Has an effect only because the content is taller than the visible area, which the check
    // above makes sure of.
    driver().scroll(*scroll, 0, 300);
    EXPECT_GT(scroll->contentOffset().y, 0);
    shot("product-cheaper.png");

    // Each time it comes back on view it takes the indicator down again.
    nav->pushViewController(ui::ViewController::create(), false);
    driver().runLoop();
    KXLoadHubView::show();
    nav->popViewController(false);
    driver().runLoop();
    EXPECT_FALSE(hubShowing());
}

// A product id is set here as on a real popup, yet the image stays null. The test fixes that
// state: layout and caption are drawn, and a reader finds no symbol in the snapshot.
TEST_F(ProductPagesTest, TheMemberCodeTwinDrawsTheLayoutWithoutACodeAndClosesOnATap) {
    show(ui::ViewController::create());
    auto popup = KXUserQrcodeView::instanceView();
    popup->productId = "100115";
    app->window().addSubview(popup);
    driver().runLoop();
    EXPECT_EQ(popup->frame(), MainScreen::bounds());
    EXPECT_EQ(driver().drawnTextFault("扫一扫二维码，查看商品详情"), "");
    // Nothing draws a code: a reader finds none on the screen.
    EXPECT_TRUE(gfx::readQRCodes(driver().snapshot()).empty());
    EXPECT_TRUE(popup->qrcodeImage.isNull());
    // The popup fills the screen, so a point near the corner, away from the caption, still hits
    // it.
    driver().tapAt({10, 40});
    driver().wait(0.15);
    // Still attached in the middle of the fade; it leaves the window only when the animation is
    // over.
    EXPECT_TRUE(popup->superview());
    EXPECT_LT(popup->alpha(), 1);
    driver().wait(0.5);
    EXPECT_FALSE(popup->superview());
}

TEST_F(ProductPagesTest, TheLinkRowSizesItsLabelToTheAddressOnce) {
    auto cell = KXMallProductUrlCell::create("url");
    cell->setFrame({0, 0, MainScreen::bounds().width(), 120});
    EXPECT_EQ(cell->titleBtn->titleForState(ui::ControlStateBit::Normal).value_or(""), "商品链接");
    EXPECT_EQ(cell->titleBtn->frame(), (gfx::Rect{10, 10, 100, 30}));
    const std::string longURL = "https://item.jd.com/100012345678.html?spm=a1z10.3-c.w4002-2279.9.6a2b&from=share";
    // Placed on the window because the checks of drawn text look at what is really on the screen.
    app->window().addSubview(cell);
    // No address: an empty label of the padding alone.
    cell->setUrlString("");
    // With no text the label measures 0 by 0, so 2 by 4 is the padding. The same 2 points explain
    // the limit of 302 used for real addresses.
    EXPECT_EQ(cell->urlLab->frame(), (gfx::Rect{10, 40, 2, 4}));
    struct Case {
        std::string url;
        bool wraps;
    };
    // The long address has to come last: the check after the loop sets it again and relies on the
    // cell already holding it.
    for (const Case& c : {Case{"https://t.cn/A6x", false}, Case{longURL, true}}) {
        SCOPED_TRACE(c.url);
        cell->setUrlString(c.url);
        driver().runLoop();
        const gfx::Rect f = cell->urlLab->frame();
        EXPECT_EQ(f.x(), 10);
        EXPECT_EQ(f.y(), 40);
        EXPECT_EQ(cell->urlLab->text(), c.url);
        // Within the 300 points the row gives it, the whole address drawn.
        EXPECT_LE(f.width(), 302);
        EXPECT_EQ(driver().drawnTextFault(c.url), "");
        // 30 points lie between one line and two, so the check tells wrapping from not wrapping
        // without fixing the font's exact line height.
        if (c.wraps)
            EXPECT_GT(f.height(), 30) << "a long address wraps";
        else
            EXPECT_LT(f.height(), 30) << "a short one takes one line";
    }
    // The counter goes up when the label is measured. Setting the same address again must leave it
    // alone, so a reused row does not pay for the layout twice.
    const int sized = cell->sizings;
    cell->setUrlString(longURL);
    EXPECT_EQ(cell->sizings, sized);
    EXPECT_EQ(driver().drawnTextFault("商品链接"), "");
}

// The first half checks what goes out and that a normal reply gives entries. The second feeds
// scripted bodies to the parser, where a wrong shape must give an empty list, not a missing reply.
TEST_F(ProductPagesTest, RecommendationsSendTheirFieldsAndReadTheirVariants) {
    signIn("100861");
    auto req = KXMallGuessFavoriteRequest::create();
    req->productCode = "100001";
    auto out = sendAndWait(req);
    const std::string path = "/recommend/queryRecommendProduct.action";
    EXPECT_EQ(sent(path, "productCode"), "100001");
    // The test sets no row limit, yet the number is sent as 0. Unset text fields behave
    // differently and are left out of the request altogether.
    EXPECT_EQ(sent(path, "maxRows"), "0");
    // The request is not given a user here; the id comes from the member signed in above.
    EXPECT_EQ(sent(path, "userId"), "100861");
    for (const char* absent : {"data", "brandCode", "categoryCode", "recType"}) EXPECT_FALSE(sentHas(path, absent));
    auto reply = out->result.as<KXMallGuessFavoriteResponse>();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->recommendGoods.empty());

    struct Case {
        const char* name;
        nlohmann::ordered_json body;
        size_t entries;
    };
    // In the third row the inner braces hold one pair that starts with a string, which nlohmann
    // turns into the object {"a": 1}, so productList is not a list. In the last row the two groups
    // become an array of two objects.
    for (const Case& c : std::initializer_list<Case>{
             {"no data", {{"status", "200"}}, 0},
             {"data not a dictionary", {{"status", "200"}, {"data", "x"}}, 0},
             {"list not a list", {{"status", "200"}, {"data", {{"productList", {{"a", 1}}}}}}, 0},
             {"a hotel and a product",
              {{"status", "200"},
               {"data",
                {{"productList",
                  {{{"productId", "h1"}, {"productName", "海景酒店"}, {"hotelType", "1"}},
                   {{"productId", "100002"}, {"productName", "极客派"}}}}}}},
              2},
         }) {
        SCOPED_TRACE(c.name);
        server->script(path, sandbox::Scripted::withJson(c.body), 1);
        auto again = KXMallGuessFavoriteRequest::create();
        again->brandCode = "b1";
        auto got = sendAndWait(again)->result.as<KXMallGuessFavoriteResponse>();
        ASSERT_TRUE(got);
        // Fatal on purpose: the indexing below would run past the end of a shorter list.
        ASSERT_EQ(got->recommendGoods.size(), c.entries);
        if (c.entries == 2) {
            // The entry with hotelType becomes the hotel variant and the other does not, and the
            // entries keep the order of the reply.
            EXPECT_TRUE(std::dynamic_pointer_cast<KXHotelListSummary>(got->recommendGoods[0]));
            EXPECT_FALSE(std::dynamic_pointer_cast<KXHotelListSummary>(got->recommendGoods[1]));
            EXPECT_EQ(*got->recommendGoods[1]->productId, "100002");
        }
    }
}

}  // namespace

// Checks that an address arriving late does not disturb the tab now shown but is still remembered.
// The test stands outside the unnamed namespace, whose fixture stays visible in the rest of this
// source file.
TEST_F(ProductPagesTest, AnAddressForATabLeftMeanwhileDoesNotReplaceThePictureShown) {
    openService(false);
    ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
    const std::string guaranteeURL = service->urlCache().at("guarantee");
    // "假1赔13" asked for, and "正品保障" chosen again before its address comes.
    server->script(kPromisePath, sandbox::Scripted::delayed(std::chrono::milliseconds(800)), 1);
    chooseTab("假1赔13");
    // Without this the test would prove nothing: had the address come already, there would be no
    // late reply to ignore.
    ASSERT_TRUE(service->expensiveRequest && service->expensiveRequest->inFlight());
    chooseTab("正品保障");
    ASSERT_TRUE(until([&] { return !service->expensiveRequest->inFlight() && serviceSettled(); }));
    // Leaves time for a wrongly started download to finish and replace the picture before it is
    // checked.
    driver().wait(0.5);
    EXPECT_EQ(service->filterType, 0);
    // Shared pixels prove that it is the very picture cached for this address; equal sizes could
    // not tell two tabs' pictures apart.
    EXPECT_TRUE(service->imageView()->image().sharesPixelsWith(ui::ImageLoader::shared().cachedImage(guaranteeURL)));
    EXPECT_FALSE(hubShowing());
    // The late address is kept: the tab it was for shows its picture without asking again.
    ASSERT_EQ(service->urlCache().count("fake"), 1u);
    // Read only after the late reply has come, so the delayed request is already in the count and
    // another one would show.
    const size_t fakeAsked = asked("fake");
    chooseTab("假1赔13");
    ASSERT_TRUE(until([&] { return pictureShown() && serviceSettled(); }));
    EXPECT_EQ(asked("fake"), fakeAsked);
    EXPECT_TRUE(service->imageView()->image().sharesPixelsWith(
        ui::ImageLoader::shared().cachedImage(service->urlCache().at("fake"))));
}
