/*
 * Drives the tab root with touches and checks switching, the bar's layout and drawing, the
 * pictures a hidden tab lets go, dragging back, and the navigation bar themes. Time and touches go
 * through the test driver, and results are read from the fields of the tab container and its
 * navigation controllers. Each push in a navigation controller adds a screenshot of the screen
 * being left, so the list stays one shorter than the stack, and a drag shows the last one behind
 * the moving view. Positions are points on a 320 by 568 screen, except where a test builds its own
 * app.
 */
#include "ShellTestEnv.h"
#include "flight/KXFlightSearchViewController.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/home/KXMallHomeViewController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "shell/KXEarnTicketViewController.h"
#include "support/HostilePictures.h"

namespace {

// Records the appearance calls it gets.
class RecordingScreen : public KXMallViewBaseController {
public:
    std::vector<std::string> calls;
    // Of the four overrides only this one passes the call on to the base class; the others just
    // record it.
    void viewWillAppear(bool a) override {
        KXMallViewBaseController::viewWillAppear(a);
        calls.push_back("willAppear");
    }
    void viewDidAppear(bool) override { calls.push_back("didAppear"); }
    void viewWillDisappear(bool) override { calls.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { calls.push_back("didDisappear"); }
};

// Counts the reloads the tab container asks for.
class CountingHome : public KXMallHomeViewController {
public:
    int reloadCount = 0;
    // The base reload is not called, so the count rises without any content being fetched.
    void reloadAllData() override { ++reloadCount; }
};

}  // namespace

// The spy sits on top of tab 0's stack, so an appearance call has to travel from the tab container
// through the navigation controller to reach it.
TEST_F(ShellTestEnv, TabsSwitchWithAppearanceCalls) {
    launch();
    auto t = tabs();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->viewControllers.size(), 4u);
    auto mallNav = t->viewControllers[0];
    auto spy = std::make_shared<RecordingScreen>();
    mallNav->pushViewController(spy, false);
    driver().runLoop();
    // Drops the calls made by the push itself, so the list below holds those of the tab switch
    // alone.
    spy->calls.clear();
    t->setCurrentSelectIndex(2);
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"willDisappear", "didDisappear"}));
    // The view of the tab left behind is taken out of the hierarchy, not just covered.
    EXPECT_EQ(mallNav->view()->superview(), nullptr);
    EXPECT_EQ(t->viewControllers[2]->view()->superview(), t->view());
    EXPECT_EQ(t->activeIndex, 2u);
    EXPECT_EQ(t->tabbar->currentIndex, 2);
    // The earn tab reports its page view when it appears.
    auto& log = sdk::ServiceLog::entries();
    EXPECT_NE(std::find(log.begin(), log.end(), "analytics.begin PageKXEarnTicketViewController"), log.end());
    spy->calls.clear();
    t->setCurrentSelectIndexAnimated(2, true);  // already active: nothing
    t->setCurrentSelectIndex(0);
    // Only the return to tab 0 is in the list, so choosing the active tab 2 again sent the spy
    // nothing.
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"willAppear", "didAppear"}));
}

