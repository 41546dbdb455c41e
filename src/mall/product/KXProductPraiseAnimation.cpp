/*
 * Plays a picture that falls into the key window, bounces, then flickers through three images
 * while a second picture rises and fades in. Nothing owns the animation: the timers and animation
 * blocks hold the views and take them out of the window at the end. The steps are tied by their
 * times alone, 1.5 seconds of fall and 1 second of rise, so a change to one duration must be
 * carried into the others.
 */
#include "mall/product/KXProductPraiseAnimation.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

// Four parabolas joined end to end. The first reaches 1 at t = 1/2.75, about 0.364; the next three
// dip to 0.75, 0.9375 and 0.984375 before returning to 1. At t = 1 the last gives 7.5625 ×
// 0.04545² + 0.984375 = 1, so the fall ends exactly on its target.
double KXProductPraiseAnimation::bounceOut(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

gfx::Transform3D KXProductPraiseAnimation::CATransform3DMakePerspective(gfx::Point center, double disZ) {
    return gfx::Transform3D::translation(-center.x, -center.y)
        .concat(gfx::Transform3D::perspective(disZ))
        .concat(gfx::Transform3D::translation(center.x, center.y));
}

gfx::Transform3D KXProductPraiseAnimation::CATransform3DPerspect(const gfx::Transform3D& t, gfx::Point center,
                                                                 double disZ) {
    return t.concat(CATransform3DMakePerspective(center, disZ));
}

// Without a key window there is nowhere to draw, and the call does nothing.
void KXProductPraiseAnimation::showAnimationWithPoints(int, std::function<void()>) {
    auto window = MainScreen::keyWindow();
    if (!window) return;
    const gfx::Rect screen = MainScreen::bounds();
    const double s = MainScreen::factor();
    auto drop = ui::ImageView::create(kitImage("praise_animation2"));
    drop->setFrame({60 * s, -151 * s, 147 * s, 151 * s});
    drop->testId = "praise.drop";
    window->addSubview(drop);
    auto point = ui::ImageView::create(kitImage("praise_point"));
    point->setHidden(true);
    window->addSubview(point);

    // The height at which the picture's centre comes to rest; screens up to 480 points high use a
    // fixed value instead of the scaled one.
    const double T = screen.height() <= 480 ? 350 : 300 * s;
    // The drop falls and bounces: the curve sampled into key frames.
    auto fall = ca::KeyframeAnimation::create("position.y");
    // Starts from the centre above the screen: with s = 1 that is -75.5, and the 41 samples run
    // from there to 300.
    const double from = drop->center().y;
    constexpr int kFrames = 40;
    for (int i = 0; i <= kFrames; ++i) fall->values.emplace_back(from + (T - from) * bounceOut(double(i) / kFrames));
    fall->duration = 1.5;
    drop->layer()->addAnimation(fall, "fall");
    // An animation leaves the layer's own position alone, so the view is moved to the end point as
    // well; otherwise it would jump back above the screen afterwards.
    drop->setCenter({drop->center().x, T});

    auto shadow = ui::ImageView::create(kitImage("praise_shadow"));
    // Half the picture's height below its resting centre, plus 10: with s = 1 the picture ends at
    // 375.5 and the shadow begins at 385.5.
    shadow->setFrame({drop->frame().midX() - 31.5 * s, 75.5 * s + T + 10, 63 * s, 13 * s});
    shadow->setTransform(gfx::AffineTransform::scaling(0.2, 0.2));
    window->addSubview(shadow);
    std::weak_ptr<ui::ImageView> weakShadow = shadow;
    // Grows for 0.5 seconds and waits 2 more, so the shadow goes at about 2.5 seconds, together
    // with the picture (1.5 + 1).
    ui::View::animate(
        0.5,
        [weakShadow] {
            if (auto v = weakShadow.lock()) v->setTransform(gfx::AffineTransform::identity());
        },
        [shadow](bool) {
            fnd::Timer::scheduled(2.0, false, [shadow](fnd::Timer&) { shadow->removeFromSuperview(); });
        });

    // The delay equals the fall's duration, so the flicker starts when the bouncing is over.
    fnd::Timer::scheduled(1.5, false, [drop, point, s](fnd::Timer&) {
        drop->animationImages = {kitImage("praise_animation1"), kitImage("praise_animation2"),
                                 kitImage("praise_animation3")};
        drop->animationDuration = 0.3;
        drop->startAnimating();
        // The frame is set before the scaling, because a view's frame is not reliable once its
        // transform is not the identity.
        point->setFrame({180 * s, drop->center().y, 59 * s, 44 * s});
        point->setTransform(gfx::AffineTransform::scaling(0.7, 0.7));
        point->setAlpha(0);
        point->setHidden(false);
        const gfx::Point risen{point->center().x, point->center().y - 20 * s};
        ui::View::animate(1.0, [point, risen] {
            point->setTransform(gfx::AffineTransform::identity());
            point->setAlpha(1);
            point->setCenter(risen);
        });
        fnd::Timer::scheduled(1.0, false, [drop, point](fnd::Timer&) {
            drop->removeFromSuperview();
            point->removeFromSuperview();
        });
    });
}
