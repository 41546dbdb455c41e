/*
 * Draws a score as a blue bar over a grey background, which stays visible as the unfilled part.
 */
#include "hotel/review/KXHotelPointView.h"

#include <algorithm>

#include "platform/gfx/Context.h"

KXHotelPointView::KXHotelPointView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::rgb255(193, 193, 193));
}

void KXHotelPointView::setCurrentPoint(double point) {
    if (point == currentPoint_) return;
    currentPoint_ = point;
    setNeedsDisplay();
}

// With a width of 60, a maximum of 5 and a score of 4.4 this gives 52.8. A maximum of 0, the
// initial value, gives 0 instead of a division by zero.
double KXHotelPointView::filledWidth() const {
    if (maxPoint_ <= 0 || currentPoint_ <= 0) return 0;
    // A score above the maximum fills the whole bar.
    return bounds().width() * std::min(1.0, currentPoint_ / maxPoint_);
}

void KXHotelPointView::draw(gfx::Context& ctx, const gfx::Rect&) {
    double w = filledWidth();
    if (w <= 0) return;
    ctx.fillRect(gfx::Rect{0, 0, w, bounds().height()}, gfx::Color::rgb255(23, 124, 184));
}
