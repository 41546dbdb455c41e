/*
 * Turns design measures into screen frames and the server's values into the texts and picture
 * names the lucky-draw screens show. Frames go through one scale factor, and both time helpers go
 * through the same conversion to seconds, so they agree on the moment. Missing values end in an
 * empty text, an empty list or no name, except for a time, which still gives a date.
 */
#include "promotion/lucky/LuckyUi.h"

#include <algorithm>

#include "core/DVDateFormatrer.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace lucky {

gfx::Rect scaled(double x, double y, double w, double h) {
    // One factor serves both axes, so shapes keep their proportions. On a 375-point-wide screen it
    // is about 1.17, and a 280 x 104 frame becomes about 328 x 122.
    const double f = MainScreen::factor();
    return {x * f, y * f, w * f, h * f};
}

double pageHeight() { return MainScreen::bounds().height() - 64; }

// The limit itself counts as small: a 480-point screen leaves exactly 416, a 568-point one leaves
// 504.
bool smallLayout() { return pageHeight() <= 416; }

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, double size, bool bold,
                                 gfx::TextAlignment alignment, const gfx::Color& color) {
    auto l = ui::Label::create(frame);
    l->setText(text);
    // The size is used unscaled; a caller that wants it to grow with the screen multiplies it
    // first.
    l->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

std::shared_ptr<ui::ImageView> imageView(const gfx::Rect& frame, const gfx::Image& image) {
    auto v = ui::ImageView::create(frame);
    v->setImage(image);
    return v;
}

gfx::Image cardFace(const std::string& count) { return gfx::imageNamed(count); }

gfx::Image smallCardFace(const std::string& count) {
    // Only the size of the scaled frame is used; the screen's scale is passed along with it.
    return gfx::ImageCatalog::shared().named(count, scaled(0, 0, kSmallCardWidth, kSmallCardHeight).size,
                                             MainScreen::scale());
}

gfx::Image cardBack() { return gfx::imageNamed("kj_small"); }

std::vector<std::string> distinctCounts(const std::vector<std::shared_ptr<KXLuckyCards>>& cards) {
    std::vector<std::string> out;
    for (const auto& c : cards) {
        if (!c) continue;
        std::string text = std::to_string(c->count);
        // Searching the output keeps the first place of each card: 7, 12, 7 gives "7", "12". Null
        // entries were skipped above.
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
    }
    return out;
}

std::string hoursText(const std::optional<std::string>& millis) {
    return hoursDescription(fnd::Date(static_cast<double>(secondsOfMillis(millis))));
}

std::vector<std::string> timeSections(const std::optional<std::string>& millis) {
    // If the date cannot be split the list is empty, so callers must go by its size and not count
    // on six parts.
    return timeFullSection(fnd::Date(static_cast<double>(secondsOfMillis(millis))))
        .value_or(std::vector<std::string>{});
}

std::string playerText(const KXLuckyStatusInfo& hand) {
    // An empty real name still counts as given; without either name the row stays blank.
    std::string text = hand.userRealName ? *hand.userRealName : hand.userName.value_or("");
    // The number is added even after a blank name, and the text then starts with the two spaces.
    if (hand.userMembershipNum) text += "  " + *hand.userMembershipNum;
    return text;
}

std::optional<std::string> badgeName(const std::optional<std::string>& grade) {
    // A missing grade becomes 0, which the range check below turns away like any other number
    // outside 1 to 6.
    const int g = grade ? fnd::intValue(*grade) : 0;
    if (g < 1 || g > 6) return std::nullopt;
    return "kj_title" + std::to_string(g + 6);
}

void alert(const std::string& message) { ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show(); }

}  // namespace lucky
