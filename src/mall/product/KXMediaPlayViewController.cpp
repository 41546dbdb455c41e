/*
 * Plays one clip and follows the device by rotating the picture rather than the screen.
 * viewDidLoad registers for two notifications and then starts playback. A turn of the device leads
 * to detectOrientation, and the end of this player's clip leads to mediaPlayerPlaybackFinished,
 * which stops observing, puts the picture upright and dismisses the controller. observing_ is true
 * from registration until that stop, so a repeated stopObserving does nothing.
 */
#include "mall/product/KXMediaPlayViewController.h"

#include <cmath>
#include <cstdio>

#include "kit/MainScreen.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"

KXMediaPlayViewController::~KXMediaPlayViewController() {
    // Covers a controller released before its clip finished. It passes a raw pointer because
    // shared_from_this() no longer works once destruction has begun.
    fnd::NotificationCenter::defaultCenter().removeObserver(static_cast<const fnd::Object*>(this));
}

void KXMediaPlayViewController::viewDidLoad() {
    ui::MoviePlayerViewController::viewDidLoad();
    std::weak_ptr<KXMediaPlayViewController> weak =
        std::static_pointer_cast<KXMediaPlayViewController>(shared_from_this());
    // Both observers are in place before play() is called, so a clip that ends or fails at once is
    // still noticed. They hold the controller weakly and so do not keep it alive.
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(shared_from_this(), ui::kDeviceOrientationDidChangeNotification,
                       [weak](const fnd::Notification&) {
                           if (auto self = weak.lock()) self->detectOrientation();
                       });
    center.addObserver(
        shared_from_this(), ui::kMoviePlayerPlaybackDidFinishNotification, [weak](const fnd::Notification& n) {
            auto self = weak.lock();
            // The notification centre is shared, so the finish of another player can arrive here
            // too; only a notice sent by this controller's own player may close it.
            if (!self || n.object.get() != static_cast<void*>(self->moviePlayer().get())) return;
            self->mediaPlayerPlaybackFinished(static_cast<int64_t>(self->moviePlayer()->playbackState()));
        });
    observing_ = true;
    moviePlayer()->play();
}

void KXMediaPlayViewController::stopObserving() {
    if (!observing_) return;
    observing_ = false;
    fnd::NotificationCenter::defaultCenter().removeObserver(static_cast<const fnd::Object*>(this));
}

void KXMediaPlayViewController::detectOrientation() {
    const gfx::Rect screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height();
    gfx::Rect bounds;
    double angle = 0;
    switch (ui::Device::current().orientation()) {
        case ui::DeviceOrientation::Portrait:
            bounds = {0, 0, w, h};
            break;
        case ui::DeviceOrientation::PortraitUpsideDown:
            bounds = {0, 0, w, h};
            angle = M_PI;
            break;
        case ui::DeviceOrientation::LandscapeLeft:
            // Width and height are swapped because the quarter turn swaps them back: on a 320 by
            // 568 screen the bounds become 568 by 320, and turned by 90 degrees they cover 320 by
            // 568 again. The two landscape cases turn in opposite directions.
            bounds = {0, 0, h, w};
            angle = M_PI_2;
            break;
        case ui::DeviceOrientation::LandscapeRight:
            bounds = {0, 0, h, w};
            angle = -M_PI_2;
            break;
        default:
            return;  // lying flat, or not known: the picture stays as it is
    }
    auto weak = std::weak_ptr<KXMediaPlayViewController>(
        std::static_pointer_cast<KXMediaPlayViewController>(shared_from_this()));
    ui::View::animate(0.4, 0, ui::AnimationOption::CurveEaseOut, [weak, bounds, angle] {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& v : {self->view(), std::static_pointer_cast<ui::View>(self->moviePlayer())}) {
            v->setBounds(bounds);
            v->setTransform(gfx::AffineTransform::rotation(angle));
        }
    });
}

void KXMediaPlayViewController::mediaPlayerPlaybackFinished(int64_t playbackState) {
    std::fprintf(stderr, "播放完成.%li\n", static_cast<long>(playbackState));
    // Observing stops before the reset below, so turning the device during the dismissal cannot
    // rotate the picture again.
    stopObserving();
    const gfx::Rect screen = MainScreen::bounds();
    for (const auto& v : {view(), std::static_pointer_cast<ui::View>(moviePlayer())}) {
        v->setBounds({0, 0, screen.width(), screen.height()});
        v->setTransform(gfx::AffineTransform::identity());
    }
    ui::Application::shared().statusBarOrientation = ui::DeviceOrientation::Portrait;
    dismissViewController(true);
}
