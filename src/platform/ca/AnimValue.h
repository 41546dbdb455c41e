#pragma once
#include <optional>
#include <variant>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Transform3D.h"

namespace ca {

// A value an animation moves between.
using AnimValue = std::variant<double, gfx::Point, gfx::Size, gfx::Rect, gfx::Color, gfx::Transform3D>;

// from + (to - from) * t per component; transforms interpolate their
// translation, scale and z rotation (and matrices elementwise otherwise).
AnimValue interpolate(const AnimValue& from, const AnimValue& to, double t);
// a + b per component (transforms concatenate).
AnimValue add(const AnimValue& a, const AnimValue& b);

}  // namespace ca
