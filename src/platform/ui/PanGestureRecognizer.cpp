/*
 * Tracks the touch location in window coordinates and converts to a view's space when a caller
 * asks. touchesBegan sets the origin, touchesMoved refreshes the speed and drives the state from
 * Possible to Began and then Changed, and touchesEnded settles on Ended or Failed.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

gfx::Point PanGestureRecognizer::windowDelta(gfx::Point d, const View* v) const {
    if (!v) return d;
    // A delta has no position, so the converted zero point is subtracted to cancel the view's
    // offset and leave its scale or rotation.
    gfx::Point a = v->convertPointFromWindow({0, 0});
    gfx::Point b = v->convertPointFromWindow(d);
    return b - a;
}

gfx::Point PanGestureRecognizer::translationInView(const View* v) const {
    return windowDelta(locationInView(nullptr) - start_, v);
}

void PanGestureRecognizer::setTranslation(gfx::Point t, const View* v) {
    gfx::Point inWindow = t;
    if (v) inWindow = v->convertPointToWindow(t) - v->convertPointToWindow({0, 0});
    // Shifts the origin back by t, so translationInView reads t now and further movement adds to
    // it.
    start_ = locationInView(nullptr) - inWindow;
}

gfx::Point PanGestureRecognizer::velocityInView(const View* v) const { return windowDelta(velocity_, v); }

void PanGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    if (static_cast<int>(numberOfTouches()) > maximumNumberOfTouches) {
        if (state() == GestureState::Possible) setState(GestureState::Failed);
        return;
    }
    start_ = last_ = locationInView(nullptr);
    lastTime_ = event.timestamp;
    velocity_ = {};
}

void PanGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    gfx::Point p = locationInView(nullptr);
    double dt = event.timestamp - lastTime_;
    // Speed comes from the last two samples alone; when the timestamps are equal the previous
    // speed stands, which avoids dividing by zero.
    if (dt > 0) velocity_ = (p - last_) * (1.0 / dt);
    last_ = p;
    lastTime_ = event.timestamp;
    if (state() == GestureState::Possible) {
        if (static_cast<int>(numberOfTouches()) < minimumNumberOfTouches) return;
        if (p.distanceTo(start_) >= kHysteresis) setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches&, const Event& event) {
    // A finger that rested before lifting has no speed left.
    if (event.timestamp - lastTime_ > 0.1) velocity_ = {};
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    velocity_ = {};
}

}  // namespace ui
