/*
 * Moves a value one step down or up, depending on the half in which a touch ends. A touch that
 * changes the value redraws and sends ValueChanged, while setValue() clamps and redraws silently.
 * The size is fixed at kSize, so just the origin of the given frame counts.
 */
#include "platform/ui/Stepper.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

Stepper::Stepper(const gfx::Rect& frame) : Control(gfx::Rect{frame.origin, kSize}) {}

void Stepper::setValue(double v) {
    // std::clamp requires minimumValue to be no greater than maximumValue.
    value_ = std::clamp(v, minimumValue, maximumValue);
    setNeedsDisplay();
}

void Stepper::endTracking(const Touch* touch, const Event*) {
    if (!touch) return;
    gfx::Point p = touch->locationInView(this);
    if (!bounds().contains(p)) return;
    double next = value_ + (p.x < bounds().midX() ? -stepValue : stepValue);
    // From 90 with a step of 30 and a maximum of 100, the result is 100, or 0 when wrapping.
    // Landing exactly on a limit does not wrap.
    if (next > maximumValue) next = wraps ? minimumValue : maximumValue;
    if (next < minimumValue) next = wraps ? maximumValue : minimumValue;
    // A tap against a limit without wrapping changes nothing, so no event is sent.
    if (next == value_) return;
    value_ = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Stepper::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Rect b = bounds().inset(0.5, 0.5);
    gfx::Color tint = effectiveTintColor();
    ctx.strokePath(gfx::Path::roundedRect(b, 4), tint, 1);
    double mx = b.midX(), my = b.midY();
    ctx.strokeLine({mx, b.y()}, {mx, b.maxY()}, tint, 1);
    // With wrapping a tap at the limit still has an effect, so the sign is not dimmed.
    gfx::Color minus = value_ <= minimumValue && !wraps ? tint.withAlpha(0.3) : tint;
    gfx::Color plus = value_ >= maximumValue && !wraps ? tint.withAlpha(0.3) : tint;
    ctx.strokeLine({b.x() + b.width() / 4 - 6, my}, {b.x() + b.width() / 4 + 6, my}, minus, 1.5);
    double px = b.x() + b.width() * 3 / 4;
    ctx.strokeLine({px - 6, my}, {px + 6, my}, plus, 1.5);
    ctx.strokeLine({px, my - 6}, {px, my + 6}, plus, 1.5);
}

}  // namespace ui
