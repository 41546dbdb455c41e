/*
 * Keeps the targets, touches and state of a gesture and leaves the decision to change state to the
 * shared arena. setState hands the request to the arena, which writes the state and calls back
 * into sendActions. Only reset sets the state directly, without running actions.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/GestureArena.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) { addAction(std::move(action)); }

GestureRecognizer::~GestureRecognizer() = default;

// Goes through the view's own weak reference, so the caller gets shared ownership or null.
std::shared_ptr<View> GestureRecognizer::view() const {
    return view_ ? std::static_pointer_cast<View>(view_->weak_from_this().lock()) : nullptr;
}

void GestureRecognizer::addTarget(const std::weak_ptr<void>& target, Action action) {
    targets_.push_back({target, false, std::move(action)});
}

// Actions added with addAction have no owner to compare and stay.
void GestureRecognizer::removeTarget(const void* target) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [&](const Target& t) { return !t.owned && t.owner.lock().get() == target; }),
                   targets_.end());
}

void GestureRecognizer::addAction(Action action) { targets_.push_back({{}, true, std::move(action)}); }

void GestureRecognizer::sendActions() {
    // An action may release this recognizer or add and remove targets, so it is held and the list
    // is copied first.
    auto keep = weakSelf<GestureRecognizer>().lock();
    auto copy = targets_;
    for (auto& t : copy) {
        // An owned block also has an empty owner, so the flag is what tells it from a target that
        // has died.
        if (!t.owned && t.owner.expired()) continue;
        if (t.action) t.action(*this);
    }
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Cancelling notifies targets of a gesture they saw begin; a gesture still undecided fails
    // silently. Both pass the arena although enabled_ is already false, as it only stops disabled
    // recognizers from starting.
    if (!enabled) {
        if (state_ == GestureState::Began || state_ == GestureState::Changed)
            setState(GestureState::Cancelled);
        else if (state_ == GestureState::Possible && !touches_.empty())
            setState(GestureState::Failed);
    }
}

gfx::Point GestureRecognizer::locationInView(const View* v) const {
    gfx::Point p = lastWindowLocation_;
    if (!touches_.empty()) {
        p = {};
        // Averages the touches: (0, 0) and (10, 20) give (5, 10). With no touches the last stored
        // location is used, and a null view leaves the result in window coordinates.
        for (auto& t : touches_) p = p + t->locationInWindow;
        p = p * (1.0 / static_cast<double>(touches_.size()));
    }
    return v ? v->convertPointFromWindow(p) : p;
}

gfx::Point GestureRecognizer::locationOfTouch(size_t index, const View* v) const {
    // An index past the last touch falls back to the centroid.
    if (index >= touches_.size()) return locationInView(v);
    return touches_[index]->locationInView(v);
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    requiredToFail_.push_back(other);
}

void GestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        setState(GestureState::Failed);
}

void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    // A stored start must not carry over into the next touch sequence.
    pending_.reset();
}

void GestureRecognizer::setState(GestureState s) { GestureArena::shared().transition(*this, s); }

}  // namespace ui
