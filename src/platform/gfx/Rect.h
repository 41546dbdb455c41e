#pragma once
#include <algorithm>
#include <cmath>

namespace gfx {

struct Point {
    double x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(double s) const { return {x * s, y * s}; }
    double distanceTo(const Point& o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    double width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    friend constexpr bool operator==(const Size&, const Size&) = default;
    constexpr Size operator*(double s) const { return {width * s, height * s}; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

// Insets from each edge, positive inwards.
struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// Origin and size in points; y grows downwards. A negative size is allowed
// and read through min/max, which standardise it.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    static constexpr Rect zero() { return {}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }

    // Width or height zero (or negative before standardising).
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    Rect standardized() const { return {minX(), minY(), std::abs(size.width), std::abs(size.height)}; }
    // Half-open: the max edges are outside.
    bool contains(Point p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    // The empty zero rect when they do not meet.
    Rect intersection(const Rect& r) const;
    // The smallest rect holding both; an empty rect counts as absent.
    Rect unionWith(const Rect& r) const;
    // Positive dx/dy shrink; the insets form shrinks by each edge.
    Rect inset(double dx, double dy) const;
    Rect inset(const EdgeInsets& e) const;
    Rect offset(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    // Smallest rect with integral edges containing this one.
    Rect integral() const;
    // Scales origin and size (points to pixels).
    Rect scaled(double s) const { return {origin.x * s, origin.y * s, size.width * s, size.height * s}; }
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace gfx
