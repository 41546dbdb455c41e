/*
 * Checks the value types that drawing and layout rest on: rectangles, 2D affine transforms and 3D
 * transforms. Rectangles compare exactly, since their inputs give exact results, while transforms
 * compare within a tolerance. Tables hold the cases where order or an empty operand matters, and
 * each row runs through the same checks. The 3D tests tie Transform3D back to AffineTransform,
 * then add a perspective that no affine transform can express.
 */
#include <gtest/gtest.h>

#include "platform/gfx/GfxPrinters.h"

#include "platform/gfx/Geometry.h"

using namespace gfx;

TEST(Geometry, RectEdgesAndTests) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.midX(), 25);
    EXPECT_EQ(r.minY(), 20);
    EXPECT_EQ(r.maxY(), 60);
    EXPECT_EQ(r.midY(), 40);
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{40, 30}));  // max edge is outside
    EXPECT_TRUE(r.contains(Rect{15, 25, 5, 5}));
    // It spans x 35 to 45 and so passes the right edge at 40; overlapping is not enough.
    EXPECT_FALSE(r.contains(Rect{35, 25, 10, 5}));
    EXPECT_TRUE(Rect(0, 0, 0, 5).isEmpty());
    // Negative sizes read as their standard form.
    Rect neg{40, 60, -30, -40};
    // The origin moves to the other corner: 40 - 30 = 10 and 60 - 40 = 20.
    EXPECT_EQ(neg.standardized(), r);
    EXPECT_EQ(neg.minX(), 10);
}

// One pair of rectangles with its expected overlap and union. An empty {} stands for no overlap,
// and must equal a default Rect.
struct RectCase {
    Rect a, b, intersection, unionRect;
    bool intersects;
};

TEST(Geometry, IntersectionAndUnionTable) {
    const RectCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}, true},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {}, {0, 0, 20, 10}, false},  // touching edges do not meet
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}, {0, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {}, {}, {0, 0, 10, 10}, false},  // empty is absent in a union
        {{-5, -5, 10, 10}, {20, 20, 5, 5}, {}, {-5, -5, 30, 30}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersects(c.b), c.intersects);
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.a.unionWith(c.b), c.unionRect);
        // The union is taken both ways round, so an empty rectangle is ignored on either side.
        EXPECT_EQ(c.b.unionWith(c.a), c.unionRect);
    }
}

TEST(Geometry, InsetOffsetIntegral) {
    Rect r{0, 0, 100, 50};
    EXPECT_EQ(r.inset(10, 5), Rect(10, 5, 80, 40));
    // The insets run top, left, bottom, right: x 2, y 1, width 100 - 2 - 4 = 94, height 50 - 1 - 3
    // = 46.
    EXPECT_EQ(r.inset(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 94, 46));
    EXPECT_EQ(r.inset(60, 0), Rect());  // collapses to empty
    EXPECT_EQ(r.offset(5, -5), Rect(5, -5, 100, 50));
    // Rounds outwards, by edges and not by size: the right edge 10.7 goes to 11 and the bottom 3.2
    // to 4.
    EXPECT_EQ(Rect(0.5, 0.2, 10.2, 3).integral(), Rect(0, 0, 11, 4));
}

struct AffineCase {
    AffineTransform t;
    Point in, out;
};

TEST(Geometry, AffineTransformTable) {
    // In the last three rows (1, 1) goes to (2, 2) then (12, 2); to (11, 1) then (22, 2); and, as
    // concat applies its argument last, to (2, 2) then (12, 2).
    const AffineCase cases[] = {
        {AffineTransform::identity(), {3, 4}, {3, 4}},
        {AffineTransform::translation(10, -5), {3, 4}, {13, -1}},
        {AffineTransform::scaling(2, 3), {3, 4}, {6, 12}},
        // Quarter turn: +x goes to +y (clockwise on screen).
        {AffineTransform::rotation(kPi / 2), {1, 0}, {0, 1}},
        // Steps apply before what is there: scale, then translate.
        {AffineTransform::translation(10, 0).scaled(2, 2), {1, 1}, {12, 2}},
        {AffineTransform::scaling(2, 2).translated(10, 0), {1, 1}, {22, 2}},
        {AffineTransform::scaling(2, 2).concat(AffineTransform::translation(10, 0)), {1, 1}, {12, 2}},
    };
    for (const auto& c : cases) {
        Point p = c.t.apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-9);
        EXPECT_NEAR(p.y, c.out.y, 1e-9);
        // Needs each row's transform to be invertible; a zero scale is tested apart, below.
        Point back = c.t.inverted().apply(p);
        EXPECT_NEAR(back.x, c.in.x, 1e-9);
        EXPECT_NEAR(back.y, c.in.y, 1e-9);
    }
    // A transform that flattens an axis has no inverse, and gives the identity instead.
    EXPECT_TRUE(AffineTransform::scaling(0, 1).inverted().isIdentity());
    // The result is the box around the turned corners, which lie at x 0, 7.07, 0 and -7.07.
    Rect box = AffineTransform::rotation(kPi / 4).apply(Rect{0, 0, 10, 10});
    EXPECT_NEAR(box.width(), 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(box.minX(), -10 / std::sqrt(2.0), 1e-9);
}

TEST(Geometry, Transform3DMatchesAffineAndProjects) {
    AffineTransform a = AffineTransform::rotation(0.3).scaled(2, 1.5).translated(4, 5);
    Transform3D t = Transform3D::fromAffine(a);
    EXPECT_TRUE(t.isAffine());
    EXPECT_TRUE(t.affine().approxEquals(a));
    Transform3D built = Transform3D::identity().translated(4, 5).scaled(2, 1.5).rotated(0.3, 0, 0, 1);
    EXPECT_TRUE(built.affine().approxEquals(AffineTransform::identity().translated(4, 5).scaled(2, 1.5).rotated(0.3)));
    EXPECT_NEAR(Transform3D::rotation(0.7, 0, 0, 1).rotationZ(), 0.7, 1e-12);
    EXPECT_NEAR(Transform3D::scaling(3, 2).scaleX(), 3, 1e-12);
    EXPECT_TRUE(t.concat(t.inverted()).approxEquals(Transform3D::identity()));

    // A perspective turn about y: the near edge grows, the far edge shrinks.
    Transform3D p = Transform3D::rotation(kPi / 4, 0, 1, 0).concat(Transform3D::perspective(500));
    EXPECT_FALSE(p.isAffine());
    // Which side comes nearer depends on the sign of the turn, so the larger and smaller heights
    // are compared instead of left and right.
    double left = std::abs(p.apply(Point{-50, 50}).y), right = std::abs(p.apply(Point{50, 50}).y);
    EXPECT_GT(std::max(left, right), 50);
    EXPECT_LT(std::min(left, right), 50);
    AffineTransform approx = p.affineApproximation(Rect{-50, -50, 100, 100});
    Point c = approx.apply(Point{0, 0});
    EXPECT_NEAR(c.y, 0, 1e-6);
    // The turn alone narrows the width to 100 cos 45°, about 71.
    EXPECT_LT(approx.apply(Rect{-50, -50, 100, 100}).width(), 100);  // foreshortened
}
