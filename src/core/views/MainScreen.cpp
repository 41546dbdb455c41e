/*
 * Both functions ask the shared application for its key window at each call, so the answers change
 * once a window appears.
 */
#include "core/views/MainScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

gfx::Rect mainScreenBounds() {
    if (auto w = ui::Application::shared().keyWindow()) return {0, 0, w->screenSize().width, w->screenSize().height};
    return {0, 0, ui::Window::kSmallScreen.width, ui::Window::kSmallScreen.height};
}

double mainScreenScale() {
    if (auto w = ui::Application::shared().keyWindow()) return w->scale();
    return 2;
}
