/*
 * Starts the whole app in the test environment and checks what a launch leaves behind: the calls
 * made to outside services, the screens registered by name, the root screen, and the falling-tile
 * transition that uncovers the tabs. The transition is also tested alone, with a fixed seed so
 * that two runs can be compared pixel by pixel. The last tests look at work put off until needed,
 * pictures still under the tab bar and a list opened offline. Time moves through the driver, so
 * the order of launch, wait and check matters throughout.
 */
#include "ShellTestEnv.h"
#include "kit/KXNavigationController.h"
#include "kit/KitImages.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/merchant/BusinessRootCtrl.h"
#include "mall/home/KXMallHomeFashionTileCell.h"
#include "mall/home/KXMallHomeViewController.h"
#include "platform/gfx/Context.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "shell/KXGuideViewController.h"
#include "shell/TileFallView.h"

namespace {

std::vector<std::string> launchEntries() {
    std::vector<std::string> out;
    for (const auto& e : sdk::ServiceLog::entries())
        if (e.rfind("sound.", 0) != 0) out.push_back(e);
    return out;
}

// Looks only at the window's direct subviews, where the transition is laid over the root screen's
// view.
bool hasTileFall(ui::Window& w) {
    for (auto& v : w.subviews())
        if (std::dynamic_pointer_cast<TileFallView>(v)) return true;
    return false;
}

}  // namespace

TEST_F(ShellTestEnv, LaunchRegistersOutsideServicesInOrder) {
    launch();
    std::string wx = kWechatAppId(), qq = kQQAppId();
    std::vector<std::string> expected = {
        std::string("map.start ") + KXAppDelegate::kMapLicenceKey,
        "share.appKey " + kAnalyticsAppKey(),
        "analytics.start " + kAnalyticsAppKey() + " policy=1 channel=1",
        "analytics.version 4.2.0",
        "share.wechat " + wx + " " + KXAppDelegate::kShareRedirectURL + " secret",
        "share.hideNotInstalled qq,qzone,wxsession,wxtimeline",
        std::string("share.sinaSSO ") + KXAppDelegate::kShareRedirectURL,
        "share.qqWebView NO",
        "share.qq " + qq + " " + KXAppDelegate::kShareRedirectURL + " key",
        "qq.auth " + qq,
        "wechat.register " + wx,
        // The mall home, the first tab, comes on screen: its page view and the shake to share.
        "analytics.begin PageKXMallHomeViewController",
        "share.shakeThreshold 1.2",
        "share.shake.register",
        "push.register " + kPushApiKey() + " mode=1",
        "share.didBecomeActive",
    };
    // Compares the whole list, so an extra, missing or moved entry fails. It has to run before the
    // wait below, which adds the reachability entry.
    EXPECT_EQ(launchEntries(), expected);
    EXPECT_EQ(ui::Application::shared().registeredRemoteNotificationTypes(), 7);
    driver().wait(0.6);  // reachability starts one second after launch
    EXPECT_EQ(launchEntries().back(), "reachability.start");
    EXPECT_EQ(fnd::UserDefaults::standard().string(kCurrentCity), "深圳");
}

// Lower features open these by name; the launch has every owner register them.
TEST_F(ShellTestEnv, LaunchRegistersTheScreensFeaturesOpenByName) {
    launch();
    // Builds each screen instead of only looking up its name. The check doesn't stop at the first
    // failure, so one run reports every name that is not registered.
    for (const char* name : {screens::kActivateV2,       screens::kOnlineBuyCardFirstStep,
                             screens::kPaymentSuccess,   screens::kShareGetPoint,
                             screens::kFlightSearch,     screens::kFlightOrderList,
                             screens::kFlightWapPay,     screens::kPassengerList,
                             screens::kHotelMain,        screens::kHotelOrderList,
                             screens::kFlowerDetail,     screens::kFlowerSubList,
                             screens::kFlowerOrderList,  screens::kFlowerMain,
                             screens::kEmployeesOrder,   screens::kFlightDate,
                             screens::kCallTaxi,         screens::kTaxiOrderList,
                             screens::kInsurance,        screens::kCIBaseInfo,
                             screens::kCIOrderList,      screens::kLuckyHome,
                             screens::kMyDesireDetail,   screens::kMyDesirePool,
                             screens::kRedpacketsHome,   screens::kGroupProtocol,
                             screens::kMeituanOrderList, screens::kQRCodeEncoder,
                             screens::kQRCodeReader,     screens::kBusinessMap,
                             screens::kBusinessRoot,     screens::kOrderGroup,
                             screens::kPayCode,          screens::kNormalLeak}) {
        EXPECT_NE(ScreenRegistry::shared().make(name), nullptr) << name;
    }
}

