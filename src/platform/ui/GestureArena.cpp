/*
 * Arbitrates between gesture recognizers through one shared list of weakly held competitors. State
 * changes go through transition, which decides whether a recognizer may start, must wait or has
 * lost, and then fails or cancels its rivals. A failure runs resolvePending, which retries
 * recognizers that were waiting for it, so the two functions call each other. sweep later resets
 * finished recognizers without touches and drops them from the list.
 */
#include "platform/ui/GestureArena.h"

#include <algorithm>

#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
bool isRunning(GestureState s) { return s == GestureState::Began || s == GestureState::Changed; }
bool isTerminal(GestureState s) {
    return s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed;
}
}  // namespace

GestureArena& GestureArena::shared() {
    static GestureArena arena;
    return arena;
}

void GestureArena::reset() {
    active_.clear();
    event_ = nullptr;
}

void GestureArena::add(const std::shared_ptr<GestureRecognizer>& g) {
    if (!isActive(g.get())) active_.push_back(g);
}

bool GestureArena::isActive(const GestureRecognizer* g) const {
    return std::any_of(active_.begin(), active_.end(), [&](auto& w) { return w.lock().get() == g; });
}

// Returns strong references in a separate list, so callers can loop over it while actions or
// transitions change active_ or release recognizers.
std::vector<std::shared_ptr<GestureRecognizer>> GestureArena::active() const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& w : active_)
        if (auto g = w.lock()) out.push_back(g);
    return out;
}

// One yes is enough: b's delegate is asked only when a's is gone or says no.
bool GestureArena::simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
    auto da = a.delegate.lock();
    if (da && da->gestureRecognizerShouldRecognizeSimultaneously(a, b)) return true;
    auto db = b.delegate.lock();
    return db && db->gestureRecognizerShouldRecognizeSimultaneously(b, a);
}

// Failed and Possible are silent, while Cancelled does reach the targets so they can undo a
// gesture they saw begin.
void GestureArena::apply(GestureRecognizer& g, GestureState s) {
    g.state_ = s;
    if (s != GestureState::Failed && s != GestureState::Possible) g.sendActions();
}

void GestureArena::transition(GestureRecognizer& g, GestureState to) {
    // Actions and delegates run below and may release the recognizer; this holds it until the end.
    auto keep = g.weakSelf<GestureRecognizer>().lock();
    GestureState from = g.state_;
    // Only Possible to Began, or straight to Ended for a discrete gesture such as a tap, has to
    // compete. Other changes are applied directly.
    bool starting = (to == GestureState::Began || to == GestureState::Ended) && from == GestureState::Possible;
    if (!starting) {
        // A finished gesture ignores further changes until it is back to Possible.
        if (isTerminal(from) && to != GestureState::Possible) return;
        apply(g, to);
        if (to == GestureState::Failed) resolvePending(g);
        return;
    }
    if (!g.enabled_) return;
    if (auto d = g.delegate.lock(); d && !d->gestureRecognizerShouldBegin(g)) {
        apply(g, GestureState::Failed);
        resolvePending(g);
        return;
    }
    for (auto& w : g.requiredToFail_) {
        auto r = w.lock();
        if (!r) continue;
        // The required recognizer has already succeeded, so this one can no longer win.
        if (isRunning(r->state_) || r->state_ == GestureState::Ended) {
            apply(g, GestureState::Failed);
            resolvePending(g);
            return;
        }
        if (r->state_ == GestureState::Possible && isActive(r.get())) {
            // Remembers the wanted state and stays Possible until the other fails. For example, a
            // single tap that requires a double tap to fail stores Ended here, and resolvePending
            // replays it.
            g.pending_ = to;
            return;
        }
    }
    // A rival already in progress keeps its win; only Began and Changed count here, not Ended.
    for (auto& o : active())
        if (o.get() != &g && isRunning(o->state_) && !simultaneous(g, *o)) {
            apply(g, GestureState::Failed);
            resolvePending(g);
            return;
        }
    g.pending_.reset();
    // The winner's actions run before its rivals are failed or cancelled.
    apply(g, to);
    for (auto& o : active()) {
        if (o.get() == &g || simultaneous(g, *o)) continue;
        // Failing goes through transition so that recognizers pending on this rival are resolved
        // too; a running rival is cancelled directly.
        if (o->state_ == GestureState::Possible)
            transition(*o, GestureState::Failed);
        else if (isRunning(o->state_))
            apply(*o, GestureState::Cancelled);
    }
    if (g.cancelsTouchesInView) cancelViewTouches(g);
}

void GestureArena::resolvePending(const GestureRecognizer& failed) {
    for (auto& o : active()) {
        if (!o->pending_ || o->state_ != GestureState::Possible) continue;
        bool dependsOnFailed = false, stillWaiting = false;
        for (auto& w : o->requiredToFail_) {
            auto r = w.lock();
            if (!r) continue;
            if (r.get() == &failed)
                dependsOnFailed = true;
            else if (r->state_ == GestureState::Possible && isActive(r.get()))
                stillWaiting = true;
        }
        // With two requirements, the failure of one is not enough while the other is still active
        // and Possible.
        if (!dependsOnFailed || stillWaiting) continue;
        GestureState s = *o->pending_;
        // Cleared before the retry, because transition checks everything again and may store a new
        // pending state.
        o->pending_.reset();
        transition(*o, s);
    }
}

void GestureArena::cancelViewTouches(GestureRecognizer& g) {
    for (auto& t : g.touches_) {
        if (t->cancelledForView) continue;
        // Marked first, so each touch is cancelled for its view at most once, even if a second
        // recognizer wins later.
        t->cancelledForView = true;
        auto v = t->view.lock();
        if (!v || !t->deliveredToView) continue;
        Event e;
        // Outside an event delivery the cancellation is built from the touch itself.
        e.timestamp = event_ ? event_->timestamp : t->timestamp;
        e.touches = {t};
        e.allTouches = event_ ? event_->allTouches : Touches{t};
        v->touchesCancelled(e.touches, e);
    }
}

void GestureArena::sweep() {
    // Recognizers with a pending state or waiting for another tap are spared, though their touches
    // are gone.
    for (auto& g : active())
        if (g->state_ == GestureState::Possible && g->touches_.empty() && !g->pending_ && !g->isWaitingForMoreTouches())
            transition(*g, GestureState::Failed);
    // Takes a fresh list, so recognizers that finished because of the failures above are reset in
    // the same sweep. One whose touches are still down stays finished until they lift.
    for (auto& g : active())
        if (isTerminal(g->state_) && g->touches_.empty()) {
            g->reset();
            active_.erase(
                std::remove_if(active_.begin(), active_.end(), [&](auto& w) { return w.expired() || w.lock() == g; }),
                active_.end());
        }
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](auto& w) { return w.expired(); }), active_.end());
}

}  // namespace ui
