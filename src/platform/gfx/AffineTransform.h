#pragma once
#include "platform/gfx/Rect.h"

namespace gfx {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn x towards y (clockwise on screen), radians.
    static AffineTransform rotation(double angle);

    bool isIdentity() const { return *this == AffineTransform(); }
    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;
    bool approxEquals(const AffineTransform& o, double eps = 1e-9) const;

    // This first, then other.
    AffineTransform concat(const AffineTransform& other) const;
    // The step is applied before this transform (in its local space).
    AffineTransform translated(double x, double y) const { return translation(x, y).concat(*this); }
    AffineTransform scaled(double sx, double sy) const { return scaling(sx, sy).concat(*this); }
    AffineTransform rotated(double angle) const { return rotation(angle).concat(*this); }
    // Identity when not invertible.
    AffineTransform inverted() const;
    bool isInvertible() const { return a * d - b * c != 0; }
    double determinant() const { return a * d - b * c; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;
};

}  // namespace gfx
