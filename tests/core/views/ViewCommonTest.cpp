/*
 * Checks small helpers that decorate a view (badge dots, separator lines, borders, gradients,
 * rounded corners) and a few that look things up or switch scrolling. Dots and lines are ordinary
 * subviews marked with a tag, and a repeated call replaces the earlier ones without touching other
 * subviews. Gradients behave differently: repeated calls add further layers. The tests that need a
 * screen or a rendered picture start a testing::App.
 */
#include <gtest/gtest.h>

#include "core/views/ViewCommon.h"
#include "platform/ca/GradientLayer.h"
#include "platform/ca/Layer.h"
#include "platform/testing/App.h"
#include "platform/ui/ViewController.h"

TEST(ViewCommon, BadgePointsArePlacedByPositionAndReplaced) {
    struct Case {
        gfx::Size host;
        int position;
        gfx::Rect expected;
    } cases[] = {
        {{100, 44}, 1, {0, 18, 8, 8}},
        {{100, 44}, 0, {92, 0, 8, 8}},
        {{100, 44}, 7, {92, 0, 8, 8}},
    };
    // A radius of 4 gives an 8 by 8 dot. Position 1 is the left edge at mid-height, y = (44 - 8) /
    // 2 = 18; positions 0 and 7 both give the top right corner, x = 100 - 8 = 92.
    for (auto& c : cases) {
        auto host = ui::View::create(gfx::Rect{{0, 0}, c.host});
        addBadgePointWithPosition(*host, 4, c.position);
        addBadgePointWithPosition(*host, 4, c.position);
        ASSERT_EQ(host->subviews().size(), 1u) << "an earlier dot is replaced";
        auto dot = host->subviews()[0];
        EXPECT_EQ(dot->frame(), c.expected);
        EXPECT_EQ(dot->tag, ViewCommonTag::BadgePoint);
        EXPECT_EQ(dot->cornerRadius(), 4);
        EXPECT_EQ(dot->backgroundColor(), gfx::Color::red());
    }
    auto host = ui::View::create(gfx::Rect{0, 0, 100, 44});
    // Here the point is the dot's centre: 50 - 3 = 47 and 10 - 3 = 7, with sides of 6.
    addBadgePointWithPointPosition(*host, 3, {50, 10});
    ASSERT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(host->subviews()[0]->frame(), gfx::Rect(47, 7, 6, 6));
    EXPECT_EQ(host->subviews()[0]->backgroundColor(), kViewCommonPointColor);
    addBadgePointWithPosition(*host, 0, 1);
    EXPECT_EQ(host->subviews().size(), 1u) << "a radius of 0 changes nothing";
    removeBadgePoint(*host);
    EXPECT_TRUE(host->subviews().empty());
}

TEST(ViewCommon, SeparatorLinesOfTheLastCallOnly) {
    testing::App app;
    auto host = ui::View::create(gfx::Rect{0, 0, 320, 44});
    auto other = ui::View::create();
    host->addSubview(other);
    addLineUpAndDown(*host, true, true);
    // The second call asks for the lower line alone, so the upper line of the first call has to go
    // as well.
    addLineUpAndDownAndColorAndLeftSpace(*host, false, true, gfx::Color::blue(), 15);
    std::vector<std::shared_ptr<ui::View>> lines;
    for (auto& s : host->subviews())
        if (s->tag == ViewCommonTag::Line) lines.push_back(s);
    ASSERT_EQ(lines.size(), 1u);
    // The left space moves the start and keeps the right edge: 320 - 15 = 305. The line lies
    // inside the host, at 44 - 0.5 = 43.5.
    EXPECT_EQ(lines[0]->frame(), gfx::Rect(15, 43.5, 305, 0.5));
    EXPECT_EQ(lines[0]->backgroundColor(), gfx::Color::blue());
    EXPECT_EQ(host->subviews().size(), 2u) << "other subviews stay";
}

TEST(ViewCommon, SmallRules) {
    // 131072 is 2 shifted left by 16 bits, the place where UIKit's animation options hold the
    // curve. 4 and -1 give 0, the same as curve 0.
    EXPECT_EQ(animationOptionsForCurve(2), 131072);
    EXPECT_EQ(animationOptionsForCurve(0), 0);
    EXPECT_EQ(animationOptionsForCurve(4), 0);
    EXPECT_EQ(animationOptionsForCurve(-1), 0);

    auto v = ui::View::create(gfx::Rect{0, 0, 40, 30});
    doCircleFrame(*v);
    // Half the width of 40, not half the height of 30, so a true circle needs a square view.
    EXPECT_EQ(v->cornerRadius(), 20);
    EXPECT_TRUE(v->clipsToBounds());
    EXPECT_EQ(v->layer()->borderWidth(), 0.5);
    EXPECT_EQ(v->layer()->borderColor(), kViewCommonBorderColor);
    doNotCircleFrame(*v);
    EXPECT_EQ(v->cornerRadius(), 0);
    EXPECT_EQ(v->layer()->borderWidth(), 0);
    // Without a colour the border falls back to kViewCommonBorderColor.
    doBorderWidthColorCornerRadius(*v, 2, std::nullopt, 6);
    EXPECT_EQ(v->layer()->borderColor(), kViewCommonBorderColor);
    EXPECT_EQ(v->cornerRadius(), 6);
}

