/*
 * Checks the badge bubble and the thin separator line, both by their frames and by the pixels they
 * paint. The badge tests go from text to size, then to a badge placed on a host, which is found
 * again by its tag and reused or hidden as the text changes. The line tests cover resizing with
 * the superview and which device pixel gets the colour. Tests that sample pixels put their views
 * on a white screen first, so that anything unpainted reads as white.
 */
#include <gtest/gtest.h>

#include "kit/loading/LineView.h"
#include "kit/loading/UIBageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "platform/testing/App.h"
#include "platform/ui/ViewController.h"

namespace {
constexpr gfx::Color kBadgeRed = gfx::Color::rgb255(0xB8, 0, 0);

// The window's pixel under a point, at the window's scale of 2.
gfx::Color pixelAt(const gfx::Image& shot, double x, double y) {
    // Points become pixels by doubling, and the cast drops any fraction: y 100.6 becomes row 201.
    return shot.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

std::shared_ptr<ui::View> whiteScreen(testing::App& app) {
    auto vc = ui::ViewController::create();
    app.setRoot(vc);
    vc->view()->setBackgroundColor(gfx::Color::white());
    return vc->view();
}
}  // namespace

TEST(UIBageView, SizesFollowTheText) {
    testing::App app;
    // Neither an empty text nor a missing one makes a badge, so callers must be ready for null.
    EXPECT_EQ(UIBageView::viewWithBadgeTip(std::string("")), nullptr);
    EXPECT_EQ(UIBageView::viewWithBadgeTip(std::nullopt), nullptr);
    EXPECT_EQ(UIBageView::defaultFont().size, 11);

    auto dot = UIBageView::viewWithBadgeTip(std::string("badgeTip"));
    // The text "badgeTip" is a special value: it gives a plain dot of 12 by 12 points instead of a
    // bubble showing that word.
    EXPECT_EQ(dot->frame(), gfx::Rect(0, 0, 12, 12));

    auto one = UIBageView::viewWithBadgeTip(std::string("5"));
    auto s = one->badgeSizeWithStr(std::string("5"));
    EXPECT_EQ(s.width, s.height) << "a narrow text is raised to a square";
    // The bubble is the text size plus 8 points each way, so a square text size gives a square
    // badge.
    EXPECT_EQ(one->frame(), gfx::Rect(0, 0, s.width + 8, s.height + 8));

    auto longText =
        UIBageView::badgeSizeWithStrFont(std::string("一二三四五六七八九十一二三四五六七八九十"), std::nullopt);
    // Twenty wide characters would need far more than 100 points at this font size, so this proves
    // that the size is capped.
    EXPECT_LE(longText.width, 100);
    EXPECT_LE(longText.height, 20);

    one->setCenter({100, 100});
    // The badge was moved just before so that a return to the origin can be seen. A caller who
    // changes the value must therefore place the badge again.
    one->setBadgeValue(std::string("99+"));
    EXPECT_EQ(one->frame().origin, gfx::Point(0, 0)) << "a new value puts the badge back at the origin";
    EXPECT_GT(one->frame().width(), one->frame().height());
}

// The count a badge paints is read by the drawn-text check: whole, or cut where it outgrows the
// bubble's room.
TEST(UIBageView, TheCheckReadsThePaintedCount) {
    testing::App app;
    auto root = whiteScreen(app);
    auto whole = UIBageView::viewWithBadgeTip(std::string("99"));
    whole->setCenter({100, 100});
    root->addSubview(whole);
    auto cut = UIBageView::viewWithBadgeTip(std::string("一二三四五六七八九十一二三四五六七八九十"));
    cut->setCenter({160, 200});
    root->addSubview(cut);
    // An empty result means the check has no complaint. The long text cannot fit in the capped
    // width, so it must be reported as cut.
    EXPECT_EQ(app.driver().checkDrawnText(*whole), "");
    EXPECT_NE(app.driver().checkDrawnText(*cut).find("cut short"), std::string::npos)
        << app.driver().checkDrawnText(*cut);
}

TEST(UIBageView, FontIsLargerOnTheFourPointSevenInchScreen) {
    testing::App app(testing::App::Options{{375, 667}});
    EXPECT_EQ(UIBageView::defaultFont().size, 12);
}

TEST(UIBageView, DrawsAWhiteRingedRedBubbleAndAPlainDot) {
    testing::App app;
    auto screen = whiteScreen(app);
    auto host = ui::View::create(gfx::Rect{100, 100, 80, 40});
    screen->addSubview(host);
    addBadgeTipWithCenterPosition(*host, std::string("99+"), {40, 20});
    auto badge = std::dynamic_pointer_cast<UIBageView>(host->viewWithTag(1000));
    ASSERT_NE(badge, nullptr);
    // Converted to window coordinates, because the snapshot is sampled there while the badge's own
    // frame is relative to its host.
    auto f = badge->convertRectTo(badge->bounds(), nullptr);
    auto dotHost = ui::View::create(gfx::Rect{20, 300, 12, 12});
    screen->addSubview(dotHost);
    auto dot = UIBageView::viewWithBadgeTip(std::string("badgeTip"));
    dotHost->addSubview(dot);

    auto shot = app.driver().snapshot();
    EXPECT_TRUE(pixelAt(shot, f.x() + 3.5, f.midY()).approxEquals(kBadgeRed, 0.02)) << "left end of the capsule";
    EXPECT_TRUE(pixelAt(shot, f.maxX() - 3.5, f.midY()).approxEquals(kBadgeRed, 0.02)) << "right end";
    // Only 0.6 points below the top edge the bubble is still white, while 3.5 points in from
    // either end it is red.
    EXPECT_TRUE(pixelAt(shot, f.midX(), f.y() + 0.6).approxEquals(gfx::Color::white(), 0.02)) << "the ring";
    EXPECT_TRUE(pixelAt(shot, f.midX(), f.y() - 1).approxEquals(gfx::Color::white(), 0.02));
    EXPECT_TRUE(pixelAt(shot, 26, 306).approxEquals(kBadgeRed, 0.02)) << "the dot's middle";
    // The dot's frame runs from x 20 to 32, so this point is inside it, 5 points from the middle.
    // The red disc is therefore smaller than the frame.
    EXPECT_TRUE(pixelAt(shot, 21, 306).approxEquals(gfx::Color::white(), 0.02)) << "no ring round the dot";

    // Hidden and shown again with a new text, the same badge.
    addBadgeTip(*host, std::string(""));
    // An empty text hides the badge and keeps it, so the next text can bring back the same object.
    EXPECT_TRUE(badge->isHidden());
    addBadgeTip(*host, std::string("7"));
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->badgeValue(), "7");
    // The badge sits in the host's top right corner with a gap of 2 points: its right edge is at
    // 78 of 80 and its top edge at 2.
    EXPECT_EQ(badge->center().x, 80 - badge->frame().width() / 2 - 2);
    EXPECT_EQ(badge->center().y, badge->frame().height() / 2 + 2);
}

