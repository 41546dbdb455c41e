#pragma once
#include <memory>
#include <optional>

#include "platform/foundation/Object.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {
class View;
class ScrollView;
class TapGestureRecognizer;
}  // namespace ui
namespace fnd {
struct Notification;
}

class KXKeyboardHandlerDelegate {
public:
    virtual ~KXKeyboardHandlerDelegate() = default;
    virtual void keyboardShow() {}
    virtual void keyboardHide() {}
    virtual void keyboardWillHide() {}
    virtual void keyboardChangeFrame(const gfx::Rect& endFrame) {}
    virtual void keyboardWillChangeFrame(const gfx::Rect& endFrame) {}
    // The keyboard would cover the bottom of inputView by offset points.
    virtual void inputViewWillCoveredWithOffset(ui::View& inputView, double offset) {}
};

// Tells a form about the keyboard and how far it would cover the field being
// edited; a tap on the form while the keyboard is up ends editing. It moves
// no view itself, except the one scroll view a form hands it to put back.
class KXKeyboardHandler : public fnd::Object, public ui::GestureRecognizerDelegate {
public:
    static std::shared_ptr<KXKeyboardHandler> createWithDelegateView(
        const std::weak_ptr<KXKeyboardHandlerDelegate>& delegate, const std::shared_ptr<ui::View>& view);
    KXKeyboardHandler() = default;
    ~KXKeyboardHandler() override;

    std::weak_ptr<KXKeyboardHandlerDelegate> delegate;
    std::weak_ptr<ui::View> view;
    std::weak_ptr<ui::View> inputView;
    gfx::Rect keyboardFrame;
    bool tapToDismiss = true;
    // A scroll view the form slides while the keyboard is up: the offset it had before the
    // keyboard came is put back once the keyboard has gone.
    std::weak_ptr<ui::ScrollView> restoredScrollView;
    bool isKeyboardShown() const { return shown_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapRecognizer() const { return tap_; }

    void startListen();
    void stopListen();

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override;
    // A tap on a text input moves the focus there: it never ends editing.
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

private:
    void willChangeFrame(const fnd::Notification& n);
    void didHide();
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    bool shown_ = false;
    std::optional<gfx::Point> offsetBefore_;
};
