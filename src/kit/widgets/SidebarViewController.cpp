/*
 * Slides contentView in and out over a blurred still of the view behind. showHideSidebar is the
 * one switch: it flips isShow and animates placeContent, and both the outside button and the drag
 * end there. The view should already be in its superview when shown, as its frame and the picture
 * come from there. Each slide takes a number from slides_, so the completion of a slide that was
 * reversed midway reports nothing.
 */
#include "kit/widgets/SidebarViewController.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"

// A screen 400 wide gives a panel of 350 and leaves 50 to tap beside it.
double SidebarViewController::contentWidth() const { return MainScreen::bounds().width() * 280 / 320; }

void SidebarViewController::loadView() {
    ui::ViewController::loadView();
    auto v = view();
    auto b = v->bounds();
    v->setBackgroundColor(gfx::Color::black());
    v->setHidden(true);
    v->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    snapshotView_ = ui::ImageView::create(b);
    snapshotView_->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    snapshotView_->userInteractionEnabled = false;
    v->addSubview(snapshotView_);
    // The controller owns the button and the recognizer, so a strong capture in their closures
    // would keep it alive for good.
    std::weak_ptr<SidebarViewController> weak = std::static_pointer_cast<SidebarViewController>(shared_from_this());
    outside_ = ui::Button::createWithType(ui::ButtonType::Custom);
    outside_->setFrame(b);
    outside_->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    outside_->testId = "sidebar.outside";
    outside_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        // The isShow test keeps a tap during the slide out from opening the panel again.
        if (auto self = weak.lock(); self && self->isShow) self->showHideSidebar();
    });
    v->addSubview(outside_);
    contentView = std::make_shared<ui::View>(gfx::Rect{b.width(), 0, contentWidth(), b.height()});
    contentView->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    // Added after the outside button, so touches on the panel don't reach that button and close
    // it.
    v->addSubview(contentView);
    pan_ = ui::PanGestureRecognizer::create();
    pan_->addTarget(std::weak_ptr<void>(weak.lock()), [weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || !self->isShow || g.state() != ui::GestureState::Ended) return;
        auto& pan = static_cast<ui::PanGestureRecognizer&>(g);
        auto moved = pan.translationInView(self->view().get());
        // Mostly sideways and more than 20 points, in either direction: (-30, 10) closes, while
        // (15, 0) and (30, 40) don't.
        if (std::abs(moved.x) > std::abs(moved.y) && std::abs(moved.x) > 20) self->showHideSidebar();
    });
    v->addGestureRecognizer(pan_);
}

void SidebarViewController::setBgColor(const gfx::Color& color) { view()->setBackgroundColor(color); }

void SidebarViewController::placeContent(bool shown) {
    auto b = view()->bounds();
    double w = contentWidth();
    // In a view 400 wide on a screen of the same width, x is 50 when shown and 400, just past the
    // right edge, when hidden.
    contentView->setFrame({shown ? b.width() - w : b.width(), 0, w, b.height()});
}

void SidebarViewController::takeSnapshot() {
    auto v = view();
    auto behind = v->superview();
    // With no superview there is nothing to draw, and the previous picture stays.
    if (!behind) return;
    // The screen as it is now, without the panel; drawn at one pixel a point, since it is blurred.
    gfx::Image picture = behind->snapshotImage(1).blurred(6);
    snapshotView_->setImage(picture);
    // The view's background shows through by 0.3, which darkens the picture while that background
    // is black.
    snapshotView_->setAlpha(0.7);
}

void SidebarViewController::autoShowHideSidebar() { showHideSidebar(); }

void SidebarViewController::showHideSidebar() {
    auto v = view();
    isShow = !isShow;
    const int slide = ++slides_;
    std::weak_ptr<SidebarViewController> weak = std::static_pointer_cast<SidebarViewController>(shared_from_this());
    if (isShow) {
        // The superview may have changed size since the last time.
        if (auto s = v->superview()) v->setFrame(s->bounds());
        // Comes before the view is unhidden: opened from rest, the view is still hidden and stays
        // out of its own picture.
        takeSnapshot();
        v->setHidden(false);
        if (auto s = v->superview()) s->bringSubviewToFront(v.get());
        // Puts the panel at its starting place outside the animation, so the slide begins at the
        // edge.
        placeContent(false);
        ui::View::animate(
            kSlideSeconds,
            [weak] {
                if (auto self = weak.lock()) self->placeContent(true);
            },
            [weak, slide](bool) {
                auto self = weak.lock();
                if (self && self->slides_ == slide && self->isShow) self->sidebarDidShown();
            });
        return;
    }
    // Ends text editing in the panel before it leaves the screen.
    v->endEditing(true);
    ui::View::animate(
        kSlideSeconds,
        [weak] {
            if (auto self = weak.lock()) self->placeContent(false);
        },
        [weak, slide](bool) {
            auto self = weak.lock();
            if (!self || self->slides_ != slide || self->isShow) return;
            // Hidden only once the slide is over, and before didHide, so a subclass finds the view
            // already out of sight there.
            self->view()->setHidden(true);
            self->didHide();
        });
}
