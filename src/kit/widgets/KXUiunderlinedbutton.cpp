/*
 * Draws the button, then a line one point thick in the title's colour, as wide as the title's
 * frame.
 */
#include "kit/widgets/KXUiunderlinedbutton.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Label.h"

void KXUiunderlinedbutton::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::Button::draw(ctx, rect);
    auto& title = titleLabel();
    gfx::Rect f = title->frame();
    double y = f.y() + f.height() + title->font().descender() + 2;
    ctx.strokeLine({f.x(), y}, {f.maxX(), y}, title->textColor(), 1);
}
