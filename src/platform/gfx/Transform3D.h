#pragma once
#include "platform/gfx/AffineTransform.h"

namespace gfx {

// A 4x4 matrix for row vectors: [x y z 1] * M. m34 = -1/distance gives
// perspective. Composition order matches AffineTransform.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D translation(double x, double y, double z = 0);
    static Transform3D scaling(double sx, double sy, double sz = 1);
    // Rotation by angle (radians) about the axis (x, y, z).
    static Transform3D rotation(double angle, double x, double y, double z);
    // Identity with m34 = -1/distance.
    static Transform3D perspective(double distance);
    static Transform3D fromAffine(const AffineTransform& t);

    friend bool operator==(const Transform3D&, const Transform3D&) = default;
    bool approxEquals(const Transform3D& o, double eps = 1e-9) const;
    bool isIdentity() const { return *this == Transform3D(); }
    // No z, no perspective: representable as AffineTransform exactly.
    bool isAffine() const;
    AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    // This first, then other.
    Transform3D concat(const Transform3D& other) const;
    Transform3D translated(double x, double y, double z = 0) const { return translation(x, y, z).concat(*this); }
    Transform3D scaled(double sx, double sy, double sz = 1) const { return scaling(sx, sy, sz).concat(*this); }
    Transform3D rotated(double angle, double x, double y, double z) const {
        return rotation(angle, x, y, z).concat(*this);
    }
    // Identity when singular.
    Transform3D inverted() const;

    // Projects (x, y, 0) with the perspective divide.
    Point apply(Point p) const;
    // The affine map that sends three corners of r where the projection
    // sends them; exact when isAffine().
    AffineTransform affineApproximation(const Rect& r) const;

    // Convenience readers used by animations (about z).
    double rotationZ() const;
    double scaleX() const;
    double scaleY() const;
};

}  // namespace gfx
