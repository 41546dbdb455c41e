// The desktop window draws a frame only when something may have changed: an idle screen costs
// nothing between ticks, and whatever runs (a timer, a task, an animation, a touch) is shown.
#include <gtest/gtest.h>

#include "app/FrameGate.h"
#include "platform/ca/Animation.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

namespace {

class FrameGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::RunLoop::resetMain();
        fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
        frame = fnd::Timer::scheduled(1.0 / 30, true, [this](fnd::Timer&) {
            if (gate.needsFrame(touched)) ++frames;
            touched = false;
        });
    }
    void TearDown() override {
        frame->invalidate();
        fnd::RunLoop::resetMain();
    }
    // Frames drawn over the next seconds of the loop's clock.
    int framesOver(double seconds) {
        int before = frames;
        fnd::RunLoop::main().advance(seconds);
        return frames - before;
    }
    FrameGate gate;
    std::shared_ptr<fnd::Timer> frame;
    int frames = 0;
    bool touched = false;
};

}  // namespace

TEST_F(FrameGateTest, AnIdleScreenIsDrawnOnceThenOnlyWhenSomethingRuns) {
    EXPECT_EQ(framesOver(3), 1) << "the first frame, then nothing";
    EXPECT_EQ(framesOver(3), 0);

    fnd::Timer::scheduled(0.5, false, [](fnd::Timer&) {});
    EXPECT_EQ(framesOver(2), 1) << "a timer that fired";
    fnd::RunLoop::main().post([] {});
    EXPECT_EQ(framesOver(2), 1) << "a task that ran";
    touched = true;
    EXPECT_EQ(framesOver(2), 1) << "a touch";
    EXPECT_EQ(framesOver(2), 0);
}

TEST_F(FrameGateTest, AnAnimationIsDrawnAtEveryTickUntilItEnds) {
    framesOver(1);
    auto layer = ca::Layer::create();
    auto fade = ca::BasicAnimation::create("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 1;
    layer->addAnimation(fade, "fade");
    int during = framesOver(1.2);
    EXPECT_GE(during, 29) << "about one a tick for a second";
    EXPECT_LE(during, 37);
    EXPECT_EQ(framesOver(2), 0) << "nothing after the end";
}

// An animation that ends between two ticks, with nothing else running: the tick after its end
// draws once more (its layers' final place), then nothing.
TEST_F(FrameGateTest, TheTickAfterAnAnimationEndsShowsItsEnd) {
    framesOver(1);
    auto layer = ca::Layer::create();
    auto move = ca::BasicAnimation::create("opacity");
    move->fromValue = 0.0;
    move->toValue = 1.0;
    move->duration = 0.05;  // ends between ticks
    layer->addAnimation(move, "move");
    auto& loop = fnd::RunLoop::main();
    while (ca::Layer::animatingLayerCount() > 0) loop.advance(1.0 / 300);
    EXPECT_EQ(framesOver(1.0 / 30 + 0.001), 1) << "the end shown";
    EXPECT_EQ(framesOver(2), 0);
}
