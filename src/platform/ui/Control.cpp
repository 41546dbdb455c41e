/*
 * Turns touches into control events and keeps the enabled, selected and highlighted flags. The
 * touch handlers update the inside flag and highlight and run the tracking hooks before sending,
 * so actions see the new state. Events go to a list of entries, each owned by the control or tied
 * to a weakly held target. The began, moved and ended handlers read just the first touch, so their
 * list must not be empty.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {
constexpr double kTrackingMargin = 70;
}

Control::Control(const gfx::Rect& frame) : View(frame) {}

void Control::addTarget(const std::weak_ptr<void>& target, Action action, ControlEvents events) {
    actions_.push_back({nextId_++, events, target, false, std::move(action)});
}

void Control::removeTarget(const void* target, ControlEvents events) {
    // Clears event bits rather than whole entries: one registered for TouchDown and TouchUpInside
    // (0x41) keeps 0x40 after TouchDown is removed. Owned blocks are left alone, even for a null
    // target.
    for (auto& e : actions_)
        if (!e.owned && (!target || e.target.lock().get() == target)) e.events &= ~events;
    // Also sweeps out entries whose target has died, whatever events were asked for.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [](const Entry& e) { return e.events == 0 || (!e.owned && e.target.expired()); }),
                   actions_.end());
}

int Control::addAction(ControlEvents events, Action action) {
    int id = nextId_++;
    actions_.push_back({id, events, {}, true, std::move(action)});
    return id;
}

// Ids come from one rising counter shared with addTarget(), so at most one entry matches; an
// unknown id changes nothing.
void Control::removeAction(int id) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.id == id; }),
                   actions_.end());
}

bool Control::hasActions(ControlEvents events) const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [&](const Entry& e) { return (e.events & events) && (e.owned || !e.target.expired()); });
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    // Held until the end so that an action that drops the last outside reference doesn't destroy
    // the control in mid-call.
    auto keep = self<Control>();
    // Actions may add or remove entries, which would invalidate a loop over actions_ itself. An
    // entry removed during the send can therefore still run, and a new one waits for the next
    // send.
    auto copy = actions_;
    for (auto& e : copy) {
        if (!(e.events & events)) continue;
        // Owned entries have an empty target, which reads as expired, so owned must be tested
        // first.
        if (!e.owned && e.target.expired()) continue;
        if (e.action) e.action(*this);
    }
}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Written directly rather than through setHighlighted(), so stateDidChange() runs once for
    // both changes.
    if (!e) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool s) {
    if (selected_ == s) return;
    selected_ = s;
    stateDidChange();
}

void Control::setHighlighted(bool h) {
    if (highlighted_ == h) return;
    highlighted_ = h;
    stateDidChange();
}

ControlState Control::state() const {
    ControlState s = ControlStateBit::Normal;
    if (highlighted_) s |= ControlStateBit::Highlighted;
    if (!enabled_) s |= ControlStateBit::Disabled;
    if (selected_) s |= ControlStateBit::Selected;
    return s;
}

std::shared_ptr<View> Control::hitTest(gfx::Point p, const Event* event) {
    // A disabled control swallows nothing: touches fall through to what is below.
    if (!enabled_) {
        auto hit = View::hitTest(p, event);
        // Just a hit on the control itself is dropped; a subview that was hit still gets the
        // touch.
        return hit.get() == this ? nullptr : hit;
    }
    return View::hitTest(p, event);
}

bool Control::isInsideForTracking(gfx::Point p) const {
    // Negative insets grow the area: a 100 by 40 control with its bounds at the origin accepts x
    // from -70 to 170 and y from -70 to 110.
    return bounds().inset(-kTrackingMargin, -kTrackingMargin).contains(p);
}

void Control::touchesBegan(const Touches& touches, const Event& event) {
    auto keep = self<Control>();
    const Touch& t = *touches.front();
    touchInside_ = true;
    tracking_ = beginTracking(t, event);
    setHighlighted(true);
    // Both events go out in one call, so an entry registered for both runs once.
    if (t.tapCount > 1)
        sendActionsForControlEvents(ControlEvent::TouchDown | ControlEvent::TouchDownRepeat);
    else
        sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touches& touches, const Event& event) {
    auto keep = self<Control>();
    const Touch& t = *touches.front();
    bool wasInside = touchInside_;
    touchInside_ = isInsideForTracking(t.locationInView(this));
    setHighlighted(touchInside_);
    // Once the hook returns false it isn't called again until a new touch begins, though drag
    // events go on.
    if (tracking_) tracking_ = continueTracking(t, event);
    ControlEvents ev = touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    // Crossing the edge adds to the drag event: leaving sends TouchDragOutside and TouchDragExit
    // together.
    if (wasInside != touchInside_) ev |= touchInside_ ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    sendActionsForControlEvents(ev);
}

void Control::touchesEnded(const Touches& touches, const Event& event) {
    auto keep = self<Control>();
    const Touch& t = *touches.front();
    touchInside_ = isInsideForTracking(t.locationInView(this));
    if (tracking_) endTracking(&t, &event);
    // Cleared after endTracking(), so the hook still sees isTracking() as true. touchInside_ is
    // reset even later, after the send, so actions can read where the touch ended.
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    touchInside_ = false;
}

void Control::touchesCancelled(const Touches&, const Event& event) {
    auto keep = self<Control>();
    if (tracking_) cancelTracking(&event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace ui
