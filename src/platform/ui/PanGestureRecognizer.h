#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Begins once a finger moves past a small distance; reports translation
// from the start and velocity (points per second of the loop clock).
class PanGestureRecognizer : public GestureRecognizer {
    FND_CREATE(PanGestureRecognizer)
public:
    using GestureRecognizer::GestureRecognizer;

    static constexpr double kHysteresis = 10;
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1000;

    gfx::Point translationInView(const View* v) const;
    void setTranslation(gfx::Point t, const View* v);
    gfx::Point velocityInView(const View* v) const;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void reset() override;

private:
    gfx::Point windowDelta(gfx::Point d, const View* v) const;
    gfx::Point start_;  // window location the translation counts from
    gfx::Point last_;
    gfx::Point velocity_;  // window points per second
    double lastTime_ = 0;
};

}  // namespace ui