// A tab not seen holds neither its downloaded pictures nor its large named ones, as a covered
// screen does; chosen again, it shows them as before.
TEST_F(ShellTestEnv, ATabNotSeenLetsItsPicturesGoAndTakesThemBack) {
    launch();
    auto t = tabs();
    ASSERT_TRUE(t);
    auto& loader = ui::ImageLoader::shared();
    const std::string url = "https://img.club.example/tabs/photo";
    // Stored under its URL in advance, so loading the photo does not depend on a server.
    loader.storeImage(url, testsupport::blackAndWhitePNG(300, 300));
    auto screen = ui::ViewController::create();
    auto background = ui::ImageView::create(gfx::imageNamed("kj_i_top"));
    auto photo = ui::ImageView::create(gfx::Rect{20, 20, 150, 150});
    screen->view()->addSubview(background);
    screen->view()->addSubview(photo);
    loader.setImage(photo, url);
    t->viewControllers[0]->pushViewController(screen, false);
    // The photo arrives later than the call that asks for it, and its pixels can only be noted
    // once it is there.
    driver().waitUntil([&] { return !photo->image().isNull(); });
    // The serial tells one set of decoded pixels from another. If the same name gives a different
    // serial after the switch, the picture was read anew, so nothing had held on to the old
    // pixels.
    const uint64_t backgroundPixels = background->image().pixelsSerial();
    const std::string look = photo->image().rgba();

    t->setCurrentSelectIndex(2);
    EXPECT_TRUE(background->image().isNull());
    EXPECT_TRUE(photo->image().isNull());
    EXPECT_NE(gfx::imageNamed("kj_i_top").pixelsSerial(), backgroundPixels) << "read again: no one kept it";

    t->setCurrentSelectIndex(0);
    // The photo comes back through the loader and may take a while, so the test waits for it
    // before comparing.
    driver().waitUntil([&] { return !photo->image().isNull(); });
    EXPECT_FALSE(background->image().isNull());
    EXPECT_EQ(background->image().size(), gfx::Size(320, 247));
    // Compared inside EXPECT_TRUE so that a failure does not print two whole pixel buffers.
    EXPECT_TRUE(photo->image().rgba() == look);
    // The loader is shared by the tests of this process, so the pictures it holds in memory are
    // dropped here.
    loader.clearMemory();
}

TEST_F(ShellTestEnv, TabBarTouchesPickTheSlot) {
    launch();
    auto bar = tabs()->tabbar;
    struct Case {
        double x;
        int64_t index;
    };
    // The slots are not even quarters of the 320 points: 83 and 84.9, past a quarter at 80, still
    // belong to slot 0, and slot 1 begins at exactly 85.
    for (Case c : {Case{2, 0}, Case{83, 0}, Case{84.9, 0}, Case{85, 1}, Case{170, 2}, Case{319, 3}})
        EXPECT_EQ(bar->indexForX(c.x), c.index) << c.x;
    // A tap in the window on the "我的" slot switches to tab 3.
    driver().tapAt({300, 568 - 10});
    EXPECT_EQ(tabs()->activeIndex, 3u);
    // A double tap on the mall slot while another tab is shown: the first tap switches, the second reloads.
    auto home = std::make_shared<CountingHome>();
    tabs()->homeViewController = home;
    // The second argument is the tap count of the touch, so a double tap is sent as two calls,
    // with 1 and then 2.
    driver().tapAt({40, 568 - 10}, 1);
    driver().tapAt({40, 568 - 10}, 2);
    EXPECT_EQ(tabs()->activeIndex, 0u);
    EXPECT_EQ(home->reloadCount, 1);
}

TEST_F(ShellTestEnv, ADoubleTapOnTheMallTabBringsTheHomeBackToItsTopAndReloadsIt) {
    launch();
    driver().wait(10);  // the launch transition
    auto home = tabs()->homeViewController;
    ASSERT_TRUE(home);
    // Scrolling to 900 needs content that tall, so the sections must be loaded first.
    ASSERT_TRUE(untilSettled([&] { return home->totalSection > 1 && !home->isHomeLoading(); }));
    home->collectionView->setContentOffset({0, 900});
    ASSERT_TRUE(driver().waitIdle());
    // The launch has already asked for this page, so later counts are compared with this one.
    const size_t before = server->requestsTo("/index/getBoardContent.action").size();
    driver().tapAt({40, 568 - 10}, 1);  // on the shown tab: nothing
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(home->collectionView->contentOffset().y, 900);
    EXPECT_EQ(server->requestsTo("/index/getBoardContent.action").size(), before);
    driver().tapAt({40, 568 - 10}, 2);
    ASSERT_TRUE(untilSettled([&] { return !home->isHomeLoading(); }));
    EXPECT_EQ(home->collectionView->contentOffset().y, 0);
    // One more request than before: the double tap reloads once, and the single tap has added
    // none.
    EXPECT_EQ(server->requestsTo("/index/getBoardContent.action").size(), before + 1);
    EXPECT_TRUE(driver().findByText("特惠专区"));
}

