/*
 * Looks up the key window afresh on each call and stores nothing, so answers can change once a
 * window appears; callers should not cache them early.
 */
#include "kit/MainScreen.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

gfx::Rect MainScreen::bounds() {
    if (auto w = keyWindow()) return {0, 0, w->screenSize().width, w->screenSize().height};
    return {0, 0, ui::Window::kSmallScreen.width, ui::Window::kSmallScreen.height};
}

double MainScreen::scale() {
    if (auto w = keyWindow()) return w->scale();
    return 2;
}

std::shared_ptr<ui::Window> MainScreen::keyWindow() { return ui::Application::shared().keyWindow(); }
