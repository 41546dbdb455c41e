#include "platform/ui/WebTextMeasure.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include <pango/pango.h>

#include "platform/gfx/TextEngine.h"

namespace ui::detail {

namespace {

// Kept widths (a long page of varied text keeps a few thousand).
constexpr size_t kMaxWidths = 65536;

// The characters measured here: CJK ideographs and punctuation, fullwidth forms, printable ASCII.
// Blanks, controls and everything else take a real layout.
bool measurable(gunichar c) {
    return (c > 0x20 && c < 0x7F) || (c >= 0x3001 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60);
}

// The top of a layout's last line, in Pango units.
int lastLineTopUnits(PangoContext* ctx, const PangoFontDescription* desc, const char* text, int width) {
    PangoLayout* l = pango_layout_new(ctx);
    pango_layout_set_font_description(l, desc);
    pango_layout_set_text(l, text, -1);
    pango_layout_set_width(l, width);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    PangoLayoutIter* it = pango_layout_get_iter(l);
    while (pango_layout_iter_next_line(it)) {
    }
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    pango_layout_iter_free(it);
    g_object_unref(l);
    return logical.y;
}

std::string describe(PangoFont* font) {
    PangoFontDescription* d = pango_font_describe(font);
    char* s = pango_font_description_to_string(d);
    std::string out = s;
    g_free(s);
    pango_font_description_free(d);
    return out;
}

// The language Pango's itemizer shapes a script run with.
PangoLanguage* runLanguage(PangoLanguage* base, PangoScript script) {
    if (pango_language_includes_script(base, script)) return base;
    PangoLanguage* sample = pango_script_get_sample_language(script);
    return sample ? sample : pango_language_from_string("xx");
}
}  // namespace

WebTextMeasure::WebTextMeasure(const gfx::Font& font, double maxWidth) : font_(font) {
    PangoContext* ctx = gfx::detail::pangoContext();
    maxWidth_ = static_cast<int>(std::clamp(std::floor(maxWidth * PANGO_SCALE), 1.0, static_cast<double>(INT_MAX)));
    PangoFontDescription* own = font.makePangoDescription();
    PangoFontDescription* desc = pango_font_description_copy(pango_context_get_font_description(ctx));
    pango_font_description_merge(desc, own, TRUE);
    desc_ = desc;
    // One line height for lines of ideographs, of Latin letters and of both: else nothing is measured.
    const int han = lastLineTopUnits(ctx, own, "字\n", maxWidth_);
    if (han > 0 && lastLineTopUnits(ctx, own, "A\n", maxWidth_) == han &&
        lastLineTopUnits(ctx, own, "字A1，\n", maxWidth_) == han &&
        lastLineTopUnits(ctx, own, "字\n字\n", maxWidth_) == 2 * han)
        lineHeight_ = han;
    pango_font_description_free(own);
    if (PangoFont* primary = fontFor(pango_context_get_language(ctx), 0x5B57))
        face_ = describe(primary);
    else
        lineHeight_ = -1;
    releaseFonts();
}

void WebTextMeasure::releaseFonts() {
    for (auto& [language, fonts] : fonts_)
        for (auto& [c, font] : fonts)
            if (font) g_object_unref(font);
    fonts_.clear();
}

WebTextMeasure::~WebTextMeasure() {
    releaseFonts();
    for (auto& [language, fontset] : fontsets_) g_object_unref(fontset);
    pango_font_description_free(desc_);
}

PangoFont* WebTextMeasure::fontFor(PangoLanguage* language, unsigned int c) {
    auto& fonts = fonts_[language];
    auto found = fonts.find(c);
    if (found != fonts.end()) return found->second;
    auto& fontset = fontsets_[language];
    if (!fontset) fontset = pango_context_load_fontset(gfx::detail::pangoContext(), desc_, language);
    PangoFont* font = fontset ? pango_fontset_get_font(fontset, c) : nullptr;
    // The itemizer takes the first font of the set that has the character.
    if (font && (!pango_font_has_char(font, c) || (!face_.empty() && describe(font) != face_))) {
        g_object_unref(font);
        font = nullptr;
    }
    fonts.emplace(c, font);
    return font;
}

int WebTextMeasure::partWidth(PangoFont* font, int script, PangoLanguage* language, std::string_view part) {
    key_.assign(reinterpret_cast<const char*>(&language), sizeof language);
    key_ += static_cast<char>(script);
    key_ += part;
    auto found = widths_.find(key_);
    if (found != widths_.end()) return found->second;
    PangoAnalysis analysis{};
    analysis.font = font;
    analysis.level = 0;
    analysis.gravity = PANGO_GRAVITY_SOUTH;
    analysis.script = static_cast<guint8>(script);
    analysis.language = language;
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_shape_with_flags(part.data(), static_cast<int>(part.size()), part.data(), static_cast<int>(part.size()),
                           &analysis, glyphs, PANGO_SHAPE_NONE);
    const int width = pango_glyph_string_get_width(glyphs);
    pango_glyph_string_free(glyphs);
    widths_.emplace(key_, width);
    return width;
}

std::optional<double> WebTextMeasure::paragraphHeight(std::string_view text) {
    if (lineHeight_ <= 0 || text.empty() || text.size() > INT_MAX / 2) return std::nullopt;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::nullopt;
    if (widths_.size() > kMaxWidths) widths_.clear();
    // The characters and where each starts.
    std::vector<int>& at = offsets_;
    at.clear();
    for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
        if (!measurable(g_utf8_get_char(p))) return std::nullopt;
        at.push_back(static_cast<int>(p - text.data()));
    }
    const int n = static_cast<int>(at.size());
    at.push_back(static_cast<int>(text.size()));
    attrs_.resize(static_cast<size_t>(n) + 1);
    pango_default_break(text.data(), static_cast<int>(text.size()), nullptr, attrs_.data(), n + 1);
    // Pango adds a hyphen's width to a line that would end inside a word (break_inserts_hyphen marks
    // those places, breaks or not) while it searches a run that does not fit whole for its break: a
    // paragraph where that could matter (such a place at a break, or before a break in its run) is
    // left to a layout.
    PangoLanguage* base = pango_context_get_language(gfx::detail::pangoContext());
    PangoScriptIter* runs = pango_script_iter_new(text.data(), static_cast<int>(text.size()));
    const char* runStart = nullptr;
    const char* runEnd = nullptr;
    PangoScript script = PANGO_SCRIPT_COMMON;
    pango_script_iter_get_range(runs, &runStart, &runEnd, &script);
    bool hyphens = false;
    for (int i = 0, marked = -1; i < n && !hyphens; ++i) {
        const char* c = text.data() + at[static_cast<size_t>(i)];
        while (c >= runEnd && pango_script_iter_next(runs)) {
            pango_script_iter_get_range(runs, &runStart, &runEnd, &script);
            marked = -1;
        }
        const PangoLogAttr& a = attrs_[static_cast<size_t>(i)];
        const bool mark = a.break_inserts_hyphen || a.break_removes_preceding;
        if (a.is_line_break && (mark || marked >= 0)) hyphens = true;
        if (mark) marked = i;
    }
    pango_script_iter_free(runs);
    if (hyphens) return std::nullopt;

