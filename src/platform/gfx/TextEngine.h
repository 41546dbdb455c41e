#pragma once
// Shared Pango state of this thread (internal to gfx).
#include <pango/pangocairo.h>

#include <string>
#include <string_view>

namespace gfx::detail {

// A measuring context: no hinting and unrounded glyph positions, so sizes do
// not depend on the scale the text is later drawn at.
PangoContext* pangoContext();
// Byte offset in UTF-8 text of a UTF-16 index (clamped to the end).
size_t utf16ToByte(std::string_view text, size_t index16);
size_t byteToUtf16(std::string_view text, size_t byteIndex);
size_t utf16Length(std::string_view text);

}  // namespace gfx::detail
