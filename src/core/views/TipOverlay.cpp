/*
 * Error and success tips pass through showIconView, which adds the standard delay, to
 * showIconViewHideAfter, where the overlay is built and its hiding is scheduled. showMessagToView
 * goes straight to the overlay in text mode and sets no timer. Each function returns the overlay,
 * so the caller can still change or hide it.
 */
#include "core/views/TipOverlay.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<ui::Hud> showIconView(const std::string& text, const std::optional<std::string>& icon,
                                      const std::shared_ptr<ui::View>& view) {
    return showIconViewHideAfter(text, icon, view, kTipHideDelay);
}

std::shared_ptr<ui::Hud> showIconViewHideAfter(const std::string& text, const std::optional<std::string>& icon,
                                               const std::shared_ptr<ui::View>& view, double delay) {
    // Custom-view mode also without an icon; the icon is the custom view.
    auto hud = ui::Hud::show(ui::HudMode::CustomView, text, view);
    hud->setMargin(5);
    if (icon) {
        auto iconView = ui::ImageView::create(gfx::imageNamed(*icon));
        iconView->testId = *icon;
        hud->setCustomView(iconView);
    }
    // Laid out once the margin and the icon are in place, so that both count in the layout before
    // the caller gets the overlay.
    hud->layoutIfNeeded();
    hud->hideAfter(delay);
    return hud;
}

std::shared_ptr<ui::Hud> showErrorToView(const std::string& text, const std::shared_ptr<ui::View>& view) {
    return showIconView(text, std::string("icon_tip_wrong"), view);
}

std::shared_ptr<ui::Hud> showSuccessToView(const std::string& text, const std::shared_ptr<ui::View>& view) {
    return showIconView(text, std::string("icon_tip_complete"), view);
}

std::shared_ptr<ui::Hud> showMessagToView(const std::string& text, const std::shared_ptr<ui::View>& view) {
    return ui::Hud::show(ui::HudMode::Text, text, view);
}
