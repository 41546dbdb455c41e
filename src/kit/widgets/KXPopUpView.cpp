/*
 * Shows a white panel over a dimming view that covers the screen, both added straight to the key
 * window. showWithAnimation attaches the two and moves the panel to its place;
 * dismissWithAnimation reverses this and detaches them, as does a tap on the dimming view. shows_
 * counts the showings, so that a dismissal finishing late can tell whether the panel has been
 * shown again.
 */
#include "kit/widgets/KXPopUpView.h"

#include "kit/MainScreen.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

std::shared_ptr<KXPopUpView> KXPopUpView::createWithSize(double width, double height) {
    auto v = std::make_shared<KXPopUpView>(gfx::Rect{0, 0, width, height}, 0.7);
    v->connectDimTap();
    return v;
}

// Only the height of the given frame is used: the panel takes the full screen width and starts
// just below the bottom edge.
std::shared_ptr<KXPopUpView> KXPopUpView::createWithFrame(const gfx::Rect& frame) {
    gfx::Rect screen = MainScreen::bounds();
    auto v = std::make_shared<KXPopUpView>(gfx::Rect{0, screen.height(), screen.width(), frame.height()}, 0.5);
    v->connectDimTap();
    return v;
}

KXPopUpView::KXPopUpView(const gfx::Rect& frame, double dimAlpha) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    dimView = ui::View::create(MainScreen::bounds());
    // The alpha stays fixed and the colour does the fading: going from clear to black at alpha 0.7
    // ends as a 70 percent dim.
    dimView->setBackgroundColor(gfx::Color::clear());
    dimView->setAlpha(dimAlpha);
}

void KXPopUpView::connectDimTap() {
    // This needs a shared owner, so it runs after construction. The tap handler holds the panel
    // weakly, because the panel owns the dimming view that carries the recognizer.
    std::weak_ptr<KXPopUpView> weak = std::static_pointer_cast<KXPopUpView>(self<ui::View>());
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self<ui::View>(), [weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureState::Ended) return;
        if (auto self = weak.lock()) self->dismissWithAnimation(true);
    });
    dimView->addGestureRecognizer(tap);
}

void KXPopUpView::setDimAlpha(double a) { dimView->setAlpha(a); }

void KXPopUpView::showWithAnimation(bool animated) {
    auto window = MainScreen::keyWindow();
    if (!window) return;
    ++shows_;
    gfx::Rect screen = MainScreen::bounds();
    // Added before the panel, so that the panel lies on top of it.
    window->addSubview(dimView);
    gfx::Rect f = frame();
    // Direction 0 starts below the screen to slide up, which also resets x to 0; other directions
    // keep the frame as it is.
    if (popDirection == 0) setFrame({0, screen.maxY(), f.width(), f.height()});
    window->addSubview(self<ui::View>());
    std::weak_ptr<KXPopUpView> me = std::static_pointer_cast<KXPopUpView>(self<ui::View>());
    ui::addOverlayToShownScreen(self<ui::View>(),
                                [me] {
                                    if (auto s = me.lock()) s->dismissWithAnimation(true);
                                },
                                {dimView});
    auto dim = dimView;
    if (animated)
        ui::View::animate(0.25, [dim] { dim->setBackgroundColor(gfx::Color::black()); });
    else
        dim->setBackgroundColor(gfx::Color::black());
    f = frame();
    // On a screen 812 high, a panel 300 high comes to rest at y = 512.
    gfx::Rect target{f.x(), popDirection == 0 ? screen.height() - f.height() : f.y(), f.width(), f.height()};
    std::weak_ptr<KXPopUpView> weak = std::static_pointer_cast<KXPopUpView>(self<ui::View>());
    if (animated)
        ui::View::animate(0.3, [weak, target] {
            if (auto s = weak.lock()) s->setFrame(target);
        });
    else
        setFrame(target);
}

void KXPopUpView::dismissWithAnimation(bool animated) {
    if (!superview()) return;
    auto dim = dimView;
    if (!animated) {
        dim->removeFromSuperview();
        removeFromSuperview();
        return;
    }
    // If the panel is dismissed at count 1 and shown again before the animation ends, the count is
    // 2, so the completions find a mismatch and detach nothing.
    int show = shows_;
    std::weak_ptr<KXPopUpView> weak = std::static_pointer_cast<KXPopUpView>(self<ui::View>());
    // A pop-up shown again meanwhile stays.
    ui::View::animate(
        0.3, [dim] { dim->setBackgroundColor(gfx::Color::clear()); },
        [weak, show](bool) {
            if (auto s = weak.lock(); s && s->shows_ == show) s->dimView->removeFromSuperview();
        });
    gfx::Rect f = frame();
    // Direction 0 slides back below the screen; otherwise y is unchanged and the panel stays in
    // place until the completion removes it.
    double y = popDirection == 0 ? MainScreen::bounds().height() : f.y();
    ui::View::animate(
        0.3,
        [weak, f, y] {
            if (auto s = weak.lock()) s->setFrame({f.x(), y, f.width(), f.height()});
        },
        [weak, show](bool) {
            if (auto s = weak.lock(); s && s->shows_ == show) s->removeFromSuperview();
        });
}
