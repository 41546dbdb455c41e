/*
 * Checks layer animations at exact moments by putting a manual clock under the main run loop. A
 * test adds an animation to a layer, moves time with advance(), then compares the presentation
 * layer, which shows the value in motion, with the model layer, which holds the value that was
 * set. Completions are delivered by the loop, so they are looked at after a further advance(), if
 * only by 0. Unless a test sets a timing function, the expected middles assume linear progress.
 */
#include <gtest/gtest.h>

#include "platform/ca/CA.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/GfxPrinters.h"

using namespace ca;
using gfx::Color;
using gfx::Point;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>()); }
    // The order matters: flush() hands over an open transaction's changes, one turn of the loop
    // with no waiting delivers what is queued, and only then is the loop dropped so that the next
    // test starts with a new one.
    void TearDown() override {
        Transaction::flush();
        fnd::RunLoop::main().runOnce(0);
        fnd::RunLoop::resetMain();
    }
    // advance(0) moves no time but still lets the loop deliver completions that are due.
    void advance(double s) { fnd::RunLoop::main().advance(s); }
};

TEST_F(AnimationTest, PresentationInterpolatesWhileModelIsFinal) {
    auto l = Layer::create();
    l->setPosition({0, 0});
    auto a = BasicAnimation::create("position");
    a->fromValue = Point{0, 0};
    a->toValue = Point{100, 50};
    a->duration = 2;
    l->addAnimation(a, "move");
    l->setPosition({100, 50});  // model value at once
    advance(1);
    EXPECT_EQ(l->position(), Point(100, 50));
    // 1 of 2 seconds is half the way: 0 + 100 × 0.5 = 50 and 0 + 50 × 0.5 = 25.
    EXPECT_EQ(l->presentation()->position(), Point(50, 25));
    advance(1.5);
    // After 2.5 s the 2 s animation is gone and the presentation falls back to the model. It stays
    // at the end point only because the model was set there; otherwise it would jump back to (0,
    // 0).
    EXPECT_EQ(l->presentation()->position(), Point(100, 50));
    EXPECT_FALSE(l->hasAnimations());
}

// x is the fraction of the duration that has passed, and expected is the fraction of the change
// reached by then.
struct TimingCase {
    TimingFunction fn;
    double x, expected;
};