TEST(UIBageView, AHostTaggedLikeABadgeGetsNewBadgesEachTime) {
    testing::App app;
    auto host = ui::View::create(gfx::Rect{0, 0, 80, 40});
    // 1000 is the tag by which a badge is found on its host. With the host carrying it too, the
    // second call adds another badge instead of changing the first.
    host->tag = 1000;
    addBadgeTip(*host, std::string("1"));
    addBadgeTip(*host, std::string("2"));
    EXPECT_EQ(host->subviews().size(), 2u);
    removeBadgeTips(*host);
    for (auto& b : host->subviews()) EXPECT_TRUE(b->isHidden());
}

TEST(LineView, TakesOnePointAndFollowsItsSuperview) {
    testing::App app;
    auto super = ui::View::create(gfx::Rect{0, 0, 320, 100});
    // Thicknesses of 5 and 3 are passed on purpose: both lines must come out 1 point thick, with
    // their length and origin kept.
    auto h = LineView::initGrayLineWithFrameVerticalIsFirstPixelOpaque({15, 43, 290, 5}, false, true);
    auto v = LineView::initGrayLineWithFrameVerticalIsFirstPixelOpaque({0, 0, 3, 40}, true, true);
    super->addSubview(h);
    super->addSubview(v);
    EXPECT_EQ(h->frame(), gfx::Rect(15, 43, 290, 1));
    EXPECT_EQ(v->frame(), gfx::Rect(0, 0, 1, 40));
    // The superview grows by 10 across and 20 down. Each line takes up the growth along its length
    // only: 290 becomes 300 and 40 becomes 60.
    super->setFrame({0, 0, 330, 120});
    EXPECT_EQ(h->frame(), gfx::Rect(15, 43, 300, 1));
    EXPECT_EQ(v->frame(), gfx::Rect(0, 0, 1, 60));
    EXPECT_TRUE(h->isImageMode());
    EXPECT_FALSE(LineView::initWithFrameColor({0, 0, 50, 9}, gfx::Color::red())->isImageMode());
    EXPECT_EQ(LineView::initWithFrameColorVertical({0, 0, 9, 50}, gfx::Color::red(), true)->frame(),
              gfx::Rect(0, 0, 1, 50));
}

TEST(LineView, ColoursOneDevicePixelAcrossTheLine) {
    testing::App app;
    auto screen = whiteScreen(app);
    const gfx::Color red = gfx::Color::red();
    // At scale 2 a line of 1 point covers two pixels, and the flag picks which one is coloured. At
    // y 100 the first of rows 200 and 201 is red; at y 110 the second of rows 220 and 221 is.
    auto first = LineView::initWithFrameVerticalIsFirstPixelOpaqueLineColor({10, 100, 200, 1}, false, true, red);
    auto second = LineView::initWithFrameVerticalIsFirstPixelOpaqueLineColor({10, 110, 200, 1}, false, false, red);
    auto vertical = LineView::initWithFrameVerticalIsFirstPixelOpaqueLineColor({250, 100, 1, 100}, true, true, red);
    auto drawn = LineView::initWithFrameColor({10, 130, 200, 1}, gfx::Color::blue());
    for (auto& l : {first, second, vertical, drawn}) screen->addSubview(l);

    auto shot = app.driver().snapshot();
    auto px = [&](int x, int y) { return shot.pixel(x, y); };
    const double eps = 0.05;
    EXPECT_TRUE(px(100, 200).approxEquals(red, eps)) << px(100, 200).toHex();
    EXPECT_TRUE(px(100, 201).approxEquals(gfx::Color::white(), eps)) << px(100, 201).toHex();
    EXPECT_TRUE(px(100, 220).approxEquals(gfx::Color::white(), eps)) << px(100, 220).toHex();
    EXPECT_TRUE(px(100, 221).approxEquals(red, eps)) << px(100, 221).toHex();
    // The vertical line at x 250 covers columns 500 and 501. Row 300 is y 150, half way down its
    // length.
    EXPECT_TRUE(px(500, 300).approxEquals(red, eps)) << px(500, 300).toHex();
    EXPECT_TRUE(px(501, 300).approxEquals(gfx::Color::white(), eps)) << px(501, 300).toHex();
    auto edge = px(100, 260);
    // Half of the half-point stroke falls inside the clipped bounds.
    EXPECT_GT(edge.b - edge.r, 0.2) << "the drawn line along the top edge: " << edge.toHex();
    EXPECT_TRUE(px(100, 262).approxEquals(gfx::Color::white(), eps));
}
