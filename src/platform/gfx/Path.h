#pragma once
#include <optional>
#include <vector>

#include "platform/gfx/AffineTransform.h"

namespace gfx {

// Radii per corner of a rounded rectangle.
struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    constexpr CornerRadii() = default;
    constexpr CornerRadii(double all) : topLeft(all), topRight(all), bottomRight(all), bottomLeft(all) {}
    constexpr CornerRadii(double tl, double tr, double br, double bl)
        : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl) {}
    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
    constexpr bool isZero() const { return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0; }
};

enum class FillRule { Winding, EvenOdd };

// A recorded vector path in points (move, line, cubic curve, close); arcs
// and shapes are stored as curves.
class Path {
public:
    enum class Op { Move, Line, Curve, Close };
    struct Element {
        Op op;
        Point pts[3];
        friend bool operator==(const Element&, const Element&) = default;
    };

    Path() = default;
    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    static Path roundedRect(const Rect& r, const CornerRadii& radii);
    static Path ellipse(const Rect& r);
    static Path line(Point from, Point to);

    Path& moveTo(Point p);
    Path& lineTo(Point p);
    Path& curveTo(Point c1, Point c2, Point p);
    Path& quadTo(Point c, Point p);
    // Circular arc from start to end angle (radians; 0 along +x, growing
    // clockwise on screen). clockwise=false goes the other way. Adds a line
    // from the current point to the arc's start.
    Path& arc(Point center, double radius, double startAngle, double endAngle, bool clockwise = true);
    Path& close();
    Path& addRect(const Rect& r);
    Path& addRoundedRect(const Rect& r, const CornerRadii& radii);
    Path& addEllipse(const Rect& r);
    Path& addPath(const Path& p);

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    std::optional<Point> currentPoint() const;
    // Control-point bounds (tight enough for lines and our arcs).
    Rect bounds() const;
    Path transformed(const AffineTransform& t) const;
    bool contains(Point p, FillRule rule = FillRule::Winding) const;
    // Length along the flattened path.
    double length() const;
    // The part between fractions from and to (0..1) of the length, as lines.
    Path trimmed(double from, double to) const;
    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Element> elements_;
};

}  // namespace gfx