TEST_F(ShellTestEnv, RootFollowsTheGuideFlagOfTheVersion) {
    struct Case {
        bool seen;
        bool tabRoot;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.seen);
        // Clears the flag left by the round before, so the value read further down belongs to this
        // launch. Both rounds must end with it set.
        defaults().remove("Guidance4.2.0");
        sdk::ServiceLog::clear();
        launch(c.seen);
        auto root = app->window().rootViewController();
        EXPECT_EQ(std::dynamic_pointer_cast<KXTabbarViewController>(root) != nullptr, c.tabRoot);
        EXPECT_EQ(std::dynamic_pointer_cast<KXGuideViewController>(root) != nullptr, !c.tabRoot);
        // The tiles fall only over the tabs; a launch into the guide has no transition yet.
        EXPECT_EQ(hasTileFall(app->window()), c.tabRoot);
        EXPECT_EQ(ui::Application::shared().statusBarHidden, !c.tabRoot);
        EXPECT_TRUE(defaults().boolean("Guidance4.2.0"));
        // The application object is shared and outlives the round, so the bar hidden by the guide
        // is put back by hand.
        ui::Application::shared().statusBarHidden = false;
        driver().wait(10);  // the launch transition ends
    }
}

TEST_F(ShellTestEnv, GuideEntersTheTabsWithTheTransition) {
    launch(false);
    auto guide = std::dynamic_pointer_cast<KXGuideViewController>(app->window().rootViewController());
    ASSERT_TRUE(guide);
    // One page is as wide as the scroll view, so an offset of 3 * w shows the page with index 3.
    double w = guide->scrollView->bounds().width();
    // The enter button's picture is drawn once its page comes into view, not for the first frame.
    std::shared_ptr<ui::Button> enter;  // off the screen, so looked for in the pages themselves
    for (auto& page : guide->scrollView->subviews())
        for (auto& v : page->subviews())
            if (v->testId == "guide-enter") enter = std::dynamic_pointer_cast<ui::Button>(v);
    ASSERT_TRUE(enter);
    // Must be read before any scrolling: a picture present already would mean it was drawn for the
    // first frame.
    EXPECT_TRUE(enter->backgroundImageForState(ui::ControlStateBit::Normal).isNull());
    // Halfway between pages 3 and 4, so the last page is only half in view; the picture must be
    // there by then, not just when scrolling ends.
    guide->scrollView->setContentOffset({3.5 * w, 0});
    driver().runLoop();
    EXPECT_EQ(enter->backgroundImageForState(ui::ControlStateBit::Normal).size(), gfx::Size(140, 40));
    guide->scrollView->setContentOffset({4 * w, 0});
    driver().runLoop();
    // The page dots are hidden on the last page and come back with the right page marked when the
    // member scrolls back.
    EXPECT_TRUE(guide->pageControl->isHidden());
    guide->scrollView->setContentOffset({3 * w, 0});
    driver().runLoop();
    EXPECT_FALSE(guide->pageControl->isHidden());
    EXPECT_EQ(guide->pageControl->currentPage, 3);
    // Back to the last page, since the button has to be on screen to be tapped.
    guide->scrollView->setContentOffset({4 * w, 0});
    driver().runLoop();
    ASSERT_TRUE(driver().tapTestId("guide-enter"));
    ASSERT_TRUE(tabs());
    // The delegate's own reference must follow the change of root.
    EXPECT_EQ(delegate->baseContentView, tabs());
    EXPECT_FALSE(ui::Application::shared().statusBarHidden);
    EXPECT_TRUE(hasTileFall(app->window()));
    driver().wait(10);  // the tiles fall away and the view removes itself
    EXPECT_FALSE(hasTileFall(app->window()));
}

