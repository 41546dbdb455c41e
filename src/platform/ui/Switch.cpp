/*
 * Flips an on/off state when a touch ends inside the tracking area, and paints the track and thumb
 * to match. The event is sent after the flip, so handlers read the new state; setOn() alone sends
 * nothing.
 */
#include "platform/ui/Switch.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

Switch::Switch(const gfx::Rect& frame) : Control(gfx::Rect{frame.origin, kSize}) {}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch* touch, const Event*) {
    if (!touch || !isInsideForTracking(touch->locationInView(this))) return;
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Rect b = bounds();
    double r = b.height() / 2;
    gfx::Color track = on_ ? onTintColor.value_or(gfx::Color::rgb255(76, 217, 100)) : gfx::Color::whiteLevel(0.9);
    ctx.fillPath(gfx::Path::roundedRect(b, r), track);
    // At 51 by 31 the thumb is 27 wide and starts at 2 when off or 22 when on, leaving a margin of
    // 2.
    gfx::Rect thumb{on_ ? b.maxX() - 2 * r + 2 : b.x() + 2, b.y() + 2, 2 * r - 4, 2 * r - 4};
    ctx.fillPath(gfx::Path::ellipse(thumb), thumbTintColor.value_or(gfx::Color::white()));
    // Painted last so that it fades both track and thumb.
    if (!isEnabled()) ctx.fillPath(gfx::Path::roundedRect(b, r), gfx::Color::white().withAlpha(0.5));
}

}  // namespace ui
