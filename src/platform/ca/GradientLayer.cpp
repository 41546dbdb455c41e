/*
 * Draws a linear gradient across the layer's bounds, then hands over to the base layer's drawing.
 */
#include "platform/ca/GradientLayer.h"

#include "platform/gfx/Context.h"

namespace ca {

std::shared_ptr<Layer> GradientLayer::copyProperties() const {
    // The copy constructor is protected, so make_shared can't reach it.
    std::shared_ptr<GradientLayer> c(new GradientLayer(*this));
    c->stripCopy();
    return c;
}

void GradientLayer::addDrawnState(DrawDigest& d) const {
    // The count goes in first to mark where the colours end and the locations begin.
    d.add(std::uint64_t(colors.size()));
    for (const auto& c : colors) d.add(c);
    d.add(std::uint64_t(locations.size()));
    for (double v : locations) d.add(v);
    d.add(startPoint);
    d.add(endPoint);
}

void GradientLayer::drawInContext(gfx::Context& ctx) const {
    const gfx::Rect& b = bounds();
    if (!colors.empty() && !b.isEmpty()) {
        // With x 10 and width 200, a unit x of 0.5 maps to 110.
        gfx::Point s{b.x() + startPoint.x * b.width(), b.y() + startPoint.y * b.height()};
        gfx::Point e{b.x() + endPoint.x * b.width(), b.y() + endPoint.y * b.height()};
        ctx.fillLinearGradient(b, colors, locations, s, e);
    }
    Layer::drawInContext(ctx);
}

}  // namespace ca
