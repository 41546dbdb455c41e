/*
 * Sizes and paints a small text bubble. setBadgeValue measures the text and sets the frame from
 * it; draw() and countText() measure again with the same font, so bubble, text and frame agree.
 * The text sits 4 points in from the frame on each side, 2 of them for the outer ring and 2 for
 * the coloured padding.
 */
#include "kit/loading/UIBageView.h"

#include <cmath>

#include "core/TextSizing.h"
#include "core/views/MainScreen.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

namespace {
// A capsule when wider than high, else one ellipse.
void fillBubble(gfx::Context& ctx, const gfx::Rect& r) {
    // For 30 x 20 the circles start at x = 0 and x = 10, and the rectangle covers 10 to 20,
    // joining their centres.
    double w = r.width(), h = r.height();
    if (w > h) {
        ctx.fillEllipse({r.x(), r.y(), h, h});
        ctx.fillRect({r.x() + h / 2, r.y(), w - h, h});
        ctx.fillEllipse({r.x() + w - h, r.y(), h, h});
    } else {
        ctx.fillEllipse(r);
    }
}
}  // namespace

UIBageView::UIBageView(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::clear()); }

gfx::Font UIBageView::defaultFont() {
    auto b = mainScreenBounds();
    double s = mainScreenScale();
    // Rounded because the products are doubles and are compared exactly: 375 x 667 at scale 2
    // gives 750 x 1334.
    long pw = std::lround(b.width() * s), ph = std::lround(b.height() * s);
    bool large = (pw == 750 && ph == 1334) || (pw == 1242 && ph == 2208);
    return gfx::Font::system(large ? 12 : 11);
}

std::shared_ptr<UIBageView> UIBageView::viewWithBadgeTip(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    auto badge = UIBageView::create();
    badge->setBadgeValue(text);
    return badge;
}

gfx::Size UIBageView::badgeSizeWithStrFont(const std::optional<std::string>& text,
                                           const std::optional<gfx::Font>& font) {
    if (!text || text->empty()) return {0, 0};
    if (*text == kBadgeTip) return {4, 4};
    auto s = getSizeWithFontConstrainedToSize(*text, font.value_or(defaultFont()), {100, 20});
    // Keeps a narrow text round: a 7 x 14 digit counts as 14 x 14, its frame is 22 x 22, and
    // fillBubble draws a circle.
    if (s.width < s.height) s.width = s.height;
    return s;
}

gfx::Size UIBageView::badgeSizeWithStr(const std::optional<std::string>& text) const {
    return badgeSizeWithStrFont(text, badgeTextFont);
}

gfx::Rect UIBageView::badgeFrameWithStr(const std::optional<std::string>& text) const {
    auto s = badgeSizeWithStr(text);
    return {0, 0, s.width + 8, s.height + 8};
}

void UIBageView::setBadgeValue(const std::optional<std::string>& value) {
    badgeValue_ = value;
    // Uses badgeTextFont as it is now, so a font changed later alters the frame only at the next
    // call. An empty value leaves an 8 x 8 frame in which draw() paints nothing.
    setFrame(badgeFrameWithStr(value));
    setNeedsDisplay();
}

std::optional<gfx::TextLayout> UIBageView::countText() const {
    if (!badgeValue_ || badgeValue_->empty() || *badgeValue_ == kBadgeTip) return std::nullopt;
    auto s = badgeSizeWithStr(badgeValue_);
    gfx::TextLayout layout(*badgeValue_, badgeTextFont, badgeTextColor);
    layout.setAlignment(gfx::TextAlignment::Center);
    layout.setLineBreakMode(gfx::LineBreakMode::WordWrap);
    layout.setMaxWidth(s.width);
    layout.setMaxHeight(s.height);
    return layout;
}

std::vector<ui::View::PaintedText> UIBageView::paintedTexts() const {
    auto text = countText();
    if (!text) return {};
    // The same (4, 4) offset at which draw() places the text.
    return {paintedText(*text, {4, 4})};
}

void UIBageView::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (!badgeValue_ || badgeValue_->empty()) return;
    auto s = badgeSizeWithStr(badgeValue_);
    bool dot = *badgeValue_ == kBadgeTip;
    ctx.save();
    if (badgeBackgroundColor) {
        // White goes down first and the colour over it, inset by 2, which leaves the ring. The dot
        // skips the white: its 4 x 4 size gives an 8 x 8 circle in a 12 x 12 frame.
        if (!dot) {
            ctx.setFillColor(gfx::Color::white());
            fillBubble(ctx, {0, 0, s.width + 8, s.height + 8});
        }
        ctx.setFillColor(*badgeBackgroundColor);
        fillBubble(ctx, {2, 2, s.width + 4, s.height + 4});
    }
    if (auto text = countText()) text->drawInRect(ctx, {4, 4, s.width, s.height});
    ctx.restore();
}