TEST_F(AnimationTest, TimingFunctionsTable) {
    // Ease-in and ease-out mirror each other, so their values at 0.5 add up to 1 (0.3153 +
    // 0.6847), and the symmetric curve passes through 0.5 at half time. The last two rows pin the
    // ends at 1 and 0.
    const TimingCase cases[] = {
        {TimingFunction::linear(), 0.5, 0.5},
        {TimingFunction::easeIn(), 0.5, 0.3153},
        {TimingFunction::easeOut(), 0.5, 0.6847},
        {TimingFunction::easeInEaseOut(), 0.5, 0.5},
        {TimingFunction::easeInEaseOut(), 0.25, 0.1291},
        {TimingFunction::easeIn(), 1, 1},
        {TimingFunction::easeOut(), 0, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.fn.evaluate(c.x), c.expected, 2e-3) << c.x;
}

TEST_F(AnimationTest, KeyPathsAtHalfTime) {
    struct Case {
        const char* key;
        AnimValue from, to;
        // Given the presentation layer, picks out one number, so a single loop can compare
        // properties of different types.
        std::function<double(const Layer&)> read;
        double half;
    };
    // half is from + (to - from) × 0.5. The bounds row reads only the width: 10 + (30 - 10) × 0.5
    // = 20. The last row reads the x translation from the matrix, 40 × 0.5 = 20.
    const Case cases[] = {
        {"opacity", 1.0, 0.0, [](const Layer& l) { return l.opacity(); }, 0.5},
        {"cornerRadius", 0.0, 10.0, [](const Layer& l) { return l.cornerRadius(); }, 5},
        {"bounds", gfx::Rect(0, 0, 10, 10), gfx::Rect(0, 0, 30, 50), [](const Layer& l) { return l.bounds().width(); },
         20},
        {"transform.rotation.z", 0.0, gfx::kPi, [](const Layer& l) { return l.transform().rotationZ(); }, gfx::kPi / 2},
        {"transform.scale", 1.0, 3.0, [](const Layer& l) { return l.transform().scaleX(); }, 2},
        {"backgroundColor", Color::black(), Color::white(), [](const Layer& l) { return l.backgroundColor()->r; }, 0.5},
        {"transform", gfx::Transform3D::identity(), gfx::Transform3D::translation(40, 0),
         [](const Layer& l) { return l.transform().m41; }, 20},
    };
    for (const auto& c : cases) {
        auto l = Layer::create();
        auto a = BasicAnimation::create(c.key);
        a->fromValue = c.from;
        a->toValue = c.to;
        a->duration = 1;
        l->addAnimation(a, "k");
        advance(0.5);
        EXPECT_NEAR(c.read(*l->presentation()), c.half, 1e-6) << c.key;
    }
    auto shape = ShapeLayer::create();
    auto s = BasicAnimation::create("strokeEnd");
    s->fromValue = 0.0;
    s->toValue = 1.0;
    s->duration = 4;
    s->timingFunction = TimingFunction::easeInEaseOut();
    shape->addAnimation(s, "draw");
    advance(1);
    // strokeEnd exists only on ShapeLayer, so the cast relies on a shape layer's presentation
    // being a ShapeLayer as well.
    auto p = std::static_pointer_cast<ShapeLayer>(shape->presentation());
    // 1 of 4 seconds is x = 0.25, for which the timing table above gives 0.1291. The model, never
    // set here, stays at 1.
    EXPECT_NEAR(p->strokeEnd, 0.1291, 2e-3);
    EXPECT_EQ(shape->strokeEnd, 1);
}

TEST_F(AnimationTest, CompletionReportsFinishedOrCutShort) {
    auto l = Layer::create();
    std::vector<std::string> log;
    auto make = [&](const char* name) {
        auto a = BasicAnimation::create("opacity");
        a->fromValue = 0.0;
        a->toValue = 1.0;
        a->duration = 1;
        // name is captured by value because it is a parameter of make, which has returned by the
        // time the completion runs. log outlives the animations and can be held by reference.
        a->completion = [&log, name](bool finished) {
            log.push_back(std::string(name) + (finished ? ":done" : ":cut"));
        };
        return a;
    };
    l->addAnimation(make("first"), "fade");
    advance(0.5);
    EXPECT_TRUE(log.empty());
    l->addAnimation(make("second"), "fade");  // replaces the first
    // The cut is reported from the loop and not inside addAnimation(), so the loop has to turn
    // before the log is read.
    advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first:cut"}));
    // The second animation began at 0.5 with its own full second: after 0.99 s it is still
    // running, and 0.02 s more takes it past the end.
    advance(0.99);
    EXPECT_EQ(log.size(), 1u);
    advance(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"first:cut", "second:done"}));
    EXPECT_EQ(l->animationForKey("fade"), nullptr);

    l->addAnimation(make("third"), "fade");
    // Both animate opacity, yet "fourth" does not cut "third" short: the key given to
    // addAnimation() decides what is replaced, not the key path. Each is therefore ended by its
    // own removal call below.
    l->addAnimation(make("fourth"), "other");
    l->removeAnimation("fade");
    l->removeAllAnimations();
    advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"first:cut", "second:done", "third:cut", "fourth:cut"}));
    // A layer going away reports what it was running.
    auto gone = Layer::create();
    gone->addAnimation(make("fifth"), "x");
    gone.reset();
    advance(0);
    EXPECT_EQ(log.back(), "fifth:cut");
}

TEST_F(AnimationTest, RepeatAutoreverseAndFillForwards) {
    auto l = Layer::create();
    l->setOpacity(1);
    auto a = BasicAnimation::create("opacity");
    a->fromValue = 0.0;
    a->toValue = 1.0;
    a->duration = 1;
    a->autoreverses = true;
    // With autoreverses a cycle runs out and back, 2 s here, so two cycles last 4 s.
    a->repeatCount = 2;
    bool done = false;
    a->completion = [&](bool f) { done = f; };
    l->addAnimation(a, "pulse");
    advance(0.25);
    EXPECT_NEAR(l->presentation()->opacity(), 0.25, 1e-6);
    advance(1.0);  // 1.25: on the way back
    // At 1.25 the way back is a quarter done: 1 - 0.25 = 0.75.
    EXPECT_NEAR(l->presentation()->opacity(), 0.75, 1e-6);
    advance(1.5);  // 2.75: second cycle, forwards again
    EXPECT_NEAR(l->presentation()->opacity(), 0.75, 1e-6);
    advance(1);  // 3.75: second cycle, reversing
    // 3.75 is 1.75 into the second cycle, so 0.75 of the way back is done: 1 - 0.75 = 0.25.
    EXPECT_NEAR(l->presentation()->opacity(), 0.25, 1e-6);
    EXPECT_FALSE(done);
    // Brings the total to 4.25 s, past the 4 s of both cycles.
    advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(l->presentation()->opacity(), 1);  // back to the model

    auto endless = BasicAnimation::create("transform.rotation.z");
    endless->fromValue = 0.0;
    endless->toValue = 2 * gfx::kPi;
    endless->duration = 1;
    endless->repeatCount = kRepeatForever;
    l->addAnimation(endless, "spin");
    advance(100.25);
    // The 100 whole turns drop out, and the remaining 0.25 of a turn is 2π × 0.25 = π / 2.
    EXPECT_NEAR(l->presentation()->transform().rotationZ(), gfx::kPi / 2, 1e-6);
    EXPECT_TRUE(l->animationForKey("spin"));

    auto hold = BasicAnimation::create("position");
    hold->toValue = Point{10, 10};
    hold->duration = 1;
    // Both settings are needed to hold the end value: Forwards keeps applying it after the
    // duration, and removedOnCompletion = false keeps the animation on the layer. The model is
    // never changed, so it still reads (0, 0).
    hold->fillMode = FillMode::Forwards;
    hold->removedOnCompletion = false;
    l->addAnimation(hold, "hold");
    advance(5);
    EXPECT_EQ(l->presentation()->position(), Point(10, 10));
    EXPECT_EQ(l->position(), Point(0, 0));
    EXPECT_TRUE(l->animationForKey("hold"));
}