    // Widths of the stretches between break opportunities, each the sum of its parts: a part lies
    // in one script run and one kind of character (ASCII or wide), as the itemizer splits items.
    runs = pango_script_iter_new(text.data(), static_cast<int>(text.size()));
    pango_script_iter_get_range(runs, &runStart, &runEnd, &script);
    int lines = 1;
    long long used = 0, stretch = 0;
    bool ok = true;
    auto endStretch = [&] {
        if (stretch > maxWidth_) return false;  // Pango breaks inside it
        if (used + stretch <= maxWidth_) {
            used += stretch;
        } else {
            ++lines;
            used = stretch;
        }
        stretch = 0;
        return true;
    };
    for (int i = 0; i < n && ok;) {
        // One part: from i while the run, the kind and the stretch last.
        const char* start = text.data() + at[static_cast<size_t>(i)];
        while (start >= runEnd) {
            pango_script_iter_next(runs);
            pango_script_iter_get_range(runs, &runStart, &runEnd, &script);
        }
        PangoLanguage* language = runLanguage(base, script);
        const bool ascii = static_cast<unsigned char>(*start) < 0x80;
        PangoFont* font = fontFor(language, g_utf8_get_char(start));
        if (!font) {
            ok = false;
            break;
        }
        int j = i + 1;
        while (j < n && !attrs_[static_cast<size_t>(j)].is_line_break) {
            const char* c = text.data() + at[static_cast<size_t>(j)];
            if (c >= runEnd || (static_cast<unsigned char>(*c) < 0x80) != ascii) break;
            if (fontFor(language, g_utf8_get_char(c)) != font) {
                ok = false;
                break;
            }
            ++j;
        }
        if (!ok) break;
        stretch += partWidth(font, script, language,
                             text.substr(static_cast<size_t>(at[static_cast<size_t>(i)]),
                                         static_cast<size_t>(at[static_cast<size_t>(j)] - at[static_cast<size_t>(i)])));
        if (j == n || attrs_[static_cast<size_t>(j)].is_line_break) ok = endStretch();
        i = j;
    }
    pango_script_iter_free(runs);
    if (!ok) return std::nullopt;
    return static_cast<double>(static_cast<long long>(lines) * lineHeight_) / PANGO_SCALE;
}

}  // namespace ui::detail
