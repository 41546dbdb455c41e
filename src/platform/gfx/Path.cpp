/*
 * Builds vector paths as a flat list of move, line, curve and close elements, and answers
 * geometric questions about them. The shape builders all reduce to moveTo, lineTo, curveTo and
 * close, so arcs, ellipses and quadratic curves are stored as cubics. Drawing calls continue from
 * currentPoint(), which is worked out from the list and not stored. Hit testing replays the
 * elements into Cairo, while length and trimmed measure the polylines that flatten makes.
 */
#include "platform/gfx/Path.h"

#include <cairo.h>

#include <cmath>

namespace gfx {
namespace {
// Cubic control points approximating a circular arc of at most 90 degrees.
void arcSegment(Path& p, Point c, double r, double a0, double a1) {
    // This handle length makes the cubic follow the circle closely; a quarter turn gives k =
    // 0.5523. A negative sweep gives a negative k, which turns both handles round, so the same
    // formulas serve both directions. The start point is not emitted: the path must already stand
    // at p0, which arc sees to.
    double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4);
    Point p0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    Point p3{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    Point c1{p0.x - k * r * std::sin(a0), p0.y + k * r * std::cos(a0)};
    Point c2{p3.x + k * r * std::sin(a1), p3.y - k * r * std::cos(a1)};
    p.curveTo(c1, c2, p3);
}

Point cubicAt(Point a, Point b, Point c, Point d, double t) {
    double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// Polylines of the path: each subpath as points, with whether it closes.
struct Polyline {
    std::vector<Point> pts;
};

// Gives each subpath its own polyline, so the jump made by a Move is never measured as a segment.
// Curves are cut into 16 chords at equal steps of t, not of distance, which makes a curved path
// measure slightly short.
std::vector<Polyline> flatten(const std::vector<Path::Element>& els) {
    std::vector<Polyline> out;
    Point cur, start;
    for (auto& e : els) {
        switch (e.op) {
            case Path::Op::Move:
                out.push_back({{e.pts[0]}});
                cur = start = e.pts[0];
                break;
            case Path::Op::Line:
                if (out.empty()) out.push_back({{cur}});
                out.back().pts.push_back(e.pts[0]);
                cur = e.pts[0];
                break;
            case Path::Op::Curve: {
                if (out.empty()) out.push_back({{cur}});
                constexpr int kSteps = 16;
                for (int i = 1; i <= kSteps; ++i)
                    out.back().pts.push_back(cubicAt(cur, e.pts[0], e.pts[1], e.pts[2], i / (double)kSteps));
                cur = e.pts[2];
                break;
            }
            case Path::Op::Close:
                // The closing edge is added as a real segment, so it counts towards the length.
                if (!out.empty()) out.back().pts.push_back(start);
                cur = start;
                // Elements after a close carry on from the subpath's start without a Move. If none
                // follow, this one-point polyline has no segments and adds nothing.
                out.push_back({{start}});
                break;
        }
    }
    return out;
}
}  // namespace

Path Path::rect(const Rect& r) { return Path().addRect(r); }
Path Path::roundedRect(const Rect& r, double radius) { return Path().addRoundedRect(r, CornerRadii(radius)); }
Path Path::roundedRect(const Rect& r, const CornerRadii& radii) { return Path().addRoundedRect(r, radii); }
Path Path::ellipse(const Rect& r) { return Path().addEllipse(r); }
Path Path::line(Point from, Point to) { return Path().moveTo(from).lineTo(to); }

Path& Path::moveTo(Point p) {
    elements_.push_back({Op::Move, {p, {}, {}}});
    return *this;
}
Path& Path::lineTo(Point p) {
    // With no current point there is nothing to draw from, so the first lineTo only places the
    // pen.
    if (!currentPoint()) return moveTo(p);
    elements_.push_back({Op::Line, {p, {}, {}}});
    return *this;
}
Path& Path::curveTo(Point c1, Point c2, Point p) {
    // A curve on an empty path starts at its own first control point.
    if (!currentPoint()) moveTo(c1);
    elements_.push_back({Op::Curve, {c1, c2, p}});
    return *this;
}
Path& Path::quadTo(Point c, Point p) {
    // Raises the quadratic to an equal cubic by placing each handle two thirds of the way from an
    // end to c. With ends at 0 and 6 and c at 3, the handles land at 2 and 4.
    Point p0 = currentPoint().value_or(c);
    return curveTo(p0 + (c - p0) * (2.0 / 3), p + (c - p) * (2.0 / 3), p);
}
Path& Path::close() {
    // Closing an empty or just closed path adds nothing, so repeated calls leave a single Close.
    if (!elements_.empty() && elements_.back().op != Op::Close) elements_.push_back({Op::Close, {}});
    return *this;
}

// Clockwise here means growing angles. The end angle is moved by whole turns until it lies on the
// asked side of a0: clockwise from 0 to -90 degrees becomes 0 to 270. On a path already begun, a
// line first joins the current point to the arc's start.
Path& Path::arc(Point c, double r, double a0, double a1, bool clockwise) {
    if (clockwise) {
        while (a1 < a0) a1 += 2 * kPi;
    } else {
        while (a1 > a0) a1 -= 2 * kPi;
    }
    Point start{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    if (currentPoint())
        lineTo(start);
    else
        moveTo(start);
    double total = a1 - a0;
    // Splits the sweep into pieces of at most a quarter turn, where one cubic is accurate: 200
    // degrees takes three. The small subtraction stops a quarter turn that rounds slightly high
    // from becoming two pieces, and equal angles still give one piece.
    int n = std::max(1, (int)std::ceil(std::abs(total) / (kPi / 2) - 1e-9));
    for (int i = 0; i < n; ++i) arcSegment(*this, c, r, a0 + total * i / n, a0 + total * (i + 1) / n);
    return *this;
}

Path& Path::addRect(const Rect& r0) {
    Rect r = r0.standardized();
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    return close();
}

Path& Path::addRoundedRect(const Rect& r0, const CornerRadii& in) {
    Rect r = r0.standardized();
    if (in.isZero() || r.isEmpty()) return addRect(r);
    CornerRadii c = in;
    // Shrink all radii together when neighbours would overlap.
    double f = 1;
    // One factor for all four corners keeps their proportions. A 100 x 40 rect with radii of 30
    // fits across (60 of 100) but not down (60 of 40), so f is 2/3 and each radius becomes 20.
    auto fit = [&](double side, double x, double y) {
        if (x + y > side && x + y > 0) f = std::min(f, side / (x + y));
    };
    fit(r.size.width, c.topLeft, c.topRight);
    fit(r.size.width, c.bottomLeft, c.bottomRight);
    fit(r.size.height, c.topLeft, c.bottomLeft);
    fit(r.size.height, c.topRight, c.bottomRight);
    c.topLeft *= f;
    c.topRight *= f;
    c.bottomRight *= f;
    c.bottomLeft *= f;
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    moveTo({x0 + c.topLeft, y0});
    lineTo({x1 - c.topRight, y0});
    // The arc begins where the top side stopped and ends where the right side starts. A square
    // corner needs none, as lineTo has already reached the corner itself.
    if (c.topRight > 0) arc({x1 - c.topRight, y0 + c.topRight}, c.topRight, -kPi / 2, 0);
    lineTo({x1, y1 - c.bottomRight});
    if (c.bottomRight > 0) arc({x1 - c.bottomRight, y1 - c.bottomRight}, c.bottomRight, 0, kPi / 2);
    lineTo({x0 + c.bottomLeft, y1});
    if (c.bottomLeft > 0) arc({x0 + c.bottomLeft, y1 - c.bottomLeft}, c.bottomLeft, kPi / 2, kPi);
    lineTo({x0, y0 + c.topLeft});
    if (c.topLeft > 0) arc({x0 + c.topLeft, y0 + c.topLeft}, c.topLeft, kPi, 3 * kPi / 2);
    return close();
}

Path& Path::addEllipse(const Rect& r0) {
    Rect r = r0.standardized();
    // k is the quarter-circle handle length from arcSegment. It is scaled by rx and ry separately,
    // which a circular arc could not do, and four such quarters start from the rightmost point.
    double rx = r.size.width / 2, ry = r.size.height / 2, k = 0.5522847498;
    Point c = r.center();
    moveTo({c.x + rx, c.y});
    curveTo({c.x + rx, c.y + k * ry}, {c.x + k * rx, c.y + ry}, {c.x, c.y + ry});
    curveTo({c.x - k * rx, c.y + ry}, {c.x - rx, c.y + k * ry}, {c.x - rx, c.y});
    curveTo({c.x - rx, c.y - k * ry}, {c.x - k * rx, c.y - ry}, {c.x, c.y - ry});
    curveTo({c.x + k * rx, c.y - ry}, {c.x + rx, c.y - k * ry}, {c.x + rx, c.y});
    return close();
}

Path& Path::addPath(const Path& p) {
    elements_.insert(elements_.end(), p.elements_.begin(), p.elements_.end());
    return *this;
}

// Reads the list backwards, so it normally stops at the last element. After a Close the pen is
// back at the start of that subpath, which is the nearest Move before it.
std::optional<Point> Path::currentPoint() const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        switch (it->op) {
            case Op::Move:
            case Op::Line:
                return it->pts[0];
            case Op::Curve:
                return it->pts[2];
            case Op::Close:
                // The subpath's start.
                for (auto j = it; j != elements_.rend(); ++j)
                    if (j->op == Op::Move) return j->pts[0];
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// Takes in curve control points as well as end points, so the box holds the whole path but may be
// larger than the drawn shape. A curve from (0,0) to (4,0) with handles at (0,4) and (4,4) only
// reaches y = 3, yet the box reaches 4.
Rect Path::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Point p) {
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    for (auto& e : elements_) {
        int n = e.op == Op::Curve ? 3 : e.op == Op::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) add(e.pts[i]);
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// Moving the control points is enough, since an affine map of a cubic is the cubic of its mapped
// points.
Path Path::transformed(const AffineTransform& t) const {
    Path p = *this;
    for (auto& e : p.elements_)
        for (auto& pt : e.pts) pt = t.apply(pt);
    return p;
}

bool Path::contains(Point pt, FillRule rule) const {
    // The surface only serves to get a Cairo context: cairo_in_fill ignores surface size and
    // clipping, so one pixel will do. It also treats open subpaths as closed, as filling does.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    for (auto& e : elements_) {
        switch (e.op) {
            case Op::Move:
                cairo_move_to(cr, e.pts[0].x, e.pts[0].y);
                break;
            case Op::Line:
                cairo_line_to(cr, e.pts[0].x, e.pts[0].y);
                break;
            case Op::Curve:
                cairo_curve_to(cr, e.pts[0].x, e.pts[0].y, e.pts[1].x, e.pts[1].y, e.pts[2].x, e.pts[2].y);
                break;
            case Op::Close:
                cairo_close_path(cr);
                break;
        }
    }
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool in = cairo_in_fill(cr, pt.x, pt.y);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return in;
}

double Path::length() const {
    double len = 0;
    for (auto& pl : flatten(elements_))
        for (size_t i = 1; i < pl.pts.size(); ++i) len += pl.pts[i - 1].distanceTo(pl.pts[i]);
    return len;
}

// Returns the stretch between two fractions of the total length, running on across subpaths. The
// result is made of lines, without Close elements; only the full range 0 to 1 gives back the
// original with its curves. An empty range gives an empty path.
Path Path::trimmed(double from, double to) const {
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    Path out;
    if (to <= from) return out;
    if (from == 0 && to == 1) return *this;
    double total = length();
    double a = from * total, b = to * total, pos = 0;
    for (auto& pl : flatten(elements_)) {
        bool open = false;
        for (size_t i = 1; i < pl.pts.size(); ++i) {
            Point p0 = pl.pts[i - 1], p1 = pl.pts[i];
            double seg = p0.distanceTo(p1);
            double s0 = pos, s1 = pos + seg;
            pos = s1;
            // Skips segments outside the range, and zero-length ones, which would divide by zero
            // below.
            if (s1 < a || s0 > b || seg == 0) continue;
            // Turns distances into fractions of this segment. For two segments of 10 trimmed from
            // 0.25 to 0.75, a is 5 and b is 15: the first keeps 0.5 to 1, the second 0 to 0.5.
            double t0 = std::max(0.0, (a - s0) / seg), t1 = std::min(1.0, (b - s0) / seg);
            Point q0 = p0 + (p1 - p0) * t0, q1 = p0 + (p1 - p0) * t1;
            // One move per polyline keeps its pieces joined and leaves the gaps between subpaths
            // undrawn.
            if (!open) {
                out.moveTo(q0);
                open = true;
            }
            out.lineTo(q1);
        }
    }
    return out;
}

}  // namespace gfx