TEST(TileFallViewTest, TextureSideAndLaunchPicture) {
    // In these cases the side is the smallest power of two that holds the longer edge: 1136 is
    // over 1024 and gives 2048, 2208 is over 2048 and gives 4096, and 400 gives 512.
    EXPECT_EQ(TileFallView::textureSideFor({640, 1136}), 2048);
    EXPECT_EQ(TileFallView::textureSideFor({750, 1334}), 2048);
    EXPECT_EQ(TileFallView::textureSideFor({1242, 2208}), 4096);
    EXPECT_EQ(TileFallView::textureSideFor({300, 400}), 512);
    // Picked by screen height in points. The names are C strings, so the text is compared and not
    // the pointers.
    EXPECT_STREQ(TileFallView::launchImageName(480), "LaunchImage");
    EXPECT_STREQ(TileFallView::launchImageName(568), "LaunchImage-568h");
    EXPECT_STREQ(TileFallView::launchImageName(667), "LaunchImage-800-667h");
    EXPECT_STREQ(TileFallView::launchImageName(736), "LaunchImage-800-Portrait-736h");
}

TEST_F(ShellTestEnv, TheTextureToIsASnapshotOfTheViewAtTheDrawingSize) {
    launch();
    auto t = TileFallView::createWithFrameDelegate({0, 0, 320, 568}, std::make_shared<TileTransition>(7u));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->textureToView.isNull()) << "nothing until prepared";
    // Half the transition's size each way, so that preparing the texture has to stretch it.
    auto target = ui::View::create(gfx::Rect{0, 0, 160, 284});
    target->setBackgroundColor(gfx::Color::fromHex("#1E8449"));
    auto corner = ui::View::create(gfx::Rect{0, 0, 16, 16});
    corner->setBackgroundColor(gfx::Color::fromHex("#F1C40F"));
    target->addSubview(corner);
    gfx::Image shot = TileFallView::imageWithView(*target);
    EXPECT_EQ(shot.size(), gfx::Size(160, 284));
    EXPECT_TRUE(shot.pixel(4, 4).approxEquals(gfx::Color::fromHex("#F1C40F")));
    // pixel() counts pixels, not points: x 200 would lie outside a picture 160 points wide if the
    // scale were 1.
    EXPECT_TRUE(shot.pixel(200, 400).approxEquals(gfx::Color::fromHex("#1E8449")));
    // Stretched over the transition's own size: the corner covers a tenth of its width.
    t->prepareTextureTo(*target);
    ASSERT_FALSE(t->textureToView.isNull());
    EXPECT_EQ(t->textureToView.size(), gfx::Size(320, 568));
    // Positions are worked out in points and multiplied by the scale, so the check holds at any
    // density. The corner of 16 points doubles to 32, which puts 30 inside it and 34 just outside,
    // both across and down.
    const double s = t->textureToView.scale();
    EXPECT_TRUE(t->textureToView.pixel(static_cast<int>(30 * s), static_cast<int>(30 * s))
                    .approxEquals(gfx::Color::fromHex("#F1C40F")));
    EXPECT_TRUE(t->textureToView.pixel(static_cast<int>(34 * s), static_cast<int>(34 * s))
                    .approxEquals(gfx::Color::fromHex("#1E8449")));
}

TEST_F(ShellTestEnv, TransitionFrameIntervalRefusesBelowOne) {
    launch();
    auto t = TileFallView::createWithFrameDelegate({0, 0, 320, 568}, std::make_shared<TileTransition>(7u));
    ASSERT_TRUE(t);
    t->setTransitionFrameInterval(0);
    t->setTransitionFrameInterval(-3);
    // Zero and negative values both leave the interval at 1.
    EXPECT_EQ(t->transitionFrameInterval(), 1);
    // Shows that the setter does accept a valid value and isn't simply stuck at 1.
    t->setTransitionFrameInterval(2);
    EXPECT_EQ(t->transitionFrameInterval(), 2);
}

