#include <gtest/gtest.h>

#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

TEST(HitTest, SkipsHiddenTransparentAndNonInteractiveViews) {
    auto root = View::create(gfx::Rect{0, 0, 100, 100});
    auto under = View::create(gfx::Rect{10, 10, 50, 50});
    auto over = View::create(gfx::Rect{10, 10, 50, 50});
    root->addSubview(under);
    root->addSubview(over);
    EXPECT_EQ(root->hitTest({20, 20}), over);

    struct Case {
        const char* what;
        std::function<void(View&)> change;
    };
    std::vector<Case> cases = {
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"nearly transparent", [](View& v) { v.setAlpha(0.005); }},
        {"not interactive", [](View& v) { v.userInteractionEnabled = false; }},
    };
    for (auto& c : cases) {
        auto fresh = View::create(gfx::Rect{10, 10, 50, 50});
        root->addSubview(fresh);
        c.change(*fresh);
        EXPECT_EQ(root->hitTest({20, 20}), over) << c.what;
        fresh->removeFromSuperview();
    }
    EXPECT_EQ(root->hitTest({5, 5}), root);
    EXPECT_EQ(root->hitTest({150, 5}), nullptr);
}

TEST(HitTest, FollowsTransformsAndConvertsPoints) {
    auto root = View::create(gfx::Rect{0, 0, 300, 300});
    auto child = View::create(gfx::Rect{100, 100, 50, 50});
    root->addSubview(child);
    child->setTransform(gfx::AffineTransform::scaling(2, 2));  // about its centre: now 75..175
    EXPECT_EQ(root->hitTest({80, 80}), child);
    EXPECT_EQ(root->hitTest({180, 180}), root);
    gfx::Point p = child->convertPointFrom({75, 75}, root.get());
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    auto grand = View::create(gfx::Rect{10, 20, 5, 5});
    child->addSubview(grand);
    gfx::Point back = grand->convertPointTo({0, 0}, root.get());
    EXPECT_NEAR(back.x, 95, 1e-9);
    EXPECT_NEAR(back.y, 115, 1e-9);
}

TEST(TapRouting, ControlsGestureRecognizersAndTheirArbitration) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto root = vc->view();
    int rootTaps = 0, buttonTaps = 0, outside = 0;
    auto rootTap = TapGestureRecognizer::create([&](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) ++rootTaps;
    });
    root->addGestureRecognizer(rootTap);
    auto button = Button::create(gfx::Rect{20, 100, 120, 44});
    button->setTitleForState("确定", ControlStateBit::Normal);
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++buttonTaps; });
    button->addAction(ControlEvent::TouchUpOutside, [&](Control&) { ++outside; });
    root->addSubview(button);

    auto& d = app.driver();
    EXPECT_TRUE(d.tap("确定"));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(rootTaps, 0) << "a tap on a control is left to the control";
    d.tapAt({250, 400});
    EXPECT_EQ(rootTaps, 1);

    // Finger slides far off the button before lifting.
    auto t = d.touchDown({80, 122});
    EXPECT_TRUE(button->isHighlighted());
    d.touchMove(t, {300, 500});
    EXPECT_FALSE(button->isHighlighted());
    d.touchUp(t);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(buttonTaps, 1);

    button->setEnabled(false);
    d.tap(*button);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(rootTaps, 2) << "a disabled control lets the touch through";
}

TEST(TapRouting, DoubleTapWinsOverSingleThatWaitsForItToFail) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto target = View::create(gfx::Rect{50, 50, 100, 100});
    vc->view()->addSubview(target);
    std::vector<std::string> seen;
    auto single = TapGestureRecognizer::create([&](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) seen.push_back("single");
    });
    auto twice = TapGestureRecognizer::create([&](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) seen.push_back("double");
    });
    twice->numberOfTapsRequired = 2;
    single->requireGestureRecognizerToFail(twice);
    target->addGestureRecognizer(single);
    target->addGestureRecognizer(twice);

    app.driver().doubleTap(*target);
    EXPECT_EQ(seen, std::vector<std::string>{"double"});
    seen.clear();
    app.driver().tap(*target);
    EXPECT_EQ(seen, std::vector<std::string>{"single"}) << "once the double tap timed out";
}

