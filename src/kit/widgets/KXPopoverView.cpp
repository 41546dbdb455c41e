/*
 * Puts the view over the key window and fades its background from clear to 40% black in 0.2 s. The
 * dimming is an animation on the layer, not a background colour set on the view, so dismiss() has
 * to remove the animations as well as the view.
 */
#include "kit/widgets/KXPopoverView.h"

#include "kit/MainScreen.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/ca/Transaction.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

KXPopoverView::KXPopoverView(const gfx::Rect& frame) : ui::View(frame) {}

void KXPopoverView::showOrderSettingView() {
    if (auto w = MainScreen::keyWindow()) {
        w->addSubview(self<ui::View>());
        // Weak, so the overlay's callback does not keep the view alive.
        ui::addOverlayToShownScreen(self<ui::View>(), [weak = weakSelf<KXPopoverView>()] {
            if (auto s = weak.lock()) s->dismiss();
        });
    }
    auto dim = ca::BasicAnimation::create("backgroundColor");
    dim->fromValue = gfx::Color::black().withAlpha(0);
    dim->toValue = gfx::Color::black().withAlpha(0.4);
    // Together with the fill mode this holds the dark end value after the 0.2 s; otherwise the
    // layer would fall back to its own colour.
    dim->removedOnCompletion = false;
    dim->fillMode = ca::FillMode::Both;
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(0.2);
    ca::Transaction::setAnimationTimingFunction(ca::TimingFunction::easeOut());
    layer()->addAnimation(dim, "diming");
    ca::Transaction::commit();
}

void KXPopoverView::dismiss() {
    layer()->removeAllAnimations();
    removeFromSuperview();
}
