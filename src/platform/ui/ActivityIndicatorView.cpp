/*
 * Drives and draws a ring of twelve fading spokes. startAnimating makes a repeating timer that
 * advances step_ and asks for a redraw, and draw turns step_ into the strength of each spoke. The
 * timer pointer also tells whether the view is animating, so stopAnimating both invalidates and
 * clears it.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>

#include "platform/foundation/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/ui/WindowTimer.h"

namespace ui {

namespace {
constexpr int kSpokes = 12;
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(style == ActivityIndicatorStyle::WhiteLarge ? gfx::Rect{0, 0, 37, 37} : gfx::Rect{0, 0, 20, 20}),
      style_(style) {
    userInteractionEnabled = false;
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

void ActivityIndicatorView::startAnimating() {
    // A second timer would step the ring twice as fast, so a repeated start does nothing.
    if (timer_) return;
    setHidden(false);
    std::weak_ptr<ActivityIndicatorView> weak = self<ActivityIndicatorView>();
    // Twelve steps a second make one full turn a second. The weak capture keeps the timer from
    // holding the view alive.
    timer_ = fnd::Timer::scheduled(1.0 / kSpokes, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) {
            me->step_ = (me->step_ + 1) % kSpokes;
            me->setNeedsDisplay();
        }
    });
    timer_->decorative = true;
    runWhileInWindow(*this, timer_.get());
}

void ActivityIndicatorView::didMoveToWindow() { runWhileInWindow(*this, timer_.get()); }

void ActivityIndicatorView::stopAnimating() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (hidesWhenStopped) setHidden(true);
}

gfx::Size ActivityIndicatorView::sizeThatFits(gfx::Size) const {
    return style_ == ActivityIndicatorStyle::WhiteLarge ? gfx::Size{37, 37} : gfx::Size{20, 20};
}

void ActivityIndicatorView::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Rect b = bounds();
    gfx::Color base = color.value_or(style_ == ActivityIndicatorStyle::Gray ? gfx::Color::gray() : gfx::Color::white());
    double r = std::min(b.width(), b.height()) / 2;
    gfx::Point c = b.center();
    for (int i = 0; i < kSpokes; ++i) {
        double angle = 2 * gfx::kPi * i / kSpokes - gfx::kPi / 2;
        // The newest spoke is darkest; older ones fade.
        int age = (step_ - i + kSpokes) % kSpokes;
        // Age 0 gives alpha 1 and age 11 gives 0.3: at step 3, spoke 3 is at full strength and
        // spoke 4 (age 11) is the faintest.
        double alpha = 1.0 - 0.7 * age / (kSpokes - 1);
        gfx::Point from{c.x + std::cos(angle) * r * 0.45, c.y + std::sin(angle) * r * 0.45};
        gfx::Point to{c.x + std::cos(angle) * r * 0.9, c.y + std::sin(angle) * r * 0.9};
        ctx.setLineCap(gfx::LineCap::Round);
        ctx.strokeLine(from, to, base.withAlpha(base.a * alpha), std::max(1.5, r * 0.16));
    }
}

}  // namespace ui
