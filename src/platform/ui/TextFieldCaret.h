#pragma once
#include <cstddef>

#include "platform/gfx/Geometry.h"

namespace ui {

class TextField;

// Where a field draws its text. While it is typed into, a text wider than the field is moved left
// by textScroll points so that the caret stays in view (at the end, the last character sits at the
// right edge); otherwise, and when the text fits, it is not moved.
double textScroll(const TextField& field);
// The caret as drawn, in the field's bounds space (empty when the field is not being edited).
gfx::Rect caretRect(const TextField& field);
// The box of the character at a UTF-16 index as drawn, in the field's bounds space.
gfx::Rect characterRect(const TextField& field, size_t index);

}  // namespace ui