TEST_F(ShellTestEnv, TabBarHidesOnFirstRequestAndShowsTheCartDot) {
    launch();
    auto t = tabs();
    auto bar = t->tabbar;
    // The bar is 48 points high, so it sits at 520 when shown. Hidden, it starts at 568, just
    // below the screen.
    double shownY = 568 - 48;
    t->setTabbarShow(false);  // the very first request hides the visible bar
    driver().wait(0.4);
    EXPECT_DOUBLE_EQ(bar->frame().y(), 568);
    // Only the stored flag is set here; the dot on tab 3 must follow from it when the bar is
    // shown.
    defaults().setBool(kShoppingCarHasNew, true);
    t->setTabbarShow(true);
    driver().wait(0.4);
    EXPECT_DOUBLE_EQ(bar->frame().y(), shownY);
    EXPECT_TRUE(t->items[3]->hasNew);
    t->setStatusAtIndex(false, 3);
    EXPECT_FALSE(t->items[3]->hasNew);
    t->setStatusAtIndex(true, 4);  // beyond the tabs: ignored
    for (auto& item : t->items) EXPECT_FALSE(item->hasNew);
}

TEST_F(ShellTestEnv, TabTitlesAreDrawnInsideTheBar) {
    launch();
    driver().wait(10);  // let the launch transition end
    gfx::Image shot = driver().snapshot();
    const double s = shot.scale();
    const int bottom = shot.pixelHeight(), slot = shot.pixelWidth() / 4;
    // A pixel counts as ink when its red or blue is below 0.9, so near-white ground is blank and a
    // dark or strongly coloured glyph is not.
    auto ink = [&](int x, int y) { return shot.pixel(x, y).r < 0.9 || shot.pixel(x, y).b < 0.9; };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The title's glyphs lie between the icon and the bar's last point, which stays blank.
        int lowest = -1;
        // Searches the last 20 points of the slot, converted to pixels. Rows are visited
        // downwards, so lowest ends up as the bottom row with ink, or stays -1 when there is none.
        for (int y = bottom - int(20 * s); y < bottom; ++y)
            for (int x = i * slot; x < (i + 1) * slot; ++x)
                if (ink(x, y)) lowest = y;
        ASSERT_GE(lowest, 0) << "no title drawn";
        // One point is s pixels: at a scale of 2 the last two rows must be blank.
        EXPECT_LT(lowest, bottom - int(s)) << "the title runs to the screen's edge";
    }
}

TEST_F(ShellTestEnv, TabBarIsTallerOnTheWiderScreen) {
    // The app made by the fixture goes before its replacement is built, so there are never two at
    // once.
    app.reset();
    app = std::make_unique<testing::App>(testing::App::Options{{375, 667}, true});
    // Gives the run loop the fixture's clock again after the app has been replaced, before
    // launch() starts to wait.
    fnd::RunLoop::main().setClock(clock);
    launch();
    // The height grows with the width: 48 * 375 / 320 = 56.25.
    EXPECT_DOUBLE_EQ(tabs()->tabbar->frame().height(), 56.25);
}

// Works on the navigation controller of tab 0, which holds only its root when a test begins. Each
// push() therefore makes a depth of 2 or more, which a drag needs.
class DragBackTest : public ShellTestEnv {
protected:
    std::shared_ptr<KXNavigationController> nav;

    void SetUp() override {
        ShellTestEnv::SetUp();
        launch();
        driver().wait(10);  // let the launch transition end
        nav = tabs()->viewControllers[0];
    }

    std::shared_ptr<KXMallViewBaseController> push() {
        auto s = KXMallViewBaseController::create();
        // Pushed without animation and followed by a run loop turn, so the screen is in place
        // before a test touches it.
        nav->pushViewController(s, false);
        driver().runLoop();
        return s;
    }