TEST(ViewCommon, GradientLocationsApplyOnlyWhenTheyMatchTheColours) {
    auto v = ui::View::create(gfx::Rect{0, 0, 100, 20});
    addGradientLayerWithColorsLocationsStartPointEndPoint(*v, {}, std::vector<double>{0, 1}, {0, 0}, {1, 1});
    EXPECT_TRUE(v->layer()->sublayers().empty()) << "no colours, no layer";
    std::vector<gfx::Color> three{gfx::Color::red(), gfx::Color::green(), gfx::Color::blue()};
    // Two locations do not match three colours: the layer is still added, but its locations stay
    // empty.
    addGradientLayerWithColorsLocationsStartPointEndPoint(*v, three, std::vector<double>{0, 1}, {0, 0}, {1, 1});
    addGradientLayerWithColorsLocationsStartPointEndPoint(*v, three, std::vector<double>{0, 0.2, 1}, {0, 0}, {1, 1});
    addGradientLayerWithColors(*v, three);
    auto& subs = v->layer()->sublayers();
    ASSERT_GE(subs.size(), 3u);
    // Counts from the end, so g(0) to g(2) are the layers of the last three calls, whatever
    // sublayers came before them.
    auto g = [&](size_t i) { return std::dynamic_pointer_cast<ca::GradientLayer>(subs[subs.size() - 3 + i]); };
    EXPECT_TRUE(g(0)->locations.empty());
    EXPECT_EQ(g(1)->locations, (std::vector<double>{0, 0.2, 1}));
    // The short form, which takes no points, runs from left to right at mid-height.
    EXPECT_EQ(g(2)->startPoint, gfx::Point(0, 0.5));
    EXPECT_EQ(g(2)->endPoint, gfx::Point(1, 0.5));
    EXPECT_EQ(g(2)->frame(), gfx::Rect(0, 0, 100, 20));
}

TEST(ViewCommon, FindsTheScreenShowingTheView) {
    testing::App app;
    auto vc = ui::ViewController::create();
    app.setRoot(vc);
    auto inner = ui::View::create();
    auto deeper = ui::View::create();
    vc->view()->addSubview(inner);
    inner->addSubview(deeper);
    // deeper sits two levels below the controller's own view, so looking at the direct parent
    // would not be enough.
    EXPECT_EQ(findViewController(*deeper), vc);
    EXPECT_EQ(findViewController(*ui::View::create()), nullptr);
    EXPECT_EQ(frameWithOutNav(), gfx::Rect(0, 0, 320, 504));
}

#include "platform/ui/ScrollView.h"

TEST(ViewCommon, RoundsOnlyTheChosenCorners) {
    testing::App app;
    auto vc = ui::ViewController::create();
    app.setRoot(vc);
    vc->view()->setBackgroundColor(gfx::Color::white());
    auto card = ui::View::create(gfx::Rect{50, 100, 100, 60});
    card->setBackgroundColor(gfx::Color::blue());
    vc->view()->addSubview(card);
    addRoundingCornersCornerRadii(*card, RectCorner::TopLeft | RectCorner::BottomRight, {20, 20});
    auto shot = app.driver().snapshot();
    // Takes points and reads pixels, two per point in the snapshot. The probes lie just inside the
    // card's corners, where a 20 point arc leaves the white behind visible: (51, 101) is about 27
    // points from the arc's centre at (70, 120).
    auto px = [&](double x, double y) { return shot.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    EXPECT_TRUE(px(51, 101).approxEquals(gfx::Color::white(), 0.05)) << "top left cut";
    EXPECT_TRUE(px(148.5, 158.5).approxEquals(gfx::Color::white(), 0.05)) << "bottom right cut";
    EXPECT_TRUE(px(148.5, 101).approxEquals(gfx::Color::blue(), 0.05)) << "top right square";
    EXPECT_TRUE(px(51, 158.5).approxEquals(gfx::Color::blue(), 0.05)) << "bottom left square";
}

TEST(ViewCommon, ScrollingSwitchesOnlyTheFirstScrollView) {
    auto host = ui::View::create();
    host->addSubview(ui::View::create());
    auto first = ui::ScrollView::create();
    auto second = ui::ScrollView::create();
    host->addSubview(first);
    host->addSubview(second);
    // The plain view in front is passed over. What is switched is scrolling itself, as
    // isScrollEnabled shows.
    setSubScrollsToTop(*host, false);
    EXPECT_FALSE(first->isScrollEnabled());
    EXPECT_TRUE(second->isScrollEnabled());
}
