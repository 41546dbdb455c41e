/*
 * Turns the drawing value types into one-line text through one snprintf helper, except that a
 * colour uses its own hex form.
 */
#include "platform/gfx/Format.h"

#include <cstdio>

namespace gfx {
namespace {
// Formats numbers in their shortest form (no trailing zeros).
template <class... A>
std::string formatNumbers(const char* pattern, A... values) {
    char buf[160];
    // Negative zero equals 0 and so is replaced, which prints "0" rather than "-0". Six
    // significant digits are kept, so 1234567 prints as 1.23457e+06.
    std::snprintf(buf, sizeof buf, pattern, (values == 0 ? 0.0 : values)...);
    return buf;
}
}  // namespace

std::string toString(const Point& p) { return formatNumbers("(%.6g, %.6g)", p.x, p.y); }
std::string toString(const Size& s) { return formatNumbers("%.6gx%.6g", s.width, s.height); }
std::string toString(const Rect& r) {
    return formatNumbers("{%.6g, %.6g, %.6g, %.6g}", r.x(), r.y(), r.width(), r.height());
}
std::string toString(const EdgeInsets& e) {
    return formatNumbers("{%.6g, %.6g, %.6g, %.6g}", e.top, e.left, e.bottom, e.right);
}
std::string toString(const Color& c) { return c.toHex(); }
std::string toString(const AffineTransform& t) {
    return formatNumbers("[%.6g %.6g %.6g %.6g %.6g %.6g]", t.a, t.b, t.c, t.d, t.tx, t.ty);
}

}  // namespace gfx
