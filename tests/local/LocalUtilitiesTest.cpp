/*
 * Checks the small drawing helpers of the local pages without a server: sizes picked by screen
 * height, colours and images from UIUtils, the separator lines of a cell and a hairline laid out
 * in a view. Each test builds a testing::App before it calls a helper, because the app sets the
 * screen that the sizes and lines are measured against. The expected numbers are plain geometry on
 * that screen, so a changed margin or line thickness shows up here first.
 */
#include <gtest/gtest.h>

#include "core/views/UIUtils.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/BaseCell.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/App.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace {

TEST(LocalAdaptiveSize, PicksByTheScreenHeight) {
    struct Case {
        double width, height;
        double three, two;
    };
    // Heights 480 and 568 take the first of three sizes, 667 the second and 736 the third. With
    // two sizes the split comes after 568, so 667 and 736 both give 15.
    const Case cases[] = {{320, 480, 60, 13}, {320, 568, 60, 13}, {375, 667, 105, 15}, {414, 736, 145, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        testing::App app(testing::App::Options{{c.width, c.height}});
        EXPECT_EQ(adaptiveFontSize({60, 105, 145}), c.three);
        EXPECT_EQ(adaptiveFontSize({13, 15}), c.two);
        // A single size is returned whatever the screen; lists of none or of four fit no rule and
        // give 0.
        EXPECT_EQ(adaptiveFontSize({17}), 17);
        EXPECT_EQ(adaptiveFontSize({}), 0);
        EXPECT_EQ(adaptiveFontSize({1, 2, 3, 4}), 0);
        EXPECT_EQ(adaptiveSystemFont({12, 14, 16}).size, c.height <= 568 ? 12 : c.height <= 667 ? 14 : 16);
    }
}

TEST(LocalUIUtils, ColoursAndPicturesKeptPerKey) {
    testing::App app;
    // The caches are static, so entries made by an earlier test could otherwise answer the calls
    // below.
    UIUtils::resetCaches();
    auto grey = UIUtils::getColor("e5e5e5");
    EXPECT_EQ(grey, gfx::Color::rgb255(229, 229, 229));
    EXPECT_EQ(UIUtils::getColor("b80000"), gfx::Color::rgb255(0xb8, 0, 0));

    // The horizontal image has its colour in pixel row 0 and leaves row 1 clear; the vertical one
    // is two pixels wide and one high.
    auto top = UIUtils::getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(false, true, grey);
    EXPECT_EQ(top.pixel(0, 0), grey);
    EXPECT_EQ(top.pixel(0, 1).a, 0);
    auto vertical = UIUtils::getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(true, true, grey);
    EXPECT_EQ(vertical.pixelWidth(), 2);
    EXPECT_EQ(vertical.pixelHeight(), 1);

    auto cut = UIUtils::getRoundImageWithCutOuterSizeRadiusColorWithStrokeColor(true, {20, 10}, 4, grey, std::nullopt);
    auto again = UIUtils::getRoundImageWithCutOuterSizeRadiusColorWithStrokeColor(false, {20, 10}, 4, grey,
                                                                                  gfx::Color::rgb255(0, 0, 0));
    EXPECT_EQ(cut.rgba(), again.rgba());  // the flag and the stroke are not part of the key
    EXPECT_EQ(cut.size().width, 20);
    EXPECT_TRUE(UIUtils::clipRoundImageWithImageCutOuterRadiusStrokeColor({}, true, 4, std::nullopt).isNull());
    // Both sides read the run loop's clock in whole milliseconds, so they agree as long as that
    // clock does not move between the two calls.
    EXPECT_EQ(UIUtils::timestamp(), std::to_string(static_cast<long long>(fnd::RunLoop::main().now() * 1000)));
    EXPECT_EQ(UIUtils::getVersion(), "4.2.0");
}

TEST(LocalBaseCell, BottomLineInsetUnlessLast) {
    testing::App app;  // 320 points wide
    struct Case {
        bool last;
        double distance;
        double x, width;
    };
    // The width is 320 less the inset less 2: 320 - 15 - 2 = 303 and 320 - 40 - 2 = 278. The last
    // row ignores its distance and starts at 0, which gives 318.
    const Case cases[] = {{false, 15, 15, 303}, {true, 15, 0, 318}, {false, 40, 40, 278}};
    for (const auto& c : cases) {
        auto cell = std::make_shared<BaseCell>();
        cell->setFrame({0, 0, 320, 80});
        cell->displayBottomLineDistanceIsLast(true, c.distance, c.last);
        ASSERT_TRUE(cell->bottomLineLayer());
        auto f = cell->bottomLineLayer()->frame();
        EXPECT_EQ(f.x(), c.x);
        EXPECT_EQ(f.y(), 79.5);
        EXPECT_EQ(f.width(), c.width);
        EXPECT_EQ(f.height(), 0.5);
        // Drawn again, the line is not doubled.
        cell->displayBottomLineDistanceIsLast(true, c.distance, c.last);
        // One call to hide undoes two calls to show. The layer is still returned afterwards, only
        // detached from its superlayer.
        cell->displayBottomLineDistanceIsLast(false, c.distance, c.last);
        EXPECT_EQ(cell->bottomLineLayer()->superlayer(), nullptr);
    }
    // This cell is given no frame, yet its top line must span the 320 points of the screen.
    auto cell = std::make_shared<BaseCell>();
    cell->displayTopLine(true);
    EXPECT_EQ(cell->topLineLayer()->frame().width(), 320);
}

TEST(LocalUIUtils, AHairlineHeldToTheMarginsAndEdge) {
    testing::App app;
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 300, 44});
    auto bottom = UIUtils::addLineInViewTopLeftMarginRightMargin(view, false, 15, 10);
    ASSERT_TRUE(bottom);
    auto f = bottom->frame();
    // With false the line lies at the bottom: y is 44 - 1 = 43, and the width is 300 - 15 - 10 =
    // 275.
    EXPECT_EQ(std::vector<double>({f.x(), f.y(), f.width(), f.height()}), std::vector<double>({15, 43, 275, 1}));
    view->setFrame({0, 0, 320, 60});
    // The line is moved by layout, so layout must run before the frame is read again: 60 - 1 = 59
    // and 320 - 25 = 295.
    view->layoutIfNeeded();
    f = bottom->frame();
    EXPECT_EQ(std::vector<double>({f.x(), f.y(), f.width(), f.height()}), std::vector<double>({15, 59, 295, 1}));
}

}  // namespace
