#pragma once
#include <memory>

#include "platform/gfx/Rect.h"

namespace ui {
class Window;
}

// The main screen as the app lays it out: the key window's screen size and scale (320 x 568 at
// scale 2 before a window exists) and the window overlays are added to.
class MainScreen {
public:
    static gfx::Rect bounds();
    static double scale();
    // Layout factor against the 320-point design width.
    static double factor() { return bounds().width() / 320.0; }
    static std::shared_ptr<ui::Window> keyWindow();
};
