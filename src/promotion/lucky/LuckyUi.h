#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Lucky/KXLuckyModels.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/TextLayout.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// Pieces the lucky-draw screens share.
namespace lucky {

// A frame of the 320-point design, origin and size times screen width / 320.
gfx::Rect scaled(double x, double y, double w, double h);
// The area under the navigation bar, and whether it asks for the small layout (416 points or less).
double pageHeight();
bool smallLayout();
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, double size, bool bold,
                                 gfx::TextAlignment alignment = gfx::TextAlignment::Center,
                                 const gfx::Color& color = gfx::Color::white());
std::shared_ptr<ui::ImageView> imageView(const gfx::Rect& frame, const gfx::Image& image);
// A card's face (the picture named by its place in the deck) and the back every card shows.
gfx::Image cardFace(const std::string& count);
gfx::Image cardBack();
// A face as the hand lists show it (kSmallCardWidth x kSmallCardHeight of the design): only the
// shrunk copy is held.
constexpr double kSmallCardWidth = 24, kSmallCardHeight = 38;
gfx::Image smallCardFace(const std::string& count);
// The decimal texts of the cards' places, each once, in the hand's order.
std::vector<std::string> distinctCounts(const std::vector<std::shared_ptr<KXLuckyCards>>& cards);
// "MM-dd HH:mm:ss" of a time in milliseconds, whole seconds (absent or no number: 1970).
std::string hoursText(const std::optional<std::string>& millis);
// Year, month, day, hour, minute and second of a time in milliseconds.
std::vector<std::string> timeSections(const std::optional<std::string>& millis);
// The player's name as the host sent it, with "  " and the card number when there is one.
std::string playerText(const KXLuckyStatusInfo& hand);
// The prize badge of a grade "1" to "6" ("kj_title7" to "kj_title12"); nothing for another grade.
std::optional<std::string> badgeName(const std::optional<std::string>& grade);
// The alert "提示" with the message and one "确定".
void alert(const std::string& message);

}  // namespace lucky
