/*
 * Fills and strokes one path for a layer, lets callers read and write its animatable values by key
 * path, and feeds its drawing fields to a digest. Key paths not handled here go on to Layer, and
 * drawing ends with Layer's own drawing. A new field that changes the picture belongs in both
 * drawInContext and addDrawnState, or a change to it leaves the digest as it was.
 */
#include "platform/ca/ShapeLayer.h"

namespace ca {

std::shared_ptr<Layer> ShapeLayer::copyProperties() const {
    // make_shared can't reach the protected copy constructor, so the copy is made with new.
    std::shared_ptr<ShapeLayer> c(new ShapeLayer(*this));
    c->stripCopy();
    return c;
}

void ShapeLayer::addDrawnState(DrawDigest& d) const {
    d.add(path.has_value());
    if (path) d.add(*path);
    d.add(fillColor);
    d.add(int(fillRule));
    d.add(strokeColor);
    d.add(lineWidth);
    // The count goes in ahead of the values: pattern {4} with phase 2 adds 1, 4, 2, while pattern
    // {4, 2} starts with 2, 4, 2.
    d.add(std::uint64_t(lineDashPattern.size()));
    for (double v : lineDashPattern) d.add(v);
    d.add(lineDashPhase);
    d.add(int(lineCap));
    d.add(int(lineJoin));
    d.add(strokeStart);
    d.add(strokeEnd);
}

void ShapeLayer::drawInContext(gfx::Context& ctx) const {
    if (path && !path->isEmpty()) {
        // The fill goes first, so the stroke lies over its edge.
        if (fillColor && fillColor->a > 0) ctx.fillPath(*path, *fillColor, fillRule);
        if (strokeColor && strokeColor->a > 0 && lineWidth > 0 && strokeEnd > strokeStart) {
            ctx.save();
            ctx.setLineWidth(lineWidth);
            ctx.setLineCap(lineCap);
            ctx.setLineJoin(lineJoin);
            if (!lineDashPattern.empty()) ctx.setLineDash(lineDashPattern, lineDashPhase);
            ctx.setStrokeColor(*strokeColor);
            ctx.beginPath();
            if (strokeStart <= 0 && strokeEnd >= 1)
                ctx.addPath(*path);
            else
                ctx.addPath(path->trimmed(strokeStart, strokeEnd));
            ctx.stroke();
            ctx.restore();
        }
    }
    Layer::drawInContext(ctx);
}

std::optional<AnimValue> ShapeLayer::valueForKeyPath(const std::string& k) const {
    if (k == "strokeStart") return strokeStart;
    if (k == "strokeEnd") return strokeEnd;
    if (k == "lineWidth") return lineWidth;
    if (k == "lineDashPhase") return lineDashPhase;
    // An unset color reads as clear, so the caller gets a color value either way.
    if (k == "fillColor") return fillColor.value_or(gfx::Color::clear());
    if (k == "strokeColor") return strokeColor.value_or(gfx::Color::clear());
    return Layer::valueForKeyPath(k);
}

bool ShapeLayer::setValueForKeyPath(const std::string& k, const AnimValue& v) {
    // A known key with the wrong value type matches no branch below and ends up in Layer's setter.
    const double* d = std::get_if<double>(&v);
    const gfx::Color* c = std::get_if<gfx::Color>(&v);
    if (k == "strokeStart" && d)
        strokeStart = *d;
    else if (k == "strokeEnd" && d)
        strokeEnd = *d;
    else if (k == "lineWidth" && d)
        lineWidth = *d;
    else if (k == "lineDashPhase" && d)
        lineDashPhase = *d;
    else if (k == "fillColor" && c)
        fillColor = *c;
    else if (k == "strokeColor" && c)
        strokeColor = *c;
    else
        return Layer::setValueForKeyPath(k, v);
    return true;
}

}  // namespace ca
