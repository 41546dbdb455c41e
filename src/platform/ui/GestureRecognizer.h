#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class Touch;
class GestureRecognizer;

// Ended is also "recognized" for discrete gestures (tap, swipe).
enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Optional answers a recognizer asks its delegate for.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& other) {
        return false;
    }
};

// Turns touch sequences into a gesture. The window hands it the touches of
// its view (and the view's subviews) before the views get them; once it
// recognizes, competing recognizers fail and, with cancelsTouchesInView,
// the views get touchesCancelled. Targets are held weakly.
class GestureRecognizer : public fnd::Object {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action);
    ~GestureRecognizer() override;

    // The action runs while target lives.
    void addTarget(const std::weak_ptr<void>& target, Action action);
    template <class T, class G>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(G&)) {
        std::weak_ptr<T> weak = target;
        addTarget(std::weak_ptr<void>(target), [weak, action](GestureRecognizer& g) {
            if (auto t = weak.lock()) ((*t).*action)(static_cast<G&>(g));
        });
    }
    void removeTarget(const void* target);
    // A block owned by the recognizer.
    void addAction(Action action);

    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    // Disabling cancels a gesture in progress.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate;

    std::shared_ptr<View> view() const;
    // Centroid of the touches (the last one seen after they ended).
    gfx::Point locationInView(const View* v) const;
    gfx::Point locationOfTouch(size_t index, const View* v) const;
    size_t numberOfTouches() const { return touches_.size(); }

    // This one recognizes only after other has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // Touch input from the window.
    virtual void touchesBegan(const Touches& touches, const Event& event) {}
    virtual void touchesMoved(const Touches& touches, const Event& event) {}
    virtual void touchesEnded(const Touches& touches, const Event& event) {}
    virtual void touchesCancelled(const Touches& touches, const Event& event);
    // Back to Possible after a gesture ended or failed.
    virtual void reset();
    // True between the touch sequences of a multi-tap.
    virtual bool isWaitingForMoreTouches() const { return false; }
    // Taps on a control inside the view are left to the control.
    virtual bool yieldsToControls() const { return false; }

protected:
    void setState(GestureState s);
    const Touches& trackedTouches() const { return touches_; }

private:
    friend class GestureArena;
    friend class View;
    friend class Window;
    void sendActions();

    struct Target {
        std::weak_ptr<void> owner;
        bool owned = false;  // a block without a target
        Action action;
    };
    std::vector<Target> targets_;
    View* view_ = nullptr;  // the view owns its recognizers and clears this
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    Touches touches_;
    gfx::Point lastWindowLocation_;
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    std::optional<GestureState> pending_;
};

}  // namespace ui
