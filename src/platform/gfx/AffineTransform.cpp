/*
 * Builds, combines, inverts and compares 2D affine transforms, and maps rectangles through them.
 * Each operation returns a new value and leaves its operands unchanged.
 */
#include "platform/gfx/AffineTransform.h"

namespace gfx {

AffineTransform AffineTransform::rotation(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    // At a quarter turn c is about 0 and s is 1, so the point (1, 0) goes to (0, 1).
    return {c, s, -s, c, 0, 0};
}

bool AffineTransform::approxEquals(const AffineTransform& o, double eps) const {
    return std::abs(a - o.a) <= eps && std::abs(b - o.b) <= eps && std::abs(c - o.c) <= eps &&
           std::abs(d - o.d) <= eps && std::abs(tx - o.tx) <= eps && std::abs(ty - o.ty) <= eps;
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // Row vectors: p * this * o.
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::inverted() const {
    double det = determinant();
    if (det == 0) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is run through the inverted matrix and negated. With scale 2 and tx 10, ia is 0.5
    // and the new tx is -5, so 3 maps to 16 and back to 3.
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isEmpty() && r.size.width == 0 && r.size.height == 0) {
        Point p = apply(r.origin);
        return {p, {}};
    }
    // A rotation or negative scale can put any corner at an extreme, so all four are mapped.
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                  apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace gfx
