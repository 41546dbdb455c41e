/*
 * Runs a loading animation as a chain of short steps, where the completion of each step starts the
 * next. Starting sets a flag and launches the chain; stopping just hides the view and clears the
 * flag. The step in progress then notices on completion, removes the view and restores the
 * starting values.
 */
#include "kit/loading/EaseLoadingView.h"

#include <cmath>

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"

namespace {
constexpr double kStepDuration = 0.25;
}

EaseLoadingView::EaseLoadingView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    loopView = ui::ImageView::create(gfx::imageNamed("loading_loop"));
    monkeyView = ui::ImageView::create(gfx::imageNamed("loading_monkey"));
    addSubview(loopView);
    addSubview(monkeyView);
    layoutSubviews();
}

void EaseLoadingView::layoutSubviews() {
    auto c = bounds().center();
    loopView->setCenter(c);
    monkeyView->setCenter(c);
}

void EaseLoadingView::startAnimating() {
    setHidden(false);
    // A repeated start while running just unhides the view; another step call here would put a
    // second chain on the same angle and alpha.
    if (isLoading_) return;
    isLoading_ = true;
    loadingAnimation();
}

void EaseLoadingView::stopAnimating() {
    setHidden(true);
    isLoading_ = false;
}

void EaseLoadingView::loadingAnimation() {
    loopAngle += angleStep;
    // Reverses the fade at either end. The first step starts from alpha 1, so the step turns from
    // 1/3 to -1/3 and the alpha goes to 2/3, then 1/3. The ring meanwhile reaches 120 and 240
    // degrees, a full turn every three steps or 0.75 seconds.
    if (monkeyAlpha >= 1 || monkeyAlpha <= 0) alphaStep = -alphaStep;
    monkeyAlpha += alphaStep;
    double angle = loopAngle * gfx::kPi / 180;
    double alpha = monkeyAlpha;
    // The step holds the view until it has completed.
    auto self = this->self<EaseLoadingView>();
    ui::View::animate(
        kStepDuration, 0, ui::AnimationOption::CurveLinear,
        [self, angle, alpha] {
            self->loopView->setTransform(gfx::AffineTransform::rotation(angle));
            self->monkeyView->setAlpha(alpha);
        },
        [self](bool) {
            // Checked once per step, so a stop or a removal from the tree takes effect when the
            // current step completes.
            if (self->isLoading_ && self->superview()) {
                self->loadingAnimation();
                return;
            }
            self->removeFromSuperview();
            self->loopAngle = 0;
            self->monkeyAlpha = 1;
            // The step must be positive again to match alpha 1: left at -1/3, the next start would
            // flip it and raise the alpha to 4/3.
            self->alphaStep = std::fabs(self->alphaStep);
            ui::View::performWithoutAnimation([&] {
                self->loopView->setTransform(gfx::AffineTransform::rotation(0));
                self->monkeyView->setAlpha(1);
            });
        });
}