    // Presses at x 100, moves 20 pt (the pan begins there), then dx further, and lifts.
    void drag(double dx) {
        auto t = driver().touchDown({100, 300});
        driver().wait(0.02);
        driver().touchMove(t, {120, 300});
        driver().wait(0.02);
        driver().touchMove(t, {120 + dx, 300});
        driver().wait(0.02);
        driver().touchUp(t);
        // Leaves time for the view to slide out or back, since the stack and the frame are checked
        // at rest.
        driver().wait(0.5);
    }
};

TEST_F(DragBackTest, ReleasePastFiftyPointsPops) {
    struct Case {
        double dx;
        size_t depthAfter;
    };
    // dx counts from x 120, where the pan began. A release at exactly 50 slides back and keeps
    // both screens; 50.5 pops the top one.
    for (Case c : {Case{50, 2u}, Case{50.5, 1u}}) {
        SCOPED_TRACE(c.dx);
        push();
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        drag(c.dx);
        EXPECT_EQ(nav->viewControllers().size(), c.depthAfter);
        // Whichever way the drag ends, the view is back at 0, nothing is moving and the background
        // is hidden.
        EXPECT_DOUBLE_EQ(nav->view()->frame().x(), 0);
        EXPECT_FALSE(nav->isMoving);
        EXPECT_EQ(nav->screenShotsList.size(), c.depthAfter - 1);
        EXPECT_TRUE(nav->backgroundView->isHidden());
        // The round that did not pop still has its screen on the stack; without this the next
        // round would start at a depth of 3.
        if (nav->viewControllers().size() > 1) nav->popToRootViewController(false);
        driver().runLoop();
    }
}

