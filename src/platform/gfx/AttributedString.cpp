/*
 * Keeps styling as a list of runs beside the text: appending and layering only add runs, and a
 * later run takes precedence in the link lookup.
 */
#include "platform/gfx/AttributedString.h"

#include "platform/gfx/TextEngine.h"

namespace gfx {

AttributedString& AttributedString::append(const std::string& more, const TextAttributes& attrs) {
    // Taken before the text grows, so the run starts at the old end: "c" added to "ab" gets
    // location 2, length 1.
    size_t start = length();
    text += more;
    size_t n = detail::utf16Length(more);
    if (n > 0 && !(attrs == TextAttributes{})) runs.push_back({start, n, attrs});
    return *this;
}

AttributedString& AttributedString::addAttributes(size_t location, size_t len, const TextAttributes& attrs) {
    if (len > 0) runs.push_back({location, len, attrs});
    return *this;
}

size_t AttributedString::length() const { return detail::utf16Length(text); }

std::optional<std::string> AttributedString::linkAt(size_t index) const {
    std::optional<std::string> found;
    for (auto& r : runs)
        if (r.attributes.link && index >= r.location && index < r.location + r.length) found = r.attributes.link;
    return found;
}

}  // namespace gfx
