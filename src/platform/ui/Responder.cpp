/*
 * Tracks the single first responder and passes unhandled touches and motion along the chain.
 * becomeFirstResponder() makes the present holder resign before it takes over, and either side can
 * refuse. The event methods forward to nextResponder(), so an override that does not call the base
 * ends the journey there.
 */
#include "platform/ui/Responder.h"

namespace ui {

namespace {
// Held weakly: a destroyed responder simply stops being first, and firstResponder() returns null.
std::weak_ptr<Responder>& currentFirstResponder() {
    static std::weak_ptr<Responder> current;
    return current;
}

bool& handingOver() {
    static bool flag = false;
    return flag;
}
}  // namespace

bool Responder::isHandingOver() { return handingOver(); }

std::shared_ptr<Responder> Responder::firstResponder() { return currentFirstResponder().lock(); }

bool Responder::isFirstResponder() const { return firstResponder().get() == this; }

bool Responder::becomeFirstResponder() {
    auto current = firstResponder();
    if (current.get() == this) return true;
    if (!canBecomeFirstResponder()) return false;
    if (current) {
        // Raised just around the resignation, so didResignFirstResponder() can tell a handover
        // from a plain resignation.
        handingOver() = true;
        bool ok = current->resignFirstResponder();
        handingOver() = false;
        if (!ok) return false;
    }
    currentFirstResponder() = weakSelf<Responder>();
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    // Cleared before the hook runs, so the hook no longer sees this object as first responder.
    currentFirstResponder().reset();
    didResignFirstResponder();
    return true;
}

void Responder::touchesBegan(const Touches& t, const Event& e) {
    if (auto n = nextResponder()) n->touchesBegan(t, e);
}
void Responder::touchesMoved(const Touches& t, const Event& e) {
    if (auto n = nextResponder()) n->touchesMoved(t, e);
}
void Responder::motionBegan(const Event& e) {
    if (auto n = nextResponder()) n->motionBegan(e);
}

void Responder::motionEnded(const Event& e) {
    if (auto n = nextResponder()) n->motionEnded(e);
}

void Responder::touchesEnded(const Touches& t, const Event& e) {
    if (auto n = nextResponder()) n->touchesEnded(t, e);
}
void Responder::touchesCancelled(const Touches& t, const Event& e) {
    if (auto n = nextResponder()) n->touchesCancelled(t, e);
}

}  // namespace ui
