#pragma once
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Window;
class View;
}  // namespace ui

// The text messages the sandbox sends, shown as a phone shows them: a banner over the top of the
// screen for a few seconds, which a tap puts away. One banner at a time; a newer message replaces it.
namespace smsbanner {

inline constexpr double kShownSeconds = 5;
inline constexpr const char* kSender = "锦葵坊";

void show(ui::Window& window, const std::string& phone, const std::string& text);
// The banner on screen for a message to that phone, if one is shown.
std::shared_ptr<ui::View> shownFor(ui::Window& window, const std::string& phone);
// The message's text as the banner shows it.
std::optional<std::string> textOf(const ui::View& banner);
void dismiss(ui::Window& window);

// The verification code in a message: its first run of four to eight digits.
std::optional<std::string> codeIn(const std::string& text);

}  // namespace smsbanner
