/*
 * Asks the application for its key window on each call, so the bounds follow a window change;
 * their origin is zero.
 */
#include "shell/widgets/KXMainScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

gfx::Rect KXMainScreen::bounds() {
    if (auto w = keyWindow()) return gfx::Rect{0, 0, w->bounds().size.width, w->bounds().size.height};
    return gfx::Rect{0, 0, ui::Window::kSmallScreen.width, ui::Window::kSmallScreen.height};
}

std::shared_ptr<ui::Window> KXMainScreen::keyWindow() { return ui::Application::shared().keyWindow(); }
