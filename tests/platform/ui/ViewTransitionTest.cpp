/*
 * Runs a 0.3 s flip on the app's clock and checks when its two callbacks are called. The changes
 * run once near the middle of the turn. The completion runs once, with true after a full turn and
 * false when the animations were removed.
 */
#include <gtest/gtest.h>

#include "platform/ca/Layer.h"
#include "platform/testing/App.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewTransition.h"

namespace ui {

TEST(ViewTransition, FlipTakesTheChangesEdgeOnAndComesBackWhole) {
    testing::App app;
    auto v = View::create(gfx::Rect{10, 10, 50, 80});
    app.window().addSubview(v);
    int changes = 0;
    std::vector<bool> results;
    transitionFlipFromRight(
        v, 0.3, AnimationOption::CurveEaseInOut, [&] { ++changes; }, [&](bool f) { results.push_back(f); });
    app.wait(0.1);
    EXPECT_EQ(changes, 0) << "still turning away";
    EXPECT_LT(v->layer()->presentation()->transform().m11, 1.0) << "narrowing";
    app.wait(0.1);
    // 0.2 s have passed, so the changes ran between 0.1 s and now, around the half-way point at
    // 0.15 s.
    EXPECT_EQ(changes, 1) << "changed while edge-on";
    EXPECT_TRUE(results.empty());
    app.wait(0.2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(v->transform(), gfx::AffineTransform::identity());
    EXPECT_EQ(v->frame(), (gfx::Rect{10, 10, 50, 80}));
}

TEST(ViewTransition, AViewGoneBeforeTheTurnEndsReportsUnfinished) {
    testing::App app;
    auto v = View::create(gfx::Rect{0, 0, 20, 20});
    app.window().addSubview(v);
    std::vector<bool> results;
    bool changed = false;
    transitionFlipFromRight(
        v, 0.3, 0, [&] { changed = true; }, [&](bool f) { results.push_back(f); });
    // The view itself stays in the window; only its animations are removed, before the loop has
    // run.
    v->removeAllAnimations();
    app.wait(0.5);
    EXPECT_TRUE(changed) << "the changes still land";
    EXPECT_EQ(results, std::vector<bool>{false});
}

}  // namespace ui
