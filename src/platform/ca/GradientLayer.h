#pragma once
#include "platform/ca/Layer.h"

namespace ca {

// A linear gradient over the bounds; points are in unit space (0,0 the
// top-left, 1,1 the bottom-right).
class GradientLayer : public Layer {
public:
    GradientLayer() = default;
    static std::shared_ptr<GradientLayer> create() { return std::make_shared<GradientLayer>(); }
    std::shared_ptr<Layer> copyProperties() const override;

    std::vector<gfx::Color> colors;
    // Evenly spread when empty.
    std::vector<double> locations;
    gfx::Point startPoint{0.5, 0};
    gfx::Point endPoint{0.5, 1};

    void drawInContext(gfx::Context& ctx) const override;
    void addDrawnState(DrawDigest& d) const override;

protected:
    GradientLayer(const GradientLayer&) = default;
};

}  // namespace ca