TEST_F(DragBackTest, DragPlacesScreenShotAndMask) {
    push();
    auto t = driver().touchDown({100, 300});
    driver().wait(0.02);
    driver().touchMove(t, {120, 300});
    struct Case {
        double dx, x, scale, alpha;
    };
    // Scale and mask follow the offset x over the 320 points of width: scale = 0.95 + 0.05 * x /
    // 320 and alpha = 0.6 - 0.4 * x / 320. At 160 that gives 0.975 and 0.4. Offsets are held
    // between 0 and 320, so -30 counts as 0 and 500 as 320.
    for (Case c : {Case{-30, 0, 0.95, 0.6}, Case{160, 160, 0.975, 0.4}, Case{500, 320, 1.0, 0.2}}) {
        SCOPED_TRACE(c.dx);
        driver().wait(0.02);
        driver().touchMove(t, {120 + c.dx, 300});
        EXPECT_DOUBLE_EQ(nav->view()->frame().x(), c.x);
        EXPECT_NEAR(nav->lastScreenShotView->transform().a, c.scale, 1e-9);
        EXPECT_NEAR(nav->blackMask->alpha(), c.alpha, 1e-9);
    }
    // One touch has served all three positions. It is lifted at the last one, far past 50 points,
    // so the screen is popped.
    driver().touchUp(t);
    driver().wait(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(DragBackTest, DragNeedsTwoScreensAndTheTopScreensConsent) {
    // With only the root on the stack there is nothing to go back to, so the same distance that
    // pops elsewhere does nothing here.
    drag(120);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(nav->isMoving);
    auto top = push();
    top->canDragBack = false;
    drag(120);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // A screen that is not one of ours may always be dragged back.
    nav->pushViewController(ui::ViewController::create(), false);
    driver().runLoop();
    drag(120);
    // The plain controller made the stack three deep, so a depth of 2 means it was popped, even
    // though the screen below it refuses to be dragged.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // Switched off, then on twice: one recognizer.
    nav->setEnableSwip(false);
    drag(120);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    nav->setEnableSwip(true);
    nav->setEnableSwip(true);
    // The view may carry other recognizers, so only entries equal to the controller's own are
    // counted; adding it twice would give 2.
    size_t pans = 0;
    for (auto& g : nav->view()->gestureRecognizers())
        if (g == nav->recognizer) ++pans;
    EXPECT_EQ(pans, 1u);
}

TEST_F(DragBackTest, ScreenshotsFollowTheStack) {
    // Four pushes leave four screenshots. Going to the root drops them all at once, and the next
    // push must start again at one, with none left from before.
    for (int i = 0; i < 4; ++i) push();
    EXPECT_EQ(nav->screenShotsList.size(), 4u);
    nav->popToRootViewController(false);
    driver().runLoop();
    EXPECT_TRUE(nav->screenShotsList.empty());
    push();
    EXPECT_EQ(nav->screenShotsList.size(), 1u);
}

// Every push draws its screenshot over one kept bitmap: the screenshots already kept for the
// screens below are their own, each the screen as it was when left.
TEST_F(DragBackTest, EveryScreenBelowKeepsItsOwnScreenshot) {
    const gfx::Color colors[] = {gfx::Color::rgb255(200, 30, 30), gfx::Color::rgb255(30, 160, 60),
                                 gfx::Color::rgb255(40, 40, 200)};
    std::vector<gfx::Image> left;
    for (const auto& color : colors) {
        // Taken just before the push, this is the picture the push itself should store. From the
        // second round on it shows the colour set in the round before.
        left.push_back(nav->capture());
        push()->view()->setBackgroundColor(color);
        driver().runLoop();
    }
    ASSERT_EQ(nav->screenShotsList.size(), 3u);
    for (size_t i = 0; i < left.size(); ++i) {
        // The list keeps its screenshots packed, so each is unpacked before its pixels are
        // compared.
        const gfx::Image kept = nav->screenShotsList[i].unpack();
        EXPECT_EQ(kept.size(), left[i].size()) << i;
        EXPECT_TRUE(kept.rgba() == left[i].rgba()) << "screenshot " << i;
    }
    // Keeps the loop above meaningful: if the screens looked alike, screenshots sharing one bitmap
    // would match as well.
    EXPECT_FALSE(left[1].rgba() == left[2].rgba());
}

TEST_F(DragBackTest, DragShowsTheScreenBelowAsItWasWhenPushed) {
    // The expected picture has to be taken before the push, while the lower screen is still the
    // one shown.
    const gfx::Image below = nav->capture();
    push();
    auto t = driver().touchDown({100, 300});
    driver().wait(0.02);
    driver().touchMove(t, {120, 300});
    driver().wait(0.02);
    driver().touchMove(t, {200, 300});
    // The finger is still down, 80 points past the start of the pan, so the screenshot view can be
    // examined in the middle of the drag.
    ASSERT_NE(nav->lastScreenShotView, nullptr);
    const gfx::Image& shown = nav->lastScreenShotView->image();
    EXPECT_EQ(shown.size(), below.size());
    EXPECT_EQ(shown.scale(), below.scale());
    EXPECT_TRUE(shown.rgba() == below.rgba());
    driver().touchUp(t);
    driver().wait(0.5);
    // 80 points are past the limit of 50, so lifting the finger pops the screen.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ShellTestEnv, BaseScreensThemeTheBarAndPlaceTheBackItem) {
    launch();
    auto nav = tabs()->viewControllers[0];
    auto root = tabs()->homeViewController;
    // The mall home keeps its own left item, the category button, and gets no back item.
    ASSERT_NE(root->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(driver().drawnTextFault("分类"), "");
    // The theme is read from the navigation controller, which its screens share. The flight search
    // changes it from 1 to 2, and popping that screen has to bring 1 back for the home.
    EXPECT_EQ(KXCustomNavItemViewController::themeOf(*nav), 1u);
    auto blue = KXFlightSearchViewController::create();
    nav->pushViewController(blue, false);
    driver().runLoop();
    EXPECT_EQ(KXCustomNavItemViewController::themeOf(*nav), 2u);
    EXPECT_NE(blue->navigationItem()->leftBarButtonItem(), nullptr);
    nav->popViewController(false);
    driver().runLoop();
    EXPECT_EQ(KXCustomNavItemViewController::themeOf(*nav), 1u);
    // The way a base screen is created decides its default: made with NibInit it refuses dragging
    // back, made without it allows it.
    auto nib = KXCustomNavItemViewController::create(NibInit{});
    EXPECT_FALSE(nib->canDragBack);
    EXPECT_TRUE(KXCustomNavItemViewController::create()->canDragBack);
}
