/*
 * Shows a large label in the middle of the screen and takes it away again by timer. show() adds it
 * to the key window and starts a repeating 0.7 s timer, whose updateStatus() calls dismiss() when
 * the text equals the one last set. dismiss() fades the label out, and only when the fade ends
 * does it drop the timer and leave the window.
 */
#include "kit/widgets/KXSectionIndexView.h"

#include "kit/MainScreen.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Window.h"

std::shared_ptr<KXSectionIndexView> KXSectionIndexView::createWithDefault() {
    gfx::Rect screen = MainScreen::bounds();
    auto v = std::make_shared<KXSectionIndexView>(gfx::Rect{0, 0, 80, 60});
    v->setCenter(screen.center());
    v->setTextAlignment(gfx::TextAlignment::Center);
    v->setFont(gfx::Font::system(40));
    v->setTextColor(gfx::Color::rgb255(60, 175, 220));
    return v;
}

KXSectionIndexView::KXSectionIndexView(const gfx::Rect& frame) : ui::Label(frame) {}

KXSectionIndexView::~KXSectionIndexView() {
    if (timer_) timer_->invalidate();
}

void KXSectionIndexView::setText(const std::string& text) {
    ui::Label::setText(text);
    preText_ = text;
}

void KXSectionIndexView::show() {
    // While the label is still on screen a further call changes nothing, and the running timer is
    // not restarted.
    if (superview()) return;
    if (auto w = MainScreen::keyWindow()) w->addSubview(self<ui::View>());
    std::weak_ptr<ui::View> weak = self<ui::View>();
    ui::View::animate(0.3, [weak] {
        if (auto s = weak.lock()) s->setAlpha(1);
    });
    if (!timer_) {
        // Weak, because the view owns the timer and a strong capture would keep both alive.
        std::weak_ptr<KXSectionIndexView> me = std::static_pointer_cast<KXSectionIndexView>(self<ui::View>());
        timer_ = fnd::Timer::scheduled(0.7, true, [me](fnd::Timer&) {
            if (auto s = me.lock()) s->updateStatus();
        });
    }
}

void KXSectionIndexView::updateStatus() {
    if (preText_ == text()) dismiss();
}

void KXSectionIndexView::dismiss() {
    if (!superview()) return;
    std::weak_ptr<KXSectionIndexView> me = std::static_pointer_cast<KXSectionIndexView>(self<ui::View>());
    ui::View::animate(
        0.3,
        [me] {
            if (auto s = me.lock()) s->setAlpha(0);
        },
        [me](bool) {
            auto s = me.lock();
            if (!s) return;
            if (s->timer_ && s->timer_->isValid()) s->timer_->invalidate();
            // Cleared so that the next show() starts a new timer.
            s->timer_.reset();
            s->removeFromSuperview();
        });
}
