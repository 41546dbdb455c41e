#pragma once
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Hud;
class View;
}  // namespace ui

// Short tips on the progress overlay that take themselves away; without a
// view they go on the key window.
inline constexpr double kTipHideDelay = 0.7;

std::shared_ptr<ui::Hud> showIconView(const std::string& text, const std::optional<std::string>& icon,
                                      const std::shared_ptr<ui::View>& view);
std::shared_ptr<ui::Hud> showIconViewHideAfter(const std::string& text, const std::optional<std::string>& icon,
                                               const std::shared_ptr<ui::View>& view, double delay);
// With "icon_tip_wrong" and "icon_tip_complete".
std::shared_ptr<ui::Hud> showErrorToView(const std::string& text, const std::shared_ptr<ui::View>& view);
std::shared_ptr<ui::Hud> showSuccessToView(const std::string& text, const std::shared_ptr<ui::View>& view);
// A text overlay that stays until the caller hides it.
std::shared_ptr<ui::Hud> showMessagToView(const std::string& text, const std::shared_ptr<ui::View>& view);
