/*
 * Draws a section title in the middle of the view with a thin line on each side. titleRect is the
 * base of it all: the lines end at its edges, and drawing and text reporting both start at its
 * origin. Nothing is cached, so a change of bounds needs no bookkeeping here.
 */
#include "mall/home/KXMallSectionView.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

namespace {
constexpr double kLineWidth = 0.25;
constexpr double kGap = 6;
constexpr double kMargin = 30;
gfx::Color ink() { return gfx::Color::fromHex("646465"); }
}  // namespace

KXMallSectionView::KXMallSectionView(const gfx::Rect& frame) : ui::View(frame) {}

void KXMallSectionView::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    setNeedsDisplay();
}

gfx::Rect KXMallSectionView::titleRect() const {
    // Measured in 14 pt, drawn in 13 pt: the title keeps some air on both sides.
    const double w = title_.empty() ? 0 : gfx::measureText(title_, gfx::Font::system(14)).width;
    const auto b = bounds();
    // An empty title is measured as a blank, which keeps a line's height though the width is 0.
    const double h = gfx::measureText(title_.empty() ? " " : title_, gfx::Font::system(13)).height;
    return {(b.width() - w) / 2, (b.height() - h) / 2, w, h};
}

std::pair<gfx::Point, gfx::Point> KXMallSectionView::leftLine() const {
    const auto t = titleRect();
    const double y = bounds().height() / 2;
    // In a view 320 wide with a title measured at 60, the title starts at 130, so this line runs
    // from 30 to 124 and the right one from 196 to 290.
    return {{kMargin, y}, {t.x() - kGap, y}};
}

std::pair<gfx::Point, gfx::Point> KXMallSectionView::rightLine() const {
    const auto t = titleRect();
    const double y = bounds().height() / 2;
    return {{t.maxX() + kGap, y}, {bounds().width() - kMargin, y}};
}

void KXMallSectionView::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::View::draw(ctx, rect);
    for (const auto& [from, to] : {leftLine(), rightLine()}) ctx.strokeLine(from, to, ink(), kLineWidth);
    if (!title_.empty()) ctx.drawText(titleLayout(), titleRect().origin);
}

gfx::TextLayout KXMallSectionView::titleLayout() const {
    gfx::TextLayout text(title_, gfx::Font::system(13), ink());
    text.setAlignment(gfx::TextAlignment::Center);
    text.setMaxWidth(titleRect().width());
    return text;
}

std::vector<ui::View::PaintedText> KXMallSectionView::paintedTexts() const {
    if (title_.empty()) return {};
    // Uses the same layout and origin as draw, so the reported text matches the painted one.
    return {paintedText(titleLayout(), titleRect().origin)};
}
