#pragma once
#include <memory>
#include <vector>

#include "platform/foundation/Object.h"

namespace ui {

class Touch;
class Event;
using Touches = std::vector<std::shared_ptr<Touch>>;

// Something that takes part in the responder chain: touches not handled
// travel to nextResponder(); one responder at a time is first responder.
class Responder : public fnd::Object {
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Asks the current first responder to resign first; false when refused.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> firstResponder();
    // True while the first responder resigns because another takes over.
    static bool isHandingOver();

    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    // Device motion (a shake); not handled, it travels on like touches.
    virtual void motionBegan(const Event& event);
    virtual void motionEnded(const Event& event);

protected:
    // Hooks for inputs that show and hide the keyboard.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

}  // namespace ui
