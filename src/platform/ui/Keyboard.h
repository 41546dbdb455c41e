#pragma once
#include <memory>

#include "platform/gfx/Rect.h"

namespace ui {

class Window;

// The on-screen keyboard stand-in: text inputs show it when they become
// first responder and hide it when editing ends. It posts the keyboard
// notifications with its frame (kKeyboardHeight at the bottom of the window).
class Keyboard {
public:
    static Keyboard& shared();
    void reset();

    bool isVisible() const { return visible_; }
    // In window coordinates; zero while hidden.
    gfx::Rect frame() const { return visible_ ? frame_ : gfx::Rect{}; }
    void show(const Window* window);
    void hide();

private:
    Keyboard() = default;
    bool visible_ = false;
    gfx::Rect frame_;
};

}  // namespace ui
