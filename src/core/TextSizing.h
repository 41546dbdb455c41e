#pragma once
#include <string_view>

#include "platform/gfx/Font.h"
#include "platform/gfx/Rect.h"

// Label sizing: the text laid out as it is drawn (several lines, the last
// visible one truncated), each side rounded up and kept within the constraint.
gfx::Size getSizeWithFontConstrainedToSize(std::string_view text, const gfx::Font& font, gfx::Size constraint);
double getHeightWithFontConstrainedToSize(std::string_view text, const gfx::Font& font, gfx::Size constraint);
double getWidthWithFontConstrainedToSize(std::string_view text, const gfx::Font& font, gfx::Size constraint);
