/*
 * Checks the frames, texts and touch handling of an empty-state view, a load-more footer, and a
 * cell and a header that draw a separator line. The line views are laid out explicitly before
 * their frames are compared, since the line is placed during layout. The expected numbers are
 * worked from a 320-point width, except for one wider case that shows the scaling.
 */
#include <gtest/gtest.h>

#include "kit/loading/KXBaseLineCell.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/testing/App.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// Sizes are given for a width of 320 and multiplied by width / 320. At 375 the factor is 1.171875,
// so 64 becomes 75 and 150 becomes 175.78125. The label begins where the picture ends: 150 + 64 =
// 214.
TEST(KXNullView, ScalesWithTheScreenWidth) {
    struct Case {
        gfx::Size screen;
        gfx::Rect picture, label;
    } cases[] = {
        {{320, 568}, {128, 150, 64, 64}, {60, 214, 200, 60}},
        {{375, 667}, {150, 175.78125, 75, 75}, {70.3125, 250.78125, 234.375, 70.3125}},
    };
    for (auto& c : cases) {
        testing::App app(testing::App::Options{c.screen});
        auto v = KXNullView::create(gfx::Rect{{0, 0}, c.screen});
        EXPECT_EQ(v->defIamgeView()->frame(), c.picture);
        EXPECT_EQ(v->descLab()->frame(), c.label);
        EXPECT_EQ(v->backgroundColor(), gfx::Color::white());
    }
}

TEST(KXNullView, ReloadsOnATouchOnlyWhenAsked) {
    testing::App app;
    auto vc = ui::ViewController::create();
    app.setRoot(vc);
    auto below = ui::Button::create(gfx::Rect{0, 0, 320, 568});
    int belowTaps = 0, reloads = 0;
    below->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++belowTaps; });
    // Added first, so it lies under the empty view; the point (160, 300) is inside both.
    vc->view()->addSubview(below);
    auto empty = KXNullView::create(gfx::Rect{0, 64, 320, 504});
    empty->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++reloads; });
    empty->setDescInfo("网络请求出现异常");
    vc->view()->addSubview(empty);

    auto& d = app.driver();
    EXPECT_NE(d.findByText("网络请求出现异常"), nullptr);
    d.tapAt({160, 300});
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(belowTaps, 1) << "the touch goes to the view below";

    empty->setNeedTouch(true);
    d.tapAt({160, 300});
    EXPECT_EQ(reloads, 1) << "one event per touch";
    // Still 1, because the empty view now keeps the touch to itself.
    EXPECT_EQ(belowTaps, 1);
}

TEST(KXTableViewFooterView, SaysWhetherMoreIsLoading) {
    testing::App app;
    auto footer = KXTableViewFooterView::create(gfx::Rect{0, 0, 320, 44});
    // The 20-high spinner is centred in the 44-high footer: (44 - 20) / 2 = 12.
    EXPECT_EQ(footer->loadView->frame(), gfx::Rect(90, 12, 20, 20));
    EXPECT_EQ(footer->loadText->frame(), gfx::Rect(0, 12, 320, 20));
    footer->startLoadMore();
    EXPECT_EQ(footer->loadText->text(), "正在加载更多...");
    EXPECT_TRUE(footer->loadView->isAnimating());
    footer->stopLoadMore();
    EXPECT_TRUE(footer->loadFinish);
    EXPECT_EQ(footer->loadText->text(), "加载完成");
    EXPECT_FALSE(footer->loadView->isAnimating());
    footer->startLoadMore();
    // Starting again clears the flag that stopLoadMore set.
    EXPECT_FALSE(footer->loadFinish);
}

TEST(KXBaseLineCell, DrawsItsLineAtTheBottomFromTheInset) {
    struct Case {
        double inset;
        gfx::Rect line;
    } cases[] = {{16, {16, 43, 304, 1}}, {0, {0, 43, 320, 1}}};
    for (auto& c : cases) {
        auto cell = KXBaseLineCell::create();
        cell->setFrame({0, 0, 320, 44});
        cell->setSeparatorLeftInset(c.inset);
        cell->layoutIfNeeded();
        // Stops the test here if layout made no line, as the checks below use it.
        ASSERT_TRUE(cell->hasLineView());
        EXPECT_EQ(cell->lineView()->frame(), c.line);
        EXPECT_EQ(cell->lineView()->superview(), cell) << "on the cell, not its content view";
        EXPECT_FALSE(cell->lineView()->isHidden());
    }
    auto hidden = KXBaseLineCell::create();
    hidden->setFrame({0, 0, 320, 44});
    hidden->setHiddenLine(true);
    hidden->layoutIfNeeded();
    EXPECT_FALSE(hidden->hasLineView()) << "a line never laid out is never made";
}

TEST(KXBaseLineHeadView, LineStartsAtZeroInCodeAndSixteenWhenDesigned) {
    auto code = KXBaseLineHeadView::create(gfx::Rect{0, 0, 320, 30});
    code->layoutIfNeeded();
    EXPECT_EQ(code->lineView()->frame(), gfx::Rect(0, 29, 320, 1));
    auto designed = KXBaseLineHeadView::create(gfx::Rect{0, 0, 320, 30});
    // Called by hand to take the path of a view loaded from a nib, which sets the inset to 16.
    designed->awakeFromNib();
    designed->layoutIfNeeded();
    EXPECT_EQ(designed->lineView()->frame(), gfx::Rect(16, 29, 304, 1));
    // This line was already laid out, so hiding it keeps the view and marks it hidden.
    designed->setHiddenLine(true);
    designed->layoutIfNeeded();
    EXPECT_TRUE(designed->lineView()->isHidden());
}
