#pragma once
#include <memory>

#include "platform/gfx/Rect.h"

namespace ui {
class Window;
}

// The main screen as the widgets see it: the key window's bounds (320 x 568
// before any window exists) and the window overlays are added to.
class KXMainScreen {
public:
    static gfx::Rect bounds();
    static std::shared_ptr<ui::Window> keyWindow();
};
