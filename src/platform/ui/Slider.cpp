/*
 * Converts a touch position to a value and a value to a thumb position, using matching formulas so
 * that the thumb's centre follows the finger. The first touch and later moves share
 * continueTracking(). It sends each change at once when continuous; otherwise changed_ holds the
 * news until tracking ends. setValue() itself sends nothing.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {
constexpr double kThumb = 28;
}

Slider::Slider(const gfx::Rect& frame) : Control(frame) {}

void Slider::setValue(double v, bool) {
    // std::clamp needs its bounds in order, so they are sorted here; limits of 10 and 0 work too,
    // with values falling from left to right.
    value_ = std::clamp(v, std::min(minimumValue, maximumValue), std::max(minimumValue, maximumValue));
    setNeedsDisplay();
}

double Slider::valueAt(double x) const {
    gfx::Rect b = bounds();
    double span = std::max(1.0, b.width() - kThumb);
    // In a slider 128 wide the thumb's centre travels 100, so x = 64 gives (64 - 14) / 100 = 0.5.
    double f = std::clamp((x - b.x() - kThumb / 2) / span, 0.0, 1.0);
    return minimumValue + f * (maximumValue - minimumValue);
}

gfx::Rect Slider::thumbRect() const {
    gfx::Rect b = bounds();
    double span = maximumValue - minimumValue;
    // Equal limits would divide by zero, so the thumb then rests at the left end.
    double f = span != 0 ? (value_ - minimumValue) / span : 0;
    return {b.x() + f * (b.width() - kThumb), b.midY() - kThumb / 2, kThumb, kThumb};
}

bool Slider::beginTracking(const Touch& t, const Event& e) {
    changed_ = false;
    return continueTracking(t, e);
}

bool Slider::continueTracking(const Touch& t, const Event&) {
    double v = valueAt(t.locationInView(this).x);
    if (v != value_) {
        setValue(v);
        changed_ = true;
        if (continuous) sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    return true;
}

void Slider::endTracking(const Touch*, const Event*) {
    if (changed_ && !continuous) sendActionsForControlEvents(ControlEvent::ValueChanged);
    changed_ = false;
}

void Slider::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Rect b = bounds();
    gfx::Rect thumb = thumbRect();
    double y = b.midY();
    ctx.strokeLine({b.x() + 2, y}, {thumb.midX(), y}, minimumTrackTintColor.value_or(effectiveTintColor()), 2);
    ctx.strokeLine({thumb.midX(), y}, {b.maxX() - 2, y}, maximumTrackTintColor.value_or(gfx::Color::whiteLevel(0.72)),
                   2);
    ctx.fillPath(gfx::Path::ellipse(thumb), gfx::Color::white());
    ctx.strokePath(gfx::Path::ellipse(thumb.inset(0.5, 0.5)), gfx::Color::whiteLevel(0.8), 1);
}

}  // namespace ui
