/*
 * Shows elapsed time against timeLimit as an arc with a dot and a clock text riding on its tip.
 * create runs setupLayer first, because the other methods use the sublayers without checking them.
 * Each setElapsedTime call sets the final arc, then lets arc, dot and text glide there for one
 * second; initialProgress carries the previous share over to startAnimation.
 */
#include "kit/widgets/RingTimerLayer.h"

#include <cmath>
#include <cstdio>

#include "platform/ca/Animation.h"

std::shared_ptr<RingTimerLayer> RingTimerLayer::create() {
    auto l = std::make_shared<RingTimerLayer>();
    l->setupLayer();
    return l;
}

gfx::Path RingTimerLayer::drawPathWithArcCenter() const {
    gfx::Rect f = frame();
    gfx::Path p;
    // One full turn from the top, so a strokeEnd of 0.25 is a quarter of the circle. The radius
    // comes from the height alone.
    p.arc({f.width() / 2, f.height() / 2}, f.height() / 2, -gfx::kPi / 2, 3 * gfx::kPi / 2, true);
    return p;
}

void RingTimerLayer::setupLayer() {
    path = drawPathWithArcCenter();
    fillColor = gfx::Color::clear();
    strokeColor = kRed;
    lineWidth = 2;

    progressLayer = ca::ShapeLayer::create();
    progressLayer->path = path;
    progressLayer->fillColor = gfx::Color::clear();
    progressLayer->strokeColor = kRed;
    progressLayer->lineWidth = 8;
    progressLayer->lineCap = gfx::LineCap::Round;
    progressLayer->lineJoin = gfx::LineJoin::Round;
    progressLayer->strokeEnd = 0;
    addSublayer(progressLayer);

    circleLayer = ca::ShapeLayer::create();
    // Sized to its dot and anchored at its corner, so a position of tip - 25 centres it on the tip.
    circleLayer->setBounds({0, 0, 50, 50});
    circleLayer->setAnchorPoint({0, 0});
    circleLayer->path = gfx::Path::ellipse({0, 0, 50, 50});
    circleLayer->fillColor = kRed;
    // Added after the arc, so the dot covers the arc's end; the text comes last and lies on the
    // dot.
    addSublayer(circleLayer);

    textLayer = ca::TextLayer::create();
    textLayer->setFrame({0, 0, 60, 20});
    textLayer->font = gfx::Font::system(12);
    textLayer->string = "00:00";
    textLayer->alignment = gfx::TextAlignment::Center;
    textLayer->setAnchorPoint({0.5, 0.5});
    textLayer->contentsScale = 2;
    addSublayer(textLayer);
}

// The radius depends on the frame, so both paths are rebuilt here. Dot and text keep their places
// until the next setElapsedTime.
void RingTimerLayer::layoutSublayers() {
    path = drawPathWithArcCenter();
    progressLayer->setFrame(bounds());
    progressLayer->path = path;
    setNeedsDisplay();
}

double RingTimerLayer::calculatePercentToTime(double elapsed, double limit) {
    // Written as a negation so that NaN also gives 0, and a limit of 0 is never divided by.
    if (!(elapsed > 0 && limit > 0)) return 0;
    double p = elapsed / limit;
    return p * 100 > 100 ? 1 : p;
}

double RingTimerLayer::percent() {
    percent_ = calculatePercentToTime(elapsedTime_, timeLimit);
    return percent_;
}

void RingTimerLayer::setElapsedTime(double t) {
    // Must be taken before elapsedTime_ changes: going from 15 to 16 with a limit of 60, the arc
    // starts at 0.25.
    initialProgress = calculatePercentToTime(elapsedTime_, timeLimit);
    elapsedTime_ = t;
    progressLayer->strokeEnd = percent();
    gfx::Rect b = bounds();
    if (t > 0) {
        startAnimation();
        // Share 0 points to the top and 0.25 gives angle 0, the rightmost point. With y growing
        // downwards, larger angles run clockwise like the arc.
        double a = percent() * 2 * gfx::kPi - gfx::kPi / 2;
        double x = b.width() / 2 + (b.height() / 2) * std::cos(a);
        double y = b.height() / 2 + (b.height() / 2) * std::sin(a);
        // The dot's path starts at its layer's origin; its centre sits on the tip.
        moveLayerWithPosition(*circleLayer, {x - 25, y - 25});
        moveLayerWithPosition(*textLayer, {x, y});
        // 75.4 seconds give "01:15". Minutes don't roll over into hours, so 3600 gives "60:00".
        long minutes = static_cast<long>(t / 60);
        long seconds = static_cast<long>(std::fmod(t, 60));
        char text[32];
        std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
        textLayer->string = text;
        textLayer->setNeedsDisplay();
    } else {
        // At zero or below, the dot's centre goes back to the top of the ring without a glide.
        circleLayer->setPosition({b.midX() - 25, -25});
        textLayer->setPosition({b.midX(), 0});
    }
}

void RingTimerLayer::startAnimation() {
    auto anim = ca::BasicAnimation::create("strokeEnd");
    anim->duration = 1.0;
    anim->fromValue = initialProgress;
    anim->toValue = percent();
    // strokeEnd already holds the final share, so the arc stays put when the animation is removed.
    anim->removedOnCompletion = true;
    progressLayer->addAnimation(anim);
}

void RingTimerLayer::moveLayerWithPosition(ca::Layer& layer, gfx::Point position) {
    auto anim = ca::BasicAnimation::create("position");
    anim->duration = 1.0;
    // Read before setPosition below replaces it; otherwise the move would start at its own end.
    anim->fromValue = layer.position();
    anim->toValue = position;
    layer.addAnimation(anim, "position");
    layer.setPosition(position);
}