TEST_F(AnimationTest, PauseAndResumeWithSpeedAndTimeOffset) {
    auto root = Layer::create();
    auto l = Layer::create();
    root->addSublayer(l);
    auto a = BasicAnimation::create("position.x");
    a->fromValue = 0.0;
    a->toValue = 100.0;
    a->duration = 10;
    bool finished = false;
    a->completion = [&](bool f) { finished = f; };
    l->addAnimation(a, "slide");
    advance(3);
    root->pauseAnimations();  // the parent's time stops the child's too
    EXPECT_EQ(root->speed, 0);
    // Pausing sets speed to 0 and keeps the local time reached in timeOffset, so the time stands
    // still instead of falling back to zero.
    EXPECT_NEAR(root->timeOffset, root->localTime(), 1e-6);
    advance(50);
    // The 50 s spent paused do not count: 3 of 10 seconds is still 30.
    EXPECT_NEAR(l->presentation()->position().x, 30, 1e-6);
    EXPECT_FALSE(finished);
    root->resumeAnimations();
    // Resuming must not jump; the paused stretch has to be left out of local time for this to stay
    // at 30.
    EXPECT_NEAR(l->presentation()->position().x, 30, 1e-6);
    advance(2);
    EXPECT_NEAR(l->presentation()->position().x, 50, 1e-6);
    // Local time reaches 3 + 2 + 5.5 = 10.5 s, past the duration of 10.
    advance(5.5);
    EXPECT_TRUE(finished);

    // Speed scales local time.
    auto fast = Layer::create();
    fast->speed = 2;
    auto b = BasicAnimation::create("opacity");
    b->fromValue = 0.0;
    b->toValue = 1.0;
    b->duration = 1;
    fast->addAnimation(b, "f");
    // 0.25 s at speed 2 is 0.5 s of the layer's time, half of the 1 s duration.
    advance(0.25);
    EXPECT_NEAR(fast->presentation()->opacity(), 0.5, 1e-6);
}

