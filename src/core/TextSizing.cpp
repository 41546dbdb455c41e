/*
 * Measures a text as a label would draw it: the layout gets the font, the limits and tail
 * truncation, and its size is rounded up and then capped by the constraint.
 */
#include "core/TextSizing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gfx/TextLayout.h"

gfx::Size getSizeWithFontConstrainedToSize(std::string_view text, const gfx::Font& font, gfx::Size constraint) {
    if (text.empty()) return {};
    gfx::TextLayout layout(std::string(text), font);
    layout.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    if (constraint.width > 0) layout.setMaxWidth(constraint.width);
    if (constraint.height > 0) layout.setMaxHeight(constraint.height);
    gfx::Size size = layout.exactSize();
    double w = std::ceil(size.width), h = std::ceil(size.height);
    // A side of 0 is not passed to the layout, yet this cap turns it into 0; a negative side stays
    // unlimited in both places.
    if (constraint.width >= 0) w = std::min(w, constraint.width);
    if (constraint.height >= 0) h = std::min(h, constraint.height);
    return {w, h};
}

double getHeightWithFontConstrainedToSize(std::string_view text, const gfx::Font& font, gfx::Size constraint) {
    return getSizeWithFontConstrainedToSize(text, font, constraint).height;
}

double getWidthWithFontConstrainedToSize(std::string_view text, const gfx::Font& font, gfx::Size constraint) {
    return getSizeWithFontConstrainedToSize(text, font, constraint).width;
}
