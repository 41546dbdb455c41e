/*
 * Counts taps until numberOfTapsRequired is reached and then ends the gesture. Between taps a
 * timer keeps the recognizer waiting: a new touch cancels it, while its expiry fails the gesture
 * and sweeps the shared arena. reset clears the count for the next attempt.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/Touch.h"

namespace ui {

TapGestureRecognizer::~TapGestureRecognizer() {
    if (timer_) timer_->invalidate();
}

void TapGestureRecognizer::fail() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesBegan(const Touches& touches, const Event&) {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (static_cast<int>(trackedTouches().size()) > numberOfTouchesRequired) return fail();
    gfx::Point p = touches.front()->locationInWindow;
    // The first tap sets the reference point. Later taps may land up to 40 points from it, four
    // times the 10 a first tap may move.
    if (taps_ == 0)
        start_ = p;
    else if (p.distanceTo(start_) > kAllowableMovement * 4)
        return fail();
}

void TapGestureRecognizer::touchesMoved(const Touches& touches, const Event&) {
    for (auto& t : touches)
        if (t->locationInWindow.distanceTo(start_) > kAllowableMovement * (taps_ == 0 ? 1 : 4)) return fail();
}

void TapGestureRecognizer::touchesEnded(const Touches& touches, const Event&) {
    size_t stillDown = 0;
    for (auto& t : trackedTouches())
        if (t->phase != TouchPhase::Ended && t->phase != TouchPhase::Cancelled) ++stillDown;
    // A tap with several fingers counts once, when the last one lifts.
    if (stillDown > 0) return;
    if (++taps_ >= numberOfTapsRequired) {
        setState(GestureState::Ended);
        return;
    }
    // A weak pointer lets the recognizer be destroyed while the timer is pending.
    std::weak_ptr<TapGestureRecognizer> weak = self<TapGestureRecognizer>();
    timer_ = fnd::Timer::scheduled(kMaxTapInterval, false, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) {
            me->timer_.reset();
            me->setState(GestureState::Failed);
            GestureArena::shared().sweep();
        }
    });
}

bool TapGestureRecognizer::isWaitingForMoreTouches() const { return timer_ && timer_->isValid(); }

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace ui