TEST_F(AnimationTest, KeyframesAndGroups) {
    auto l = Layer::create();
    auto k = KeyframeAnimation::create("position.x");
    k->values = {0.0, 100.0, 50.0};
    // One time per value, as fractions of the duration: 0 to 100 takes the first 0.8 and 100 to 50
    // the last 0.2.
    k->keyTimes = {0, 0.8, 1};
    k->duration = 1;
    l->addAnimation(k, "kf");
    advance(0.4);
    // 0.4 is half of the first stretch, giving 50. At 0.9, half of the second stretch is done: 100
    // - 50 × 0.5 = 75.
    EXPECT_NEAR(l->presentation()->position().x, 50, 1e-3);
    advance(0.5);
    EXPECT_NEAR(l->presentation()->position().x, 75, 1e-3);

    auto g = AnimationGroup::create();
    auto fade = BasicAnimation::create("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 2;
    auto grow = BasicAnimation::create("bounds.size");
    grow->fromValue = gfx::Size{0, 0};
    grow->toValue = gfx::Size{20, 40};
    grow->duration = 2;
    // The group is added under one key and carries the completion. Its children last 2 s like the
    // group, so at 1 s both are halfway: opacity 0.5 and size (10, 20).
    g->animations = {fade, grow};
    g->duration = 2;
    bool done = false;
    g->completion = [&](bool f) { done = f; };
    auto m = Layer::create();
    m->addAnimation(g, "appear");
    advance(1);
    auto p = m->presentation();
    EXPECT_NEAR(p->opacity(), 0.5, 1e-6);
    EXPECT_EQ(p->bounds().size, gfx::Size(10, 20));
    advance(1.1);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, TransactionImplicitAnimationsAndCompletion) {
    auto l = Layer::create();
    l->setOpacity(1);
    int completions = 0;
    Transaction::begin();
    Transaction::setAnimationDuration(1);
    Transaction::setAnimationTimingFunction(TimingFunction::linear());
    // Opacity and position both animate in this transaction, yet the block runs once, after both
    // have ended, not once per property.
    Transaction::setCompletionBlock([&] { ++completions; });
    l->setOpacity(0);
    l->setPosition({100, 0});
    Transaction::commit();
    EXPECT_EQ(l->opacity(), 0);
    advance(0.5);
    EXPECT_NEAR(l->presentation()->opacity(), 0.5, 1e-6);
    EXPECT_NEAR(l->presentation()->position().x, 50, 1e-6);
    EXPECT_EQ(completions, 0);
    advance(0.6);
    EXPECT_EQ(completions, 1);

    // Disabled actions and no open transaction: no animation.
    Transaction::begin();
    Transaction::setDisableActions(true);
    l->setOpacity(1);
    Transaction::commit();
    l->setPosition({0, 0});
    EXPECT_FALSE(l->hasAnimations());

    // Nothing animated: the completion still comes, from the loop.
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++completions; });
    Transaction::commit();
    // Still 1 right after commit(): the block is not called from inside it, even with nothing to
    // wait for.
    EXPECT_EQ(completions, 1);
    advance(0);
    EXPECT_EQ(completions, 2);

    // Explicit animations added inside count too, and one cut short still ends it.
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++completions; });
    auto a = BasicAnimation::create("opacity");
    // No from or to value is given, as only the animation's lifetime matters: the block has to
    // wait for it, and removing it after 1 of 3 seconds ends the wait.
    a->duration = 3;
    l->addAnimation(a, "long");
    Transaction::commit();
    advance(1);
    EXPECT_EQ(completions, 2);
    l->removeAnimation("long");
    advance(0);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(Layer::animatingLayerCount(), 0u);
}

TEST_F(AnimationTest, RenderUsesPresentationValues) {
    auto root = Layer::create();
    root->setFrame({0, 0, 100, 100});
    root->setBackgroundColor(Color::white());
    auto dot = Layer::create();
    dot->setFrame({0, 0, 20, 20});
    dot->setBackgroundColor(Color::red());
    root->addSublayer(dot);
    auto a = BasicAnimation::create("position");
    // position is the layer's centre by default, so (10, 10) matches the dot's frame of 20 by 20
    // at the origin.
    a->fromValue = Point{10, 10};
    a->toValue = Point{90, 10};
    a->duration = 1;
    dot->addAnimation(a, "move");
    advance(0.5);
    gfx::Image img = renderToImage(*root, 1);
    // At half time the centre is at x = 50 and the dot covers 40 to 60. The pixel at x = 5 lies
    // inside the dot's model frame, so white there shows that the model position was not drawn.
    // Scale 1 makes pixels and points agree.
    EXPECT_TRUE(img.pixel(50, 10).approxEquals(Color::red()));
    EXPECT_TRUE(img.pixel(5, 10).approxEquals(Color::white()));
}

TEST_F(AnimationTest, ChainedAnimationStartsWhenTheFirstEnds) {
    // advance() stops where an animation ends, so a completion that starts
    // the next one sees the end time, not the end of the whole advance.
    auto l = Layer::create();
    double secondStart = 0;
    auto first = BasicAnimation::create("opacity");
    first->fromValue = 0.0;
    first->toValue = 1.0;
    first->duration = 1;
    double t0 = Layer::mediaTime();
    // The layer holds the animation and the animation holds this block, so a strong pointer to the
    // layer would form a cycle and keep it alive. If the layer is gone, lock() gives null and no
    // second animation is added.
    first->completion = [&, weak = std::weak_ptr<Layer>(l)](bool) {
        secondStart = Layer::mediaTime();
        auto second = BasicAnimation::create("position.x");
        second->fromValue = 0.0;
        second->toValue = 100.0;
        second->duration = 2;
        if (auto layer = weak.lock()) layer->addAnimation(second, "second");
    };
    l->addAnimation(first, "first");
    advance(2);
    EXPECT_NEAR(secondStart - t0, 1, 1e-3);
    // The second animation starts at 1 s and has run 1 of its 2 seconds when the advance ends,
    // hence 50. Started only at the end of the advance, it would still be at 0.
    EXPECT_NEAR(l->presentation()->position().x, 50, 0.1);
}
