/*
 * Fills an ellipse with the set colour, or for clear shows a border instead; the ring is round
 * only if the owner sets a matching corner radius.
 */
#include "kit/widgets/TUCalendarCircleView.h"

#include "platform/gfx/Context.h"

TUCalendarCircleView::TUCalendarCircleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
}

void TUCalendarCircleView::setColor(const gfx::Color& c) {
    color_ = c;
    if (c == gfx::Color::clear())
        setBorder(1, kRed);
    else
        setBorder(0, gfx::Color::clear());
    setNeedsDisplay();
}

void TUCalendarCircleView::draw(gfx::Context& ctx, const gfx::Rect&) {
    ctx.setFillColor(color_);
    ctx.fillEllipse(bounds().inset(0.5, 0.5));
}
