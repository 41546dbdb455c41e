/*
 * Paints a centred row of dots, or nothing when there are no pages or a single page is to be
 * hidden.
 */
#include "kit/PageDots.h"

#include "platform/gfx/Context.h"

void PageDots::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (numberOfPages <= 0 || (hidesForSinglePage && numberOfPages == 1)) return;
    constexpr double dot = 7, gap = 9;
    // Gaps lie only between dots: 3 dots take 3 * 7 + 2 * 9 = 39 points, so at width 320 the row
    // starts at 140.5.
    double total = numberOfPages * dot + (numberOfPages - 1) * gap;
    double x = (bounds().width() - total) / 2, y = (bounds().height() - dot) / 2;
    for (int i = 0; i < numberOfPages; ++i) {
        ctx.setFillColor(i == currentPage ? currentPageIndicatorTintColor : pageIndicatorTintColor);
        ctx.fillEllipse(gfx::Rect{x + i * (dot + gap), y, dot, dot});
    }
}
