#include <gtest/gtest.h>

#include "platform/ca/Layer.h"
#include "platform/testing/App.h"
#include "platform/ui/View.h"

namespace ui {

TEST(ViewAnimation, CompletionReportsFinishedOrReplacedOnTheManualClock) {
    testing::App app;
    auto v = View::create(gfx::Rect{0, 0, 100, 100});
    app.window().addSubview(v);

    std::vector<bool> results;
    View::animate(
        1.0,
        [&] {
            v->setFrame({100, 0, 100, 100});
            v->setAlpha(0.5);
        },
        [&](bool finished) { results.push_back(finished); });
    EXPECT_EQ(v->frame(), (gfx::Rect{100, 0, 100, 100})) << "the model changes at once";
    app.wait(0.5);
    EXPECT_NEAR(v->layer()->presentation()->position().x, 100, 1) << "half way, eased in and out";
    EXPECT_TRUE(results.empty());
    app.wait(0.6);
    EXPECT_EQ(results, std::vector<bool>{true});

    results.clear();
    View::animate(
        1.0,
        [&] {
            v->setCenter({300, 50});
        },
        [&](bool f) { results.push_back(f); });
    app.wait(0.3);
    View::animate(
        1.0,
        [&] {
            v->setCenter({0, 50});
        },
        [&](bool f) { results.push_back(f); });
    app.driver().runLoop();
    EXPECT_EQ(results, std::vector<bool>{false}) << "replaced before its end";
    app.wait(1.1);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));

    results.clear();
    View::animate(
        0.5, 1.0, AnimationOption::CurveLinear, [&] { v->setAlpha(1); }, [&](bool f) { results.push_back(f); });
    app.wait(1.2);
    EXPECT_TRUE(results.empty()) << "the delay counts";
    app.wait(0.4);
    EXPECT_EQ(results, std::vector<bool>{true});

    results.clear();
    View::animate(
        0.3, [] {}, [&](bool f) { results.push_back(f); });
    app.driver().runLoop();
    EXPECT_EQ(results, std::vector<bool>{true}) << "nothing to animate completes at once";
}

TEST(Layout, PendingLayoutRunsFromTheLoopAfterChanges) {
    testing::App app;
    struct Box : View {
        int layouts = 0;
        using View::View;
        void layoutSubviews() override {
            ++layouts;
            if (!subviews().empty()) subviews()[0]->setFrame({0, 0, bounds().width() / 2, 10});
        }
    };
    auto box = std::make_shared<Box>(gfx::Rect{0, 0, 100, 100});
    auto child = View::create();
    box->addSubview(child);
    app.window().addSubview(box);
    app.driver().runLoop();
    int before = box->layouts;
    box->setFrame({0, 0, 200, 100});
    box->setFrame({0, 0, 300, 100});
    EXPECT_EQ(box->layouts, before) << "layout waits for the loop";
    app.driver().runLoop();
    EXPECT_EQ(box->layouts, before + 1) << "and runs once for many changes";
    EXPECT_EQ(child->frame().width(), 150);
    box->setNeedsLayout();
    box->layoutIfNeeded();
    EXPECT_EQ(box->layouts, before + 2);
}

}  // namespace ui
