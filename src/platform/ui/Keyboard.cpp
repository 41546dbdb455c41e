/*
 * Tracks whether a simulated keyboard is up and where, and tells observers through the default
 * notification center. show() and hide() work out a begin and an end frame, update the shared
 * state, then post four notifications with the same info.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
fnd::Value rectValue(const gfx::Rect& r) {
    return fnd::Value{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

void postFrames(const char* will, const char* did, const gfx::Rect& begin, const gfx::Rect& end) {
    fnd::Value info{{kKeyboardFrameBeginKey, rectValue(begin)},
                    {kKeyboardFrameEndKey, rectValue(end)},
                    {kKeyboardAnimationDurationKey, kKeyboardAnimationDuration}};
    auto& nc = fnd::NotificationCenter::defaultCenter();
    nc.post(kKeyboardWillChangeFrameNotification, nullptr, info);
    nc.post(will, nullptr, info);
    nc.post(kKeyboardDidChangeFrameNotification, nullptr, info);
    nc.post(did, nullptr, info);
}
}  // namespace

Keyboard& Keyboard::shared() {
    static Keyboard k;
    return k;
}

void Keyboard::reset() {
    visible_ = false;
    frame_ = {};
}

void Keyboard::show(const Window* window) {
    gfx::Size screen = Window::kSmallScreen;
    if (window)
        screen = window->screenSize();
    else if (auto w = Application::shared().keyWindow())
        screen = w->screenSize();
    gfx::Rect end{0, screen.height - kKeyboardHeight, screen.width, kKeyboardHeight};
    // A keyboard already up starts from its current frame, otherwise from just below the screen.
    // On a 480-point-high screen it moves from y 480 to y 264.
    gfx::Rect begin = visible_ ? frame_ : end.offset(0, kKeyboardHeight);
    // State changes before posting, so an observer asking for frame() gets the new one.
    visible_ = true;
    frame_ = end;
    postFrames(kKeyboardWillShowNotification, kKeyboardDidShowNotification, begin, end);
}

void Keyboard::hide() {
    // Hiding twice posts nothing the second time.
    if (!visible_) return;
    gfx::Rect begin = frame_;
    visible_ = false;
    postFrames(kKeyboardWillHideNotification, kKeyboardDidHideNotification, begin, begin.offset(0, kKeyboardHeight));
}

}  // namespace ui
