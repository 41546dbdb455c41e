#pragma once
// Readable test failure output for the drawing value types.
#include <ostream>

#include "platform/gfx/Format.h"

namespace gfx {
inline void PrintTo(const Point& p, std::ostream* os) { *os << toString(p); }
inline void PrintTo(const Size& s, std::ostream* os) { *os << toString(s); }
inline void PrintTo(const Rect& r, std::ostream* os) { *os << toString(r); }
inline void PrintTo(const EdgeInsets& e, std::ostream* os) { *os << toString(e); }
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace gfx
