/*
 * Answers containment and overlap questions about rectangles and derives new ones from them. The
 * work goes through the min/max edges or standardized(), so a rect with a negative size acts like
 * the positive one covering the same area.
 */
#include "platform/gfx/Rect.h"

namespace gfx {

bool Rect::contains(Point p) const {
    return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

// Edges may coincide here, so a rect contains itself.
bool Rect::contains(const Rect& r) const {
    if (isEmpty() || r.isEmpty()) return false;
    return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

// Strict comparisons: 0..10 and 10..20 only touch and do not intersect.
bool Rect::intersects(const Rect& r) const {
    if (isEmpty() || r.isEmpty()) return false;
    return minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY() && r.minY() < maxY();
}

Rect Rect::intersection(const Rect& r) const {
    if (!intersects(r)) return {};
    double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
    double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const {
    if (isEmpty()) return r.standardized();
    if (r.isEmpty()) return standardized();
    double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
    double x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::inset(double dx, double dy) const {
    Rect s = standardized();
    double w = s.size.width - 2 * dx, h = s.size.height - 2 * dy;
    // Insetting too far drops the position as well, whereas the EdgeInsets form keeps the shifted
    // origin and clamps each dimension separately.
    if (w < 0 || h < 0) return {};
    return {s.origin.x + dx, s.origin.y + dy, w, h};
}

Rect Rect::inset(const EdgeInsets& e) const {
    Rect s = standardized();
    return {s.origin.x + e.left, s.origin.y + e.top, std::max(0.0, s.size.width - e.left - e.right),
            std::max(0.0, s.size.height - e.top - e.bottom)};
}

// Edges are rounded, not the size: 1.2..3.7 becomes 1..4, width 3.
Rect Rect::integral() const {
    Rect s = standardized();
    double x0 = std::floor(s.minX()), y0 = std::floor(s.minY());
    return {x0, y0, std::ceil(s.maxX()) - x0, std::ceil(s.maxY()) - y0};
}

}  // namespace gfx
