#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// A range of UTF-16 code units, as text inputs count.
struct TextRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;

    // text with the units in range replaced; the range is clamped to the text
    // and never splits a surrogate pair.
    static std::string replace(std::string_view text, TextRange range, std::string_view replacement);
    // The range clamped to a text of the given UTF-16 length.
    TextRange clamped(size_t textLength) const;
};

}  // namespace ui
