/*
 * Drives the shared loading indicator through shows and dismissals and checks, after timed waits,
 * whether it is on the window, turning and filling. All tests work on one shared view that carries
 * a show count and a dismiss count, so the fixture resets it before and after each test. The
 * lengths of the waits matter, because several checks fall in the middle of a fade.
 */
#include <gtest/gtest.h>

#include "kit/loading/KXLoadHubView.h"
#include "platform/ca/Layer.h"
#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

class LoadHubTest : public ::testing::Test {
protected:
    std::unique_ptr<testing::App> app;
    void SetUp() override {
        app = std::make_unique<testing::App>();
        KXLoadHubView::reset();
    }
    void TearDown() override {
        // Resets the view while the app and its window still exist.
        KXLoadHubView::reset();
        app.reset();
    }
    std::shared_ptr<KXLoadHubView> hub() { return KXLoadHubView::sharedView(); }
    bool onScreen() { return hub()->superview().get() == &app->window(); }
    void wait(double s) { app->driver().wait(s); }
};

TEST_F(LoadHubTest, ShowsSpinsFillsAndGoesAfterOneDismiss) {
    KXLoadHubView::show();
    EXPECT_TRUE(KXLoadHubView::isShowing());
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(hub()->frame(), gfx::Rect(0, 0, 320, 568));
    // The 40 by 40 logo is centred: (320 - 40) / 2 = 140 and (568 - 40) / 2 = 264.
    EXPECT_EQ(hub()->logoDisable()->frame(), gfx::Rect(140, 264, 40, 40));
    EXPECT_TRUE(hub()->loadView()->layer()->hasAnimations()) << "the ring turns";
    wait(1);
    EXPECT_EQ(hub()->showCount, 0);
    EXPECT_TRUE(hub()->isFilling());
    // The fill starts 10 high, so a greater height proves that it has moved.
    EXPECT_GT(hub()->logoFull()->frame().height(), 10);

    KXLoadHubView::dismiss();
    wait(0.2);
    EXPECT_TRUE(onScreen()) << "fading out over 0.4 s";
    // Together 0.5 s after the dismissal, past the end of the fade.
    wait(0.3);
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(KXLoadHubView::isShowing());
    EXPECT_FALSE(hub()->isFilling());
    EXPECT_FALSE(hub()->loadView()->layer()->hasAnimations());
    EXPECT_EQ(hub()->dismissCount, 0);
}

TEST_F(LoadHubTest, ShowsWhileShownAreAbsorbedByOneDismiss) {
    KXLoadHubView::show();
    wait(1);
    // If these shows were counted, the single dismissal below would not take the indicator down.
    for (int i = 0; i < 3; ++i) KXLoadHubView::show();
    EXPECT_EQ(hub()->showCount, 0);
    KXLoadHubView::dismiss();
    wait(0.5);
    EXPECT_FALSE(onScreen());
}

TEST_F(LoadHubTest, StrayDismissalNeitherShowsNorSwallowsTheNextShow) {
    KXLoadHubView::dismiss();
    wait(0.1);
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(hub()->dismissCount, 0);
    KXLoadHubView::show();
    wait(2);
    EXPECT_TRUE(onScreen()) << "the earlier dismissal did not hide this show";
    EXPECT_TRUE(KXLoadHubView::isShowing());
}

TEST_F(LoadHubTest, CountsNeverGoBelowZero) {
    // A dismissal during the fade-in, then a fresh show.
    KXLoadHubView::show();
    wait(0.1);
    KXLoadHubView::dismiss();
    wait(1);
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(hub()->showCount, 0);
    EXPECT_EQ(hub()->dismissCount, 0);
    KXLoadHubView::show();
    wait(1);
    EXPECT_TRUE(onScreen());
    EXPECT_GE(hub()->showCount, 0);

    // A show while hiding brings the indicator back.
    KXLoadHubView::dismiss();
    wait(0.2);
    KXLoadHubView::show();
    wait(1);
    EXPECT_TRUE(onScreen());
    // A fade-out left running could keep the view on the window yet see-through, so the alpha is
    // checked too.
    EXPECT_DOUBLE_EQ(hub()->alpha(), 1);
    EXPECT_TRUE(hub()->isFilling());
    KXLoadHubView::dismiss();
    wait(0.5);
    EXPECT_FALSE(onScreen());
}

TEST_F(LoadHubTest, FillGrowsByFourAndStartsAgain) {
    auto& lit = *hub()->logoFull();
    auto d = hub()->logoDisable()->frame();
    // The lit part starts as the bottom quarter, and its lower edge stays at d.y() + 40 as it
    // grows.
    EXPECT_EQ(lit.frame(), gfx::Rect(d.x(), d.y() + 30, 40, 10));
    std::vector<double> heights, tops;
    for (int i = 0; i < 9; ++i) {
        hub()->updateLoadAnimation();
        heights.push_back(lit.frame().height());
        tops.push_back(lit.frame().y());
    }
    // Each step adds 4 up to the full 40, so 38 goes to 40 and not 42; the step after a full logo
    // returns to 10.
    EXPECT_EQ(heights, (std::vector<double>{14, 18, 22, 26, 30, 34, 38, 40, 10}));
    EXPECT_EQ(tops[6], d.y() + 2);
    EXPECT_EQ(tops[7], d.y()) << "full: the lit logo covers the unlit one";
    EXPECT_EQ(tops[8], d.y() + 30);
    EXPECT_EQ(lit.frame().x(), d.x());
}

// The button spans x 110 to 210 and y 260 to 310, so its middle lies under the logo, and a tap
// there counts only if the indicator lets touches through.
TEST_F(LoadHubTest, TouchesReachTheScreenBelow) {
    auto button = ui::Button::create(gfx::Rect{110, 260, 100, 50});
    button->setTitleForState("提交", ui::ControlStateBit::Normal);
    int taps = 0;
    button->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++taps; });
    app->window().addSubview(button);
    KXLoadHubView::show();
    wait(1);
    EXPECT_TRUE(app->driver().tap(*button));
    EXPECT_EQ(taps, 1);
    KXLoadHubView::dismiss();
    wait(0.5);
}
