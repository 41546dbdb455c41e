/*
 * Shows one shared view over the key window in which two coins fall by turns into a bag. show lays
 * the view out, adds it and starts the loop; the loop keeps itself going through animation
 * completions and checks superview before going on. dismiss therefore ends it by detaching the
 * view, and the same object serves the next show.
 */
#include "promotion/redpacket/KXRPCompleteAnimationView.h"

#include <random>

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

// Both ends are included. A negative max is raised to 0, because the distribution requires its
// lower bound not to exceed its upper one.
int randomUpTo(int max) {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, std::max(0, max))(rng);
}

}  // namespace

KXRPCompleteAnimationView::KXRPCompleteAnimationView() {
    setBackgroundColor(gfx::Color::rgb255(0, 0, 0, 0.55));
    bag = ui::ImageView::create(gfx::imageNamed("redpacket_bag"));
    coin = ui::ImageView::create(gfx::imageNamed("redpacket_coin"));
    coin2 = ui::ImageView::create(gfx::imageNamed("redpacket_coin"));
    coin->setFrame({0, -40, 40, 40});
    coin2->setFrame({0, -40, 40, 40});
    testId = "redpacket.coins";
}

std::shared_ptr<KXRPCompleteAnimationView> KXRPCompleteAnimationView::sharedView() {
    // Built on the first call and kept for the life of the program. The caption has no member of
    // its own; layoutForWindow finds it by its type among the subviews.
    static std::shared_ptr<KXRPCompleteAnimationView> view = [] {
        auto v = create();
        v->addSubview(v->bag);
        v->addSubview(v->coin);
        v->addSubview(v->coin2);
        auto caption = ui::Label::create(gfx::Rect{});
        caption->setTextAlignment(gfx::TextAlignment::Center);
        caption->setTextColor(gfx::Color::white());
        caption->setFont(gfx::Font::boldSystem(18));
        caption->setText("红包正在塞入现金券...");
        v->addSubview(caption);
        return v;
    }();
    return view;
}

void KXRPCompleteAnimationView::layoutForWindow() {
    const double f = MainScreen::factor();
    auto screen = MainScreen::bounds();
    setFrame({0, 0, screen.width(), screen.height()});
    // The bag sits at the bottom, its design size scaled to the width.
    const double bw = 240 * f, bh = 200 * f;
    // On a 320 by 480 screen with a factor of 1 the bag lies at x 40, y 280, the caption at y 354
    // and the coins' target at y 452.
    bag->setFrame({(screen.width() - bw) / 2, screen.height() - bh, bw, bh});
    // The caption on the bag, just under its rim: the picture's top fifth is clear, and a fixed
    // height above it lay over the send form's button beneath the dimming.
    for (auto& sub : subviews())
        if (auto l = std::dynamic_pointer_cast<ui::Label>(sub))
            l->setFrame({0, bag->frame().y() + 74 * f, screen.width(), 30});
}

void KXRPCompleteAnimationView::show() {
    auto v = sharedView();
    if (!v->superview()) {
        v->layoutForWindow();
        // Without a key window the view stays detached, and startAnimation then returns at once.
        if (auto w = MainScreen::keyWindow()) w->addSubview(v);
    }
    v->startAnimation();
}

void KXRPCompleteAnimationView::dismiss() {
    auto v = sharedView();
    v->stopAnimation();
    // Detached before the animations are removed, so a completion that runs because of the removal
    // finds no superview and does not start the next fall.
    v->removeFromSuperview();
    v->coin->removeAllAnimations();
    v->coin2->removeAllAnimations();
}

bool KXRPCompleteAnimationView::isShowing() { return sharedView()->superview() != nullptr; }

gfx::Point KXRPCompleteAnimationView::target() const {
    return {bounds().width() / 2, bag->frame().y() + MainScreen::factor() * 172};
}

void KXRPCompleteAnimationView::resetLeftCoin() {
    auto f = coin2->frame();
    // Starts just above the top edge, at a random x, so the coin enters from outside the screen.
    coin2->setFrame(
        {static_cast<double>(randomUpTo(static_cast<int>(bounds().width()))), -f.height(), f.width(), f.height()});
}

void KXRPCompleteAnimationView::resetRightCoin() {
    auto f = coin->frame();
    coin->setFrame(
        {static_cast<double>(randomUpTo(static_cast<int>(bounds().width()))), -f.height(), f.width(), f.height()});
}

void KXRPCompleteAnimationView::startAnimation() {
    if (!superview()) return;
    resetLeftCoin();
    resetRightCoin();
    const gfx::Point to = target();
    auto weak = weakSelf<KXRPCompleteAnimationView>();
    ui::View::animate(
        1.0, 0, 0,
        [weak, to] {
            if (auto v = weak.lock()) v->coin->setCenter(to);
        },
        [weak, to](bool finished) {
            auto v = weak.lock();
            if (!v || !finished || !v->superview()) return;
            ui::View::animate(
                1.0, 0, 0, [v, to] { v->coin2->setCenter(to); },
                [weak](bool finished2) {
                    auto again = weak.lock();
                    // Removed from the window (dismissed): the loop ends here.
                    if (again && finished2 && again->superview()) again->startAnimation();
                });
        });
}
