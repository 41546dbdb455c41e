/*
 * Paints two half-point-wide grey dividers centred on x 107 and 204, inset two points vertically.
 */
#include "mall/product/KXProductFilterView.h"

#include "platform/gfx/Context.h"

void KXProductFilterView::draw(gfx::Context& ctx, const gfx::Rect&) {
    double h = bounds().height();
    for (double x : {107.0, 204.0}) ctx.fillRect({x - 0.25, 2, 0.5, h - 4}, gfx::Color::rgb255(205, 205, 205));
}