TEST_F(ShellTestEnv, ResigningActiveDuringTheTransitionEndsIt) {
    launch();
    // Held here so that the view can still be questioned after it has left the window.
    std::shared_ptr<TileFallView> fall;
    for (auto& v : app->window().subviews())
        if (auto t = std::dynamic_pointer_cast<TileFallView>(v)) fall = t;
    ASSERT_TRUE(fall);
    auto tiles = std::dynamic_pointer_cast<TileTransition>(fall->delegate);
    ASSERT_TRUE(tiles);
    // Makes sure a fall is really under way; otherwise the checks after resigning would pass
    // without testing anything.
    ASSERT_TRUE(fall->isAnimating());
    ui::Application::shared().resignActive();
    EXPECT_FALSE(hasTileFall(app->window()));
    EXPECT_FALSE(fall->isAnimating());
    EXPECT_TRUE(tiles->ended);
    // Counted after the transition has ended; two more seconds must add nothing.
    int frames = fall->framesDrawn;
    driver().wait(2);
    EXPECT_EQ(fall->framesDrawn, frames);  // its timer is gone
    // Becoming active again must not bring the transition back.
    ui::Application::shared().becomeActive();
    driver().wait(1);
    EXPECT_FALSE(hasTileFall(app->window()));
}

// The transition moves on with its timer and draws a frame only when the view is drawn: that frame
// is the one a frame drawn on every tick would have shown (the same seed, so the same fall).
TEST_F(ShellTestEnv, TheTransitionDrawnWhenShownIsTheFrameOfItsTick) {
    launch();
    const gfx::Rect frame{0, 0, 320, 568};
    auto view = TileFallView::createWithFrameDelegate(frame, std::make_shared<TileTransition>(7u));
    ASSERT_TRUE(view);
    auto everyTick = std::make_shared<TileTransition>(7u);
    // This second transition is fed by hand and not by the view's timer. Both use seed 7, so their
    // tiles fall alike as long as they take the same number of steps.
    everyTick->setupTransition(*view);
    const gfx::Image launchPicture = kitImageNotKept(TileFallView::launchImageName(568));
    const double s = launchPicture.scale();
    gfx::Image expected;
    for (int tick = 0; tick < 60; ++tick) {
        // Stands in for one tick of the timer. If the transition ended before 60 ticks, the test
        // would stop here.
        ASSERT_TRUE(view->render());
        // Drawn on every tick although only the last picture is kept, because each drawing moves
        // this transition one step on. Skipping some would leave it behind the view.
        expected = gfx::Image::draw(frame.size, s, [&](gfx::Context& ctx) {
            // The frame is drawn in pixels while the context counts points, so the scale is taken
            // out again.
            ctx.scaleBy(1 / s, 1 / s);
            everyTick->drawTransitionFrameWithTextureFromTextureTo(ctx, launchPicture, {});
        });
    }
    // Ticks are counted even though no picture has been drawn, as the empty texture on the next
    // line shows.
    EXPECT_EQ(view->framesDrawn, 60);
    EXPECT_TRUE(view->textureFromView.isNull()) << "nothing drawn while nothing showed the view";
    // The first real drawing of the view, after all 60 steps, at the same scale as the expected
    // picture.
    const gfx::Image shown = view->snapshotImage(s);
    ASSERT_EQ(shown.size(), expected.size());
    int fallen = 0;
    // Samples every 16 pixels starting at 8, which gives 71 rows of 40 points over 1136 by 640
    // pixels, enough to notice a tile out of place without comparing each pixel.
    for (int y = 8; y < 1136; y += 16)
        for (int x = 8; x < 640; x += 16) {
            ASSERT_TRUE(shown.pixel(x, y).approxEquals(expected.pixel(x, y))) << x << ", " << y;
            // Where a tile has fallen the frame is see-through. Counting those points guards
            // against two equal pictures in which nothing has moved yet.
            if (expected.pixel(x, y).a < 0.5) ++fallen;
        }
    EXPECT_GT(fallen, 0) << "some tiles have fallen by then";
}

