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
    auto hud = ui::Hud::show(ui::HudMode::Text, text, view);
    if (icon) {
        // The overlay has no custom-view mode: the icon sits just above its box.
        auto iconView = ui::ImageView::create(gfx::imageNamed(*icon));
        iconView->testId = *icon;
        auto box = hud->box()->frame();
        auto s = iconView->frame().size;
        iconView->setFrame({box.midX() - s.width / 2, box.y() - s.height - 5, s.width, s.height});
        hud->addSubview(iconView);
    }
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
