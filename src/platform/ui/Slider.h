#pragma once
#include "platform/ui/Control.h"

namespace ui {

// A thumb on a track between minimumValue and maximumValue; dragging moves
// the value (ValueChanged while dragging when continuous, else at the end).
class Slider : public Control {
    FND_CREATE(Slider)
public:
    explicit Slider(const gfx::Rect& frame = {});

    double value() const { return value_; }
    void setValue(double v, bool animated = false);
    double minimumValue = 0;
    double maximumValue = 1;
    bool continuous = true;
    std::optional<gfx::Color> minimumTrackTintColor, maximumTrackTintColor;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event* event) override;
    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width > 0 ? size.width : 118, 31}; }
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    gfx::Rect thumbRect() const;

private:
    double valueAt(double x) const;
    double value_ = 0;
    bool changed_ = false;
};

}  // namespace ui
