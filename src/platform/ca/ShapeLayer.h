/*
 * Declares a layer whose look is held in plain public fields, which drawInContext reads afresh
 * each time. Assigning a field only stores the value; no setter runs.
 */
#pragma once
#include "platform/ca/Layer.h"
#include "platform/gfx/Context.h"

namespace ca {

// Fills and strokes a path (in bounds space). strokeStart/strokeEnd draw a
// part of the stroke and animate.
class ShapeLayer : public Layer {
public:
    ShapeLayer() = default;
    static std::shared_ptr<ShapeLayer> create() { return std::make_shared<ShapeLayer>(); }
    std::shared_ptr<Layer> copyProperties() const override;

    std::optional<gfx::Path> path;
    // Black unless changed, so a path alone is enough to see something; no value means no fill.
    std::optional<gfx::Color> fillColor = gfx::Color::black();
    gfx::FillRule fillRule = gfx::FillRule::Winding;
    std::optional<gfx::Color> strokeColor;
    double lineWidth = 1;
    std::vector<double> lineDashPattern;
    double lineDashPhase = 0;
    gfx::LineCap lineCap = gfx::LineCap::Butt;
    gfx::LineJoin lineJoin = gfx::LineJoin::Miter;
    // Nothing is stroked unless strokeEnd is greater than strokeStart.
    double strokeStart = 0;
    double strokeEnd = 1;

    void drawInContext(gfx::Context& ctx) const override;
    void addDrawnState(DrawDigest& d) const override;
    std::optional<AnimValue> valueForKeyPath(const std::string& keyPath) const override;
    bool setValueForKeyPath(const std::string& keyPath, const AnimValue& v) override;

protected:
    // Protected, so outside code copies through copyProperties.
    ShapeLayer(const ShapeLayer&) = default;
};

}  // namespace ca
