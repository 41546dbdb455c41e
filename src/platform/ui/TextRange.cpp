/*
 * Clamps ranges and edits strings by UTF-16 position, working on a UTF-16 copy of the text.
 */
#include "platform/ui/TextRange.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace ui {

TextRange TextRange::clamped(size_t textLength) const {
    size_t loc = std::min(location, textLength);
    return TextRange{loc, std::min(length, textLength - loc)};
}

std::string TextRange::replace(std::string_view text, TextRange range, std::string_view replacement) {
    std::u16string u = fnd::toU16(text);
    TextRange r = range.clamped(u.size());
    auto isLow = [&](size_t i) { return i < u.size() && u[i] >= 0xDC00 && u[i] <= 0xDFFF; };
    size_t start = r.location, end = r.end();
    // An edge inside a surrogate pair moves outward: replacing unit 2 of "a😀" takes units 1 and 2,
    // the whole emoji.
    if (start > 0 && isLow(start)) --start;
    if (end > 0 && isLow(end)) ++end;
    return fnd::fromU16(u.substr(0, start)) + std::string(replacement) + fnd::fromU16(u.substr(end));
}

}  // namespace ui
