#pragma once
#include "platform/ui/Control.h"

namespace ui {

// A minus and a plus half; each tap moves the value by stepValue within
// the limits (wrapping round when wraps) and sends ValueChanged.
class Stepper : public Control {
    FND_CREATE(Stepper)
public:
    static constexpr gfx::Size kSize{94, 29};
    explicit Stepper(const gfx::Rect& frame = {});

    double value() const { return value_; }
    void setValue(double v);
    double minimumValue = 0;
    double maximumValue = 100;
    double stepValue = 1;
    bool wraps = false;

    void endTracking(const Touch* touch, const Event* event) override;
    gfx::Size sizeThatFits(gfx::Size size) const override { return kSize; }
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    double value_ = 0;
};

}  // namespace ui