// The home's picture tiles below the fashion row start under the tab bar: their pictures are
// decoded once the list brings them out, not before.
TEST_F(ShellTestEnv, HomeTilesUnderTheTabBarGetTheirPicturesWhenTheyComeOut) {
    launch();
    // Waits until loading has settled, so that a missing picture below means it was not asked for,
    // and not that it is still on its way.
    driver().waitIdle();
    auto home = tabs()->homeViewController;
    ASSERT_TRUE(home);
    auto cell = driver().find<KXMallHomeFashionTileCell>();
    ASSERT_TRUE(cell);
    const double barTop = tabs()->tabbar->frame().minY();
    // Compared in window coordinates, as the cell sits inside a scrolling list. If the layout put
    // it higher from the start, the test would prove nothing.
    ASSERT_GE(cell->convertRectTo(cell->bounds(), nullptr).minY(), barTop) << "the cell starts under the bar";
    // A button still waiting is recognised by the size of the loading picture, so the real
    // pictures must have another size.
    const gfx::Size placeholder = kitImage("loading").size();
    auto showsPictures = [&] {
        // Bounded by both lists, since there can be more buttons than items. One missing picture
        // or placeholder is enough for a no, and so is a cell without items.
        for (size_t i = 0; i < cell->buttons.size() && i < cell->items().size(); ++i) {
            auto img = cell->buttons[i]->currentImage();
            if (!img || img.size() == placeholder) return false;
        }
        return !cell->items().empty();
    };
    EXPECT_FALSE(showsPictures());
    // Taken before the scroll, so the growth checked below comes from pictures decoded after it.
    const size_t kept = ui::ImageLoader::shared().memoryCount();
    home->collectionView->setContentOffset({0, 120});
    EXPECT_TRUE(driver().waitUntil(showsPictures));
    EXPECT_GT(ui::ImageLoader::shared().memoryCount(), kept);
    // Confirms that the scroll did lift the cell's top above the bar.
    EXPECT_LT(cell->convertRectTo(cell->bounds(), nullptr).minY(), barTop);
}

// Started offline, the merchant list shows the no-network page and asks for nothing; back online,
// its reload locates the member and reads the list.
TEST_F(ShellTestEnv, AnOfflineStartShowsTheMerchantListsNoNetworkPageWhoseReloadLocatesAgain) {
    // Shared with the probe by value, so the flag lives as long as the probe does, even after this
    // test returns.
    auto online = std::make_shared<bool>(false);
    // Set before the launch, so that the first look at the network already finds it offline.
    net::Reachability::setInterfaceProbe([online] {
        return *online ? net::Reachability::Status::ReachableViaWiFi : net::Reachability::Status::NotReachable;
    });
    launch();
    // Reachability starts some time after the launch; reading the status earlier would not test
    // the probe.
    ASSERT_TRUE(driver().waitUntil([] { return net::Reachability::shared().isRunning(); }));
    EXPECT_EQ(net::Reachability::shared().status(), net::Reachability::Status::NotReachable);

    auto list = BusinessRootCtrl::create();
    tabs()->presentViewController(KXNavigationController::createWithRootViewController(list), false);
    ASSERT_TRUE(untilSettled([&] { return blankPageView(*list->view()) != nullptr; }));
    auto blank = blankPageView(*list->view());
    // An empty result means the text was drawn without fault.
    EXPECT_EQ(driver().drawnTextFault("网络异常,请检查网络状态"), "");
    EXPECT_EQ(toastText(), "");
    // Offline, the page must come from the known network state and not from a request that failed.
    EXPECT_EQ(requestCount("/o2o/merchant/v3/Merchants/GetMerchantsByName"), 0u);
    ASSERT_TRUE(blank->reloadButton);

    // Offline still: the reload shows the same page and sends nothing.
    ASSERT_TRUE(driver().tap(*blank->reloadButton));
    driver().waitIdle();
    EXPECT_EQ(driver().drawnTextFault("网络异常,请检查网络状态"), "");
    EXPECT_EQ(requestCount("/o2o/merchant/v3/Merchants/GetMerchantsByName"), 0u);

    // The network back, as the monitor sees it at its next look.
    *online = true;
    ASSERT_TRUE(driver().waitUntil([] { return net::Reachability::shared().isReachable(); }));
    // Looked up again, because the view found earlier dates from before the first reload.
    blank = blankPageView(*list->view());
    ASSERT_TRUE(blank && blank->reloadButton);
    ASSERT_TRUE(driver().tap(*blank->reloadButton));
    // A sent request is not enough: loading must be over too, or the rows might not be in yet when
    // they are counted.
    ASSERT_TRUE(driver().waitUntil(
        [&] { return requestCount("/o2o/merchant/v3/Merchants/GetMerchantsByName") >= 1 && loadingDone(); }));
    EXPECT_EQ(toastText(), "");
    EXPECT_GT(list->baseTableView->numberOfRowsInSection(0), 0);
}
