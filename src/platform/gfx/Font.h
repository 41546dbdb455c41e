#pragma once
#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

namespace gfx {

enum class FontWeight { Light = 300, Regular = 400, Medium = 500, Semibold = 600, Bold = 700 };

// A family, weight and size in points. Everything resolves to the one
// system font (Noto Sans CJK SC) unless another installed family is named.
struct Font {
    std::string family = systemFamily();
    double size = 17;
    FontWeight weight = FontWeight::Regular;
    bool italic = false;

    Font() = default;
    Font(std::string family_, double size_, FontWeight weight_ = FontWeight::Regular, bool italic_ = false)
        : family(std::move(family_)), size(size_), weight(weight_), italic(italic_) {}
    static const char* systemFamily() { return "Noto Sans CJK SC"; }
    static Font system(double size) { return Font(systemFamily(), size); }
    static Font boldSystem(double size) { return Font(systemFamily(), size, FontWeight::Bold); }
    static Font systemWithWeight(double size, FontWeight w) { return Font(systemFamily(), size, w); }

    Font withSize(double s) const {
        Font f = *this;
        f.size = s;
        return f;
    }
    Font withWeight(FontWeight w) const {
        Font f = *this;
        f.weight = w;
        return f;
    }
    bool isBold() const { return weight >= FontWeight::Semibold; }
    friend bool operator==(const Font&, const Font&) = default;

    // Metrics in points, as Pango lays a single line out: the baseline sits
    // ascender() below the line's top; descender() is negative (below it);
    // lineHeight() is the height of one laid-out line.
    double ascender() const;
    double descender() const;
    double lineHeight() const;
    // Text such as "Noto Sans CJK SC Bold 17px" for logs.
    std::string description() const;
    // A new Pango description (caller frees); size is absolute in points.
    PangoFontDescription* makePangoDescription() const;
};

}  // namespace gfx
