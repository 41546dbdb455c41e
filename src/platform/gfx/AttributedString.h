#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

namespace gfx {

// Attributes a run sets; unset ones fall back to the string's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<Color> backgroundColor;
    bool underline = false;
    bool strikethrough = false;
    std::optional<std::string> link;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// UTF-8 text, default font and colour, and runs over UTF-16 code-unit
// ranges (the app counts text in UTF-16 units).
struct AttributedString {
    struct Run {
        size_t location = 0;
        size_t length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    std::string text;
    Font font = Font::system(17);
    Color color = Color::black();
    std::vector<Run> runs;

    AttributedString() = default;
    AttributedString(std::string text_, Font font_ = Font::system(17), Color color_ = Color::black())
        : text(std::move(text_)), font(std::move(font_)), color(color_) {}

    // Appends text carrying attrs.
    AttributedString& append(const std::string& more, const TextAttributes& attrs = {});
    // Layers attrs over [location, location+length) in UTF-16 units.
    AttributedString& addAttributes(size_t location, size_t length, const TextAttributes& attrs);
    size_t length() const;  // UTF-16 units
    // The link URL covering the UTF-16 index, if any (the last run wins).
    std::optional<std::string> linkAt(size_t index) const;
    friend bool operator==(const AttributedString&, const AttributedString&) = default;
};

}  // namespace gfx
