/*
 * Shows a picture full width over a black backdrop and takes it back to where it came from.
 * showImage() records the source's frame, builds the backdrop with a copy of the picture on it,
 * and animates both; a tap on the backdrop leads to hideImage(), which runs the same animation
 * backwards and then removes the backdrop. The start frame is one value shared by all zooms, so it
 * describes the latest one.
 */
#include "kit/widgets/KXZoomImage.h"

#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
gfx::Rect& zoomStart() {
    static gfx::Rect r;
    return r;
}
}  // namespace

gfx::Rect KXZoomImage::startFrame() { return zoomStart(); }

void KXZoomImage::showImage(const ui::ImageView& source) {
    gfx::Image picture = source.image();
    auto window = MainScreen::keyWindow();
    if (!window) return;
    gfx::Rect screen = MainScreen::bounds();
    auto backdrop = ui::View::create(screen);
    backdrop->setBackgroundColor(gfx::Color::black());
    backdrop->setAlpha(0);
    zoomStart() = source.convertRectTo(source.bounds(), nullptr);
    auto zoomed = ui::ImageView::create(zoomStart());
    zoomed->setImage(picture);
    // hideImage() finds the picture by this tag.
    zoomed->tag = 1;
    backdrop->addSubview(zoomed);
    window->addSubview(backdrop);
    ui::addOverlayToShownScreen(backdrop);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureState::Ended) hideImage(g);
    });
    backdrop->addGestureRecognizer(tap);
    gfx::Size s = picture.size();
    // Keeps the picture's shape: 400 by 300 on a 320 by 480 screen becomes 320 by 240 at y 120. A
    // picture without width gets height 0 instead of a division by zero.
    double h = s.width > 0 ? s.height * screen.width() / s.width : 0;
    gfx::Rect target{0, (screen.height() - h) / 2, screen.width(), h};
    std::weak_ptr<ui::View> weakBackdrop = backdrop;
    std::weak_ptr<ui::ImageView> weakZoomed = zoomed;
    ui::View::animate(0.3, [weakBackdrop, weakZoomed, target] {
        if (auto z = weakZoomed.lock()) z->setFrame(target);
        if (auto b = weakBackdrop.lock()) b->setAlpha(1);
    });
}

void KXZoomImage::hideImage(ui::GestureRecognizer& tap) {
    auto backdrop = tap.view();
    if (!backdrop) return;
    auto zoomed = backdrop->viewWithTag(1);
    // Copied for the animation, as a new zoom would overwrite the shared value.
    gfx::Rect start = zoomStart();
    std::weak_ptr<ui::View> weakBackdrop = backdrop;
    std::weak_ptr<ui::View> weakZoomed = zoomed;
    ui::View::animate(
        0.3,
        [weakBackdrop, weakZoomed, start] {
            if (auto z = weakZoomed.lock()) z->setFrame(start);
            if (auto b = weakBackdrop.lock()) b->setAlpha(0);
        },
        [weakBackdrop](bool) {
            if (auto b = weakBackdrop.lock()) b->removeFromSuperview();
        });
}