TEST(Gestures, LongPressPanAndSwipeOnTheLoopClock) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto target = View::create(gfx::Rect{0, 64, 320, 300});
    vc->view()->addSubview(target);
    auto& d = app.driver();

    std::vector<GestureState> press;
    auto lp = LongPressGestureRecognizer::create([&](GestureRecognizer& g) { press.push_back(g.state()); });
    lp->minimumPressDuration = 1.0;
    target->addGestureRecognizer(lp);
    auto t = d.touchDown({100, 200});
    d.wait(0.9);
    EXPECT_TRUE(press.empty());
    d.wait(0.2);
    EXPECT_EQ(press, std::vector<GestureState>{GestureState::Began});
    d.touchUp(t);
    EXPECT_EQ(press.back(), GestureState::Ended);
    target->removeGestureRecognizer(lp.get());

    std::vector<GestureState> states;
    gfx::Point lastTranslation, lastVelocity;
    auto pan = PanGestureRecognizer::create([&](GestureRecognizer& g) {
        states.push_back(g.state());
        auto& p = static_cast<PanGestureRecognizer&>(g);
        lastTranslation = p.translationInView(target.get());
        lastVelocity = p.velocityInView(target.get());
    });
    target->addGestureRecognizer(pan);
    t = d.touchDown({100, 200});
    d.touchMove(t, {104, 200});
    EXPECT_TRUE(states.empty()) << "small moves do not start a pan";
    d.wait(0.1);
    d.touchMove(t, {150, 210});
    d.wait(0.1);
    d.touchMove(t, {200, 220});
    EXPECT_EQ(lastTranslation, (gfx::Point{100, 20}));
    EXPECT_NEAR(lastVelocity.x, 500, 0.01);
    d.touchUp(t);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Changed, GestureState::Ended}));
    target->removeGestureRecognizer(pan.get());

    // Two pans on the same view: the second only runs when the delegate allows both.
    struct Together : GestureRecognizerDelegate {
        bool allow = false;
        bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override {
            return allow;
        }
    };
    auto together = std::make_shared<Together>();
    int first = 0, second = 0;
    auto p1 = PanGestureRecognizer::create([&](GestureRecognizer& g) { first += g.state() == GestureState::Began; });
    auto p2 = PanGestureRecognizer::create([&](GestureRecognizer& g) { second += g.state() == GestureState::Began; });
    p2->delegate = together;
    target->addGestureRecognizer(p1);
    target->addGestureRecognizer(p2);
    for (bool allow : {false, true}) {
        together->allow = allow;
        d.drag({100, 200}, {200, 200}, 0.2, 4);
    }
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    target->removeGestureRecognizer(p1.get());
    target->removeGestureRecognizer(p2.get());

    int lefts = 0, rights = 0;
    auto left = SwipeGestureRecognizer::create([&](GestureRecognizer&) { ++lefts; });
    left->direction = SwipeDirection::Left;
    auto right = SwipeGestureRecognizer::create([&](GestureRecognizer&) { ++rights; });
    target->addGestureRecognizer(left);
    target->addGestureRecognizer(right);
    d.swipe({250, 200}, {100, 205});
    d.swipe({50, 200}, {200, 200});
    EXPECT_EQ(lefts, 1);
    EXPECT_EQ(rights, 1);
}

}  // namespace ui

namespace ui {

// Moving a subview to the front or back moves that view, not its neighbour in the list.
TEST(SubviewOrder, BringToFrontAndSendToBackMoveTheViewItself) {
    auto root = View::create(gfx::Rect{0, 0, 100, 100});
    auto a = View::create(), b = View::create(), c = View::create();
    for (auto& v : {a, b, c}) root->addSubview(v);
    root->bringSubviewToFront(a.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a}));
    root->sendSubviewToBack(a.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{a, b, c}));
    root->bringSubviewToFront(b.get());
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{a, c, b}));
    EXPECT_EQ(a->superview().get(), root.get());
}

}  // namespace ui
