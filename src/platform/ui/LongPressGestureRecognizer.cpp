/*
 * Recognizes a press held long enough without moving too far. The first touch records its position
 * and starts a one-shot timer, whose firing moves the state from Possible to Began; later moves
 * report Changed and lifting reports Ended. Wandering or lifting before that fails the gesture.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/Touch.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (timer_) timer_->invalidate();
}

void LongPressGestureRecognizer::touchesBegan(const Touches& touches, const Event&) {
    // A second finger neither restarts the wait nor moves the start point. The timer stays set
    // even after firing, until reset().
    if (timer_) return;
    start_ = touches.front()->locationInWindow;
    std::weak_ptr<LongPressGestureRecognizer> weak = self<LongPressGestureRecognizer>();
    timer_ = fnd::Timer::scheduled(minimumPressDuration, false, [weak](fnd::Timer&) {
        // The gesture may have failed or lost its touches in the meantime, so both are checked
        // again.
        if (auto me = weak.lock(); me && me->state() == GestureState::Possible && me->numberOfTouches() > 0)
            me->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches, const Event&) {
    if (state() == GestureState::Possible) {
        if (touches.front()->locationInWindow.distanceTo(start_) > allowableMovement) {
            if (timer_) timer_->invalidate();
            setState(GestureState::Failed);
        }
        return;
    }
    setState(GestureState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (timer_) timer_->invalidate();
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches& t, const Event& e) {
    if (timer_) timer_->invalidate();
    GestureRecognizer::touchesCancelled(t, e);
}

void LongPressGestureRecognizer::reset() {
    GestureRecognizer::reset();
    if (timer_) timer_->invalidate();
    // Without clearing the pointer, touchesBegan() would ignore the next press.
    timer_.reset();
}

}  // namespace ui
