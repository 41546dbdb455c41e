#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "mall/product/KXProductPraiseAnimation.h"
#include "platform/testing/App.h"
#include "platform/ui/View.h"

// The falling praise picture: where it lands on each screen, that it leaves, and the perspective
// helpers' geometry.
TEST(PraiseAnimation, TheDropLandsByTheScreenAndLeavesAfterItsBounce) {
    struct Case {
        gfx::Size screen;
        double target;
    };
    // 350 on the small screen, else 300 design points scaled by the width.
    const Case cases[] = {{{320, 480}, 350}, {{320, 568}, 300}, {{375, 667}, 300 * 375.0 / 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        testing::App app({c.screen, true});
        KXProductPraiseAnimation::showAnimationWithPoints(1);
        auto drop = app.driver().findByTestId("praise.drop");
        ASSERT_TRUE(drop);
        EXPECT_DOUBLE_EQ(drop->center().y, c.target);
        EXPECT_DOUBLE_EQ(drop->frame().width(), 147 * c.screen.width / 320);
        app.wait(2.4);
        EXPECT_TRUE(app.driver().findByTestId("praise.drop"));
        app.wait(0.3);
        EXPECT_FALSE(app.driver().findByTestId("praise.drop"));
    }
}

TEST(PraiseAnimation, ThePerspectiveIsAboutItsCentre) {
    const gfx::Point c{160, 200};
    auto p = KXProductPraiseAnimation::CATransform3DMakePerspective(c, 500);
    EXPECT_DOUBLE_EQ(p.m34, -1.0 / 500);
    // Flat points stay where they are; the centre always does.
    EXPECT_NEAR(p.apply({40, 90}).x, 40, 1e-9);
    EXPECT_NEAR(p.apply({40, 90}).y, 90, 1e-9);
    // A turn about the vertical axis through the origin, seen in perspective from the centre: the
    // side that turns towards the viewer grows, the other shrinks, unlike the flat projection.
    const auto turn = gfx::Transform3D::translation(-c.x, -c.y)
                          .concat(gfx::Transform3D::rotation(std::numbers::pi / 4, 0, 1, 0))
                          .concat(gfx::Transform3D::translation(c.x, c.y));
    auto seen = KXProductPraiseAnimation::CATransform3DPerspect(turn, c, 500);
    EXPECT_NEAR(seen.apply(c).x, c.x, 1e-9);
    EXPECT_NEAR(seen.apply(c).y, c.y, 1e-9);
    const double right = seen.apply({c.x + 100, c.y}).x - c.x, left = c.x - seen.apply({c.x - 100, c.y}).x;
    const double flat = 100 * std::cos(std::numbers::pi / 4);
    EXPECT_GT(std::abs(right - left), 5);
    EXPECT_NEAR((right + left) / 2, flat, 5);
}
