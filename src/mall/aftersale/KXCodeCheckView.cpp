/*
 * Lays a half-transparent grey over scanRect after the base drawing; save and restore keep the
 * clip from later drawing.
 */
#include "mall/aftersale/KXCodeCheckView.h"

#include "platform/gfx/Context.h"

void KXCodeCheckView::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::View::draw(ctx, rect);
    if (scanRect.width() <= 0 || scanRect.height() <= 0) return;
    ctx.save();
    ctx.clipToRect(scanRect);
    ctx.setFillColor(gfx::Color::whiteLevel(0.63, 0.5));
    ctx.fillRect(scanRect);
    ctx.restore();
}
