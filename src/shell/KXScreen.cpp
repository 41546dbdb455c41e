/*
 * Reports the key window's size and scale, with fixed values until there is one, and picks picture
 * variants by screen height.
 */
#include "shell/KXScreen.h"
#include "shell/KXShellImages.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

gfx::Rect KXScreen::bounds() {
    if (auto w = ui::Application::shared().keyWindow()) return {0, 0, w->screenSize().width, w->screenSize().height};
    return {0, 0, ui::Window::kSmallScreen.width, ui::Window::kSmallScreen.height};
}

double KXScreen::scale() {
    if (auto w = ui::Application::shared().keyWindow()) return w->scale();
    return 2;
}

gfx::Image shellImageWithNamedAutoLayout(const std::string& name) {
    auto& catalog = gfx::ImageCatalog::shared();
    // At a height of 667, "x" becomes "x_i6" if the catalogue has it; at 568 it stays "x".
    if (KXScreen::bounds().height() > 568 && catalog.contains(name + "_i6")) return shellImage(name + "_i6");
    return shellImage(name);
}
