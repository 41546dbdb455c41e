/*
 * Decides on a swipe while the fingers are still moving, by comparing their position and the time
 * with those stored at the start. A stroke still undecided when touches end has failed.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "platform/ui/Event.h"

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    start_ = locationInView(nullptr);
    startTime_ = event.timestamp;
}

void SwipeGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    if (event.timestamp - startTime_ > kMaximumDuration) return setState(GestureState::Failed);
    // A wrong number of fingers just waits, since another may still land or lift.
    if (static_cast<int>(numberOfTouches()) != numberOfTouchesRequired) return;
    gfx::Point d = locationInView(nullptr) - start_;
    double ax = std::abs(d.x), ay = std::abs(d.y);
    int dir = 0;
    // A move of 40 across and 15 down counts, as 15 is below 20; 40 and 20 stays undecided.
    if (ax >= kMinimumDistance && ay < ax / 2)
        dir = d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    else if (ay >= kMinimumDistance && ax < ay / 2)
        dir = d.y > 0 ? SwipeDirection::Down : SwipeDirection::Up;
    if (dir == 0) return;
    // A clear stroke in a direction that is not allowed fails at once.
    setState((direction & dir) ? GestureState::Ended : GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

}  // namespace ui
