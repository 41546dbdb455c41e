/*
 * Builds, combines, inverts and applies 4x4 matrices for row vectors, so translation sits in the
 * fourth row. The matrix product and inverse work on a flat row-major array, with element (row,
 * col) at row * 4 + col, and convert back at the end. Points enter with z = 0 and leave after a
 * divide by w, while affineApproximation reduces a projection to a 2D affine map fitted over one
 * rect.
 */
#include "platform/gfx/Transform3D.h"

#include <array>

namespace gfx {
namespace {
using M4 = std::array<double, 16>;

M4 toArray(const Transform3D& t) {
    return {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24,
            t.m31, t.m32, t.m33, t.m34, t.m41, t.m42, t.m43, t.m44};
}

Transform3D fromArray(const M4& m) {
    Transform3D t;
    t.m11 = m[0];
    t.m12 = m[1];
    t.m13 = m[2];
    t.m14 = m[3];
    t.m21 = m[4];
    t.m22 = m[5];
    t.m23 = m[6];
    t.m24 = m[7];
    t.m31 = m[8];
    t.m32 = m[9];
    t.m33 = m[10];
    t.m34 = m[11];
    t.m41 = m[12];
    t.m42 = m[13];
    t.m43 = m[14];
    t.m44 = m[15];
    return t;
}
}  // namespace

Transform3D Transform3D::translation(double x, double y, double z) {
    Transform3D t;
    t.m41 = x;
    t.m42 = y;
    t.m43 = z;
    return t;
}

Transform3D Transform3D::scaling(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::rotation(double angle, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction, so the result is the identity rather than a division by zero.
    if (len == 0) return {};
    x /= len;
    y /= len;
    z /= len;
    double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    Transform3D t;
    // Row-vector form of the axis-angle matrix; about z it matches AffineTransform::rotation.
    t.m11 = c + x * x * k;
    // A quarter turn about z has c = 0 and s = 1, so m12 = 1 and m21 = -1, and (1, 0) goes to (0,
    // 1).
    t.m12 = x * y * k + z * s;
    t.m13 = x * z * k - y * s;
    t.m21 = x * y * k - z * s;
    t.m22 = c + y * y * k;
    t.m23 = y * z * k + x * s;
    t.m31 = x * z * k + y * s;
    t.m32 = y * z * k - x * s;
    t.m33 = c + z * z * k;
    return t;
}

Transform3D Transform3D::perspective(double distance) {
    Transform3D t;
    // This shows in apply() only once a z offset or tilt is combined in: translation(0, 0,
    // 50).concat(perspective(100)) has m44 = 1 - 50/100 = 0.5, which doubles x and y.
    if (distance != 0) t.m34 = -1.0 / distance;
    return t;
}

Transform3D Transform3D::fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

bool Transform3D::approxEquals(const Transform3D& o, double eps) const {
    M4 a = toArray(*this), b = toArray(o);
    for (int i = 0; i < 16; ++i)
        if (std::abs(a[i] - b[i]) > eps) return false;
    return true;
}

bool Transform3D::isAffine() const {
    // The comparisons are exact, so a tiny rounding residue in one of these elements is enough to
    // give false.
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 && m43 == 0 &&
           m44 == 1;
}

Transform3D Transform3D::concat(const Transform3D& other) const {
    M4 a = toArray(*this), b = toArray(other), r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            // Row of this times column of other, so this applies first: translation(10,
            // 0).concat(scaling(2, 2)) sends x = 1 to 22, the reverse order to 12.
            for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return fromArray(r);
}

Transform3D Transform3D::inverted() const {
    // Gauss-Jordan with partial pivoting.
    M4 a = toArray(*this), inv{};
    for (int i = 0; i < 4; ++i) inv[i * 5] = 1;
    for (int col = 0; col < 4; ++col) {
        int piv = col;
        // Taking the largest remaining entry as pivot limits rounding error and avoids dividing by
        // a zero on the diagonal.
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r * 4 + col]) > std::abs(a[piv * 4 + col])) piv = r;
        if (std::abs(a[piv * 4 + col]) < 1e-12) return {};
        if (piv != col)
            for (int k = 0; k < 4; ++k) {
                std::swap(a[col * 4 + k], a[piv * 4 + k]);
                std::swap(inv[col * 4 + k], inv[piv * 4 + k]);
            }
        double d = a[col * 4 + col];
        for (int k = 0; k < 4; ++k) {
            a[col * 4 + k] /= d;
            inv[col * 4 + k] /= d;
        }
        // Clearing the column above and below the pivot turns a into the identity; the same row
        // steps turn inv into the inverse.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            double f = a[r * 4 + col];
            if (f == 0) continue;
            for (int k = 0; k < 4; ++k) {
                a[r * 4 + k] -= f * a[col * 4 + k];
                inv[r * 4 + k] -= f * inv[col * 4 + k];
            }
        }
    }
    return fromArray(inv);
}

Point Transform3D::apply(Point p) const {
    // The third row is left out because z is 0 on input.
    double x = p.x * m11 + p.y * m21 + m41;
    double y = p.x * m12 + p.y * m22 + m42;
    double w = p.x * m14 + p.y * m24 + m44;
    // Keeps the divide finite for points at or very near the plane where w vanishes; they land
    // very far out instead.
    if (std::abs(w) < 1e-9) w = 1e-9;
    return {x / w, y / w};
}

AffineTransform Transform3D::affineApproximation(const Rect& r) const {
    if (isAffine()) return affine();
    Rect s = r.standardized();
    // The edge averages below divide by width and height, so an empty rect falls back to dropping
    // the perspective terms.
    if (s.isEmpty()) return affine();
    // Map the rect's corners: origin, +x edge and +y edge.
    Point p0 = apply(Point{s.minX(), s.minY()});
    Point p1 = apply(Point{s.maxX(), s.minY()});
    Point p2 = apply(Point{s.minX(), s.maxY()});
    Point p3 = apply(Point{s.maxX(), s.maxY()});
    // Average the two estimates of each edge vector so the shape stays centred.
    double w = s.size.width, h = s.size.height;
    // If a 100 by 100 rect projects to a top edge 100 wide and a bottom edge 80 wide, ax is (100 +
    // 80) / 200 = 0.9.
    double ax = ((p1.x - p0.x) + (p3.x - p2.x)) / (2 * w), ay = ((p1.y - p0.y) + (p3.y - p2.y)) / (2 * w);
    double cx = ((p2.x - p0.x) + (p3.x - p1.x)) / (2 * h), cy = ((p2.y - p0.y) + (p3.y - p1.y)) / (2 * h);
    Point mid{(p0.x + p1.x + p2.x + p3.x) / 4, (p0.y + p1.y + p2.y + p3.y) / 4};
    Point c = s.center();
    AffineTransform t{ax, ay, cx, cy, 0, 0};
    // With translation still zero, this shows where the linear part alone puts the centre; the
    // difference to the mean of the projected corners becomes the translation.
    Point mc = t.apply(c);
    t.tx = mid.x - mc.x;
    t.ty = mid.y - mc.y;
    return t;
}

double Transform3D::rotationZ() const { return std::atan2(m12, m11); }
// Length of the first row, which a rotation leaves unchanged; the sign of a mirrored scale is
// lost.
double Transform3D::scaleX() const { return std::sqrt(m11 * m11 + m12 * m12 + m13 * m13); }
double Transform3D::scaleY() const { return std::sqrt(m21 * m21 + m22 * m22 + m23 * m23); }

}  // namespace gfx
