/*
 * Checks how screens come and go under navigation controllers, modal presentation and tab bars,
 * and what the navigation bar shows meanwhile. Logging screens write their lifecycle calls into
 * one shared list, so a single comparison covers both the calls made and their order across
 * screens. Tests often clear that list just before the step of interest, which leaves that step's
 * calls alone in it. Animated changes finish on the app's clock, so those tests wait past
 * kTransitionDuration before they look for the closing calls.
 */
#include <gtest/gtest.h>

#include "platform/testing/App.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Records its appearance calls as "name:call".
class Screen : public ViewController {
public:
    // The log is borrowed through a plain pointer, so the vector must live longer than any call
    // the screen may still receive, including those made while the app is torn down.
    Screen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_->push_back(name_ + ":load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ":didDisappear"); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;
}  // namespace

TEST(Navigation, PushAndPopSendAppearanceCallsInOrderOnTheClock) {
    Log log;  // outlives the app, whose teardown still reports disappearance
    testing::App app;
    auto a = std::make_shared<Screen>("A", &log);
    auto b = std::make_shared<Screen>("B", &log);
    a->setTitle("首页");
    b->setTitle("详情");
    auto nav = NavigationController::createWithRoot(a);
    app.setRoot(nav);
    // Setting the root needs no wait: the view is loaded and both appearance calls have been made
    // by the time setRoot returns.
    EXPECT_EQ(log, (Log{"A:load", "A:willAppear", "A:didAppear"}));

    log.clear();
    bool pushed = false;
    nav->pushViewController(b, true, [&] { pushed = true; });
    // An animated push loads the new view and sends the two "will" calls at once. The "did" calls
    // and the completion come when the transition ends.
    EXPECT_EQ(log, (Log{"B:load", "A:willDisappear", "B:willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    // Half the duration has passed here, so the completion must not have run; the next wait brings
    // the total to one and a half durations, safely past the end.
    app.wait(kTransitionDuration / 2);
    EXPECT_FALSE(pushed);
    app.wait(kTransitionDuration);
    EXPECT_TRUE(pushed);
    EXPECT_EQ(log, (Log{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "详情");
    EXPECT_FALSE(a->view()->window()) << "the covered screen leaves the window";

    log.clear();
    // The pop is started through the bar's back button, as a user would do it, rather than by a
    // call on the controller.
    EXPECT_TRUE(app.driver().tapTestId("navigation.back"));
    app.wait(kTransitionDuration + 0.05);
    EXPECT_EQ(log, (Log{"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // A popped screen must be cut loose from its container, although the test still keeps it
    // alive.
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST(Navigation, PopToRootRemovesTheMiddleWithoutAppearanceCalls) {
    Log log;  // outlives the app, whose teardown still reports disappearance
    testing::App app;
    auto a = std::make_shared<Screen>("A", &log);
    auto b = std::make_shared<Screen>("B", &log);
    auto c = std::make_shared<Screen>("C", &log);
    auto nav = NavigationController::createWithRoot(a);
    app.setRoot(nav);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    log.clear();
    auto popped = nav->popToRootViewController(false);
    // The removed screens come back in stack order, lowest first: B, which was pushed first, then
    // C.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
    // B was covered both before and after the pop, so it hears nothing; the calls go to C, which
    // leaves, and A, which is uncovered.
    EXPECT_EQ(log, (Log{"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
}

TEST(Modal, PresentAndDismissAnimatedWithCompletions) {
    Log log;  // outlives the app, whose teardown still reports disappearance
    testing::App app;
    auto a = std::make_shared<Screen>("A", &log);
    auto nav = NavigationController::createWithRoot(a);
    app.setRoot(nav);
    auto m = std::make_shared<Screen>("M", &log);
    log.clear();
    int done = 0;
    a->presentViewController(m, true, [&] { ++done; });
    // The request was made on A, but the navigation controller that holds A becomes the presenter,
    // so the link must be looked for there.
    EXPECT_EQ(m->presentingViewController(), nav) << "the outermost container presents";
    EXPECT_EQ(nav->presentedViewController(), m);
    app.wait(kTransitionDuration + 0.05);
    EXPECT_EQ(done, 1);
    // The order differs from a push: here the arriving screen's willAppear comes before the
    // leaving screen's willDisappear. A still gets its calls although its container is the
    // presenter.
    EXPECT_EQ(log, (Log{"M:load", "M:willAppear", "A:willDisappear", "A:didDisappear", "M:didAppear"}));
    EXPECT_EQ(m->view()->frame(), app.window().bounds());

    log.clear();
    // The presented screen dismisses itself, and the same counter goes from 1 to 2 once the
    // transition has ended.
    m->dismissViewController(true, [&] { ++done; });
    app.wait(kTransitionDuration + 0.05);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(log, (Log{"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear"}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_FALSE(m->view()->window());
}

TEST(MemoryWarning, DropsTheViewOfACoveredScreenOnly) {
    Log log;  // outlives the app, whose teardown still reports disappearance
    testing::App app;
    auto a = std::make_shared<Screen>("A", &log);
    auto b = std::make_shared<Screen>("B", &log);
    auto nav = NavigationController::createWithRoot(a);
    app.setRoot(nav);
    nav->pushViewController(b, false);
    // A is covered by B and out of the window, so its view can be dropped and rebuilt later. B is
    // on screen and must keep its view.
    Application::shared().simulateMemoryWarning();
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(b->isViewLoaded());
    log.clear();
    nav->popViewController(false);
    // Loading has to come first, ahead of A's appearance calls, because the view was dropped by
    // the warning.
    EXPECT_EQ(log.front(), "A:load") << "the view is made again when needed";
}

}  // namespace ui

namespace ui {

TEST(TabBar, SwitchingTabsSendsAppearanceToTheTabsOnly) {
    Log log;
    testing::App app;
    auto a = std::make_shared<Screen>("A", &log);
    auto b = std::make_shared<Screen>("B", &log);
    auto tabs = TabBarController::create();
    // One tab is a navigation controller and the other a bare screen, so the test also shows that
    // appearance calls pass through a container to the screen inside it.
    tabs->setViewControllers({NavigationController::createWithRoot(a), b});
    app.setRoot(tabs);
    // B is missing from the log because a tab's view is not loaded until the tab is first
    // selected.
    EXPECT_EQ(log, (Log{"A:load", "A:willAppear", "A:didAppear"}));
    log.clear();
    tabs->setSelectedIndex(1);
    // Selecting the tab that is already selected must add nothing to the log, so the list below
    // holds one switch, complete without any wait.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(log, (Log{"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_FALSE(a->view()->window());
    EXPECT_EQ(b->tabBarController(), tabs);
}

}  // namespace ui

namespace ui {

TEST(NavigationBar, ShowsTheTopItemsTitleViewAndBarButtonsThatTrigger) {
    // Screen needs a log to write to; this test does not look at what it holds.
    Log log;
    testing::App app;
    auto a = std::make_shared<Screen>("A", &log);
    auto b = std::make_shared<Screen>("B", &log);
    a->setTitle("商城");
    int shares = 0;
    // Right items are given from the edge inwards, so the first one, "分享", ends up with the larger
    // x.
    b->navigationItem()->setRightBarButtonItems(
        {BarButtonItem::createWithTitle("分享", [&](BarButtonItem&) { ++shares; }),
         BarButtonItem::createWithTitle("收藏")});
    auto nav = NavigationController::createWithRoot(a);
    app.setRoot(nav);
    auto& d = app.driver();
    EXPECT_FALSE(d.findByTestId("navigation.back")) << "the root has nothing to go back to";
    nav->pushViewController(b, false);
    EXPECT_TRUE(d.findByTestId("navigation.back"));
    auto share = d.findByText("分享");
    auto keep = d.findByText("收藏");
    ASSERT_TRUE(share && keep);
    EXPECT_GT(share->frame().x(), keep->frame().x()) << "the first right item sits at the edge";
    d.tap("分享");
    EXPECT_EQ(shares, 1);

    // B is already on top, so these changes to its item must reach the bar without another push.
    b->navigationItem()->setHidesBackButton(true);
    auto title = Label::create(gfx::Rect{0, 0, 100, 30});
    title->setText("商品详情");
    b->navigationItem()->setTitleView(title);
    EXPECT_FALSE(d.findByTestId("navigation.back"));
    // Converting to nullptr gives window coordinates. The window is 320 points wide, so a centred
    // title view has its middle at 160, here within half a point.
    EXPECT_NEAR(title->convertPointTo(title->bounds().center(), nullptr).x, 160, 0.5);

    nav->setNavigationBarHidden(true, false);
    EXPECT_FALSE(d.findByText("商品详情"));
    // With the bar hidden the screen's view takes over its space and starts at the very top.
    EXPECT_EQ(b->view()->frame().y(), 0);
}

}  // namespace ui
