#pragma once
// Short texts of the value types for logs, tree dumps and test output.
#include <string>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace gfx {

std::string toString(const Point& p);       // "(10, 20.5)"
std::string toString(const Size& s);        // "100x44"
std::string toString(const Rect& r);        // "{0, 0, 320, 568}"
std::string toString(const EdgeInsets& e);  // "{top, left, bottom, right}"
std::string toString(const Color& c);       // "#RRGGBB" or "#RRGGBBAA"
std::string toString(const AffineTransform& t);

}  // namespace gfx
