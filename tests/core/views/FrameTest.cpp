/*
 * Checks the free functions that read and change a view's frame. expectFrame compares a whole
 * rectangle part by part, so a setter that disturbs another part fails too. The first test runs
 * its setters in sequence on one view, so each expected frame builds on the one before and the
 * order of the calls matters. The others cover fitting, scaling by screen width and lookup by tag.
 */
#include <gtest/gtest.h>

#include "core/views/ViewFrame.h"
#include "platform/testing/App.h"
#include "platform/ui/View.h"

namespace {

// Compares with EXPECT_DOUBLE_EQ, which allows the last-digit rounding that scaled frames can
// have.
void expectFrame(const ui::View& v, gfx::Rect expected) {
    auto f = v.frame();
    EXPECT_DOUBLE_EQ(f.x(), expected.x());
    EXPECT_DOUBLE_EQ(f.y(), expected.y());
    EXPECT_DOUBLE_EQ(f.width(), expected.width());
    EXPECT_DOUBLE_EQ(f.height(), expected.height());
}

}  // namespace

TEST(ViewFrame, ReadersAndSettersChangeOnlyTheirPart) {
    auto v = ui::View::create(gfx::Rect{10, 20, 100, 40});
    EXPECT_EQ(right(*v), 110);
    EXPECT_EQ(bottom(*v), 60);
    EXPECT_EQ(centerX(*v), 60);
    EXPECT_EQ(centerY(*v), 40);
    EXPECT_EQ(topRight(*v), gfx::Point(110, 20));
    EXPECT_EQ(bottomLeft(*v), gfx::Point(10, 60));
    EXPECT_EQ(bottomRight(*v), gfx::Point(110, 60));

    // Moving an edge or a centre keeps the size: a right edge at 300 with width 100 puts x at 200.
    setRight(*v, 300);
    expectFrame(*v, {200, 20, 100, 40});
    EXPECT_EQ(right(*v), 300);
    setBottom(*v, 100);
    expectFrame(*v, {200, 60, 100, 40});
    setCenterX(*v, 50);
    setCenterY(*v, 50);
    expectFrame(*v, {0, 30, 100, 40});
    setWidth(*v, 80);
    setHeight(*v, 20);
    setLeft(*v, 5);
    setTop(*v, 6);
    expectFrame(*v, {5, 6, 80, 20});
    moveBy(*v, {10, -6});
    expectFrame(*v, {15, 0, 80, 20});
    // Scales the size and leaves the origin: 80 × 1.5 = 120 and 20 × 1.5 = 30.
    scaleBy(*v, 1.5);
    expectFrame(*v, {15, 0, 120, 30});
}

TEST(ViewFrame, FitInSizeShrinksButNeverEnlarges) {
    struct Case {
        gfx::Size start, expected;
    } cases[] = {
        {{200, 50}, {100, 25}},
        {{50, 200}, {25, 100}},
        {{80, 60}, {80, 60}},
        {{100, 100}, {100, 100}},
    };
    // The tighter side sets one ratio for both: 200 by 50 shrinks by 100 / 200 to 100 by 25.
    for (auto& c : cases) {
        auto v = ui::View::create(gfx::Rect{{7, 9}, c.start});
        fitInSize(*v, {100, 100});
        expectFrame(*v, {7, 9, c.expected.width, c.expected.height});
    }
}

TEST(ViewFrame, TransformSubviewFrameScalesByScreenWidth) {
    struct Case {
        gfx::Size screen;
        gfx::Rect expected;
    } cases[] = {
        {{320, 568}, {10, 0, 300, 44}},
        {{375, 667}, {11.71875, 0, 351.5625, 51.5625}},
    };
    for (auto& c : cases) {
        testing::App app(testing::App::Options{c.screen});
        auto root = ui::View::create(gfx::Rect{0, 0, 320, 100});
        auto sub = ui::View::create(gfx::Rect{10, 0, 300, 44});
        auto grand = ui::View::create(gfx::Rect{32, 64, 0, 0});
        root->addSubview(sub);
        sub->addSubview(grand);
        transformSubviewFrame(*root, false);
        expectFrame(*root, {0, 0, 320, 100});  // the flag only spares the view itself
        expectFrame(*sub, c.expected);
        // For the screen 375 wide this is 1.171875, so x 10 becomes 11.71875. The grandchild is
        // scaled once by it, not a second time through its parent.
        double s = c.screen.width / 320;
        expectFrame(*grand, {32 * s, 64 * s, 0, 0});
    }
}

TEST(ViewFrame, SubViewWithTagSearchesOnlyDirectSubviews) {
    auto root = ui::View::create();
    auto child = ui::View::create();
    auto grand = ui::View::create();
    child->tag = 5;
    grand->tag = 6;
    root->addSubview(child);
    child->addSubview(grand);
    EXPECT_EQ(subViewWithTag(*root, 5), child);
    EXPECT_EQ(subViewWithTag(*root, 6), nullptr);
}
