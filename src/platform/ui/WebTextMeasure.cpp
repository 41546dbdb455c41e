#include "platform/ui/WebTextMeasure.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include <pango/pango.h>

#include "platform/gfx/TextEngine.h"
#include "platform/ui/WebTextBreaks.h"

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

// The characters of `text` and where each starts (and, last, the text's end); false when the bytes
// are not UTF-8 or a character is not measured here (every measured one takes one or three bytes).
bool decodeMeasurable(std::string_view text, std::vector<gunichar>& chars, std::vector<int>& starts) {
    chars.clear();
    starts.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        gunichar c = p[i];
        size_t length = 1;
        if (c >= 0x80) {
            if ((c & 0xF0) != 0xE0 || i + 2 >= size || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80)
                return false;
            c = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            if (c < 0x800) return false;  // overlong
            length = 3;
        }
        if (!measurable(c)) return false;
        chars.push_back(c);
        starts.push_back(static_cast<int>(i));
        i += length;
    }
    starts.push_back(static_cast<int>(size));
    return true;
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

// The width Pango's shaper gives a part of one script run, in one font.
int shapedWidth(PangoFont* font, int script, PangoLanguage* language, std::string_view part) {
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
    return width;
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
    for (auto& [language, fonts] : fonts_) {
        for (PangoFont* font : fonts.ascii)
            if (font) g_object_unref(font);
        for (auto& [c, font] : fonts.others)
            if (font) g_object_unref(font);
    }
    fonts_.clear();
    lastLanguage_ = nullptr;
    lastFonts_ = nullptr;
}

WebTextMeasure::~WebTextMeasure() {
    releaseFonts();
    for (auto& [language, fontset] : fontsets_) g_object_unref(fontset);
    pango_font_description_free(desc_);
}

PangoFont* WebTextMeasure::fontFor(PangoLanguage* language, unsigned int c) {
    if (!lastFonts_ || language != lastLanguage_) {
        lastFonts_ = &fonts_[language];
        lastLanguage_ = language;
    }
    Fonts& fonts = *lastFonts_;
    if (c < fonts.ascii.size()) {
        if (fonts.asciiKnown[c]) return fonts.ascii[c];
    } else if (auto found = fonts.others.find(c); found != fonts.others.end()) {
        return found->second;
    }
    auto& fontset = fontsets_[language];
    if (!fontset) fontset = pango_context_load_fontset(gfx::detail::pangoContext(), desc_, language);
    PangoFont* font = fontset ? pango_fontset_get_font(fontset, c) : nullptr;
    // The itemizer takes the first font of the set that has the character.
    if (font && (!pango_font_has_char(font, c) || (!face_.empty() && describe(font) != face_))) {
        g_object_unref(font);
        font = nullptr;
    }
    if (c < fonts.ascii.size()) {
        fonts.ascii[c] = font;
        fonts.asciiKnown[c] = true;
    } else {
        fonts.others.emplace(c, font);
    }
    return font;
}

int WebTextMeasure::partWidth(PangoFont* font, int script, PangoLanguage* language, std::string_view part) {
    key_.assign(reinterpret_cast<const char*>(&language), sizeof language);
    key_ += static_cast<char>(script);
    key_ += part;
    auto found = widths_.find(key_);
    if (found != widths_.end()) return found->second;
    const int width = shapedWidth(font, script, language, part);
    widths_.emplace(key_, width);
    return width;
}

PangoLanguage* WebTextMeasure::languageFor(PangoLanguage* base, PangoScript script) {
    if (script < 0 || static_cast<size_t>(script) >= languages_.size()) return runLanguage(base, script);
    if (base != languagesBase_) {
        languages_.fill(nullptr);
        languagesBase_ = base;
    }
    PangoLanguage*& language = languages_[static_cast<size_t>(script)];
    if (!language) language = runLanguage(base, script);
    return language;
}

int WebTextMeasure::contextIndex(PangoLanguage* language, int script) {
    for (size_t k = 0; k < contexts_.size(); ++k)
        if (contexts_[k].first == language && contexts_[k].second == script) return static_cast<int>(k);
    contexts_.emplace_back(language, script);
    return static_cast<int>(contexts_.size()) - 1;
}

std::optional<double> WebTextMeasure::paragraphHeight(std::string_view text) {
    if (lineHeight_ <= 0 || text.empty() || text.size() > INT_MAX / 2) return std::nullopt;
    if (!decodeMeasurable(text, chars_, offsets_)) return std::nullopt;
    if (widths_.size() + shortWidths_.size() > kMaxWidths) {
        widths_.clear();
        shortWidths_.clear();
    }
    const std::vector<int>& at = offsets_;
    const int n = static_cast<int>(chars_.size());
    // Break opportunities and script runs: worked out here for the common classes, else Pango's.
    if (!simpleBreaks(chars_, flags_, runs_)) pangoBreaks(text, offsets_, attrs_, flags_, runs_);
    // Pango adds a hyphen's width to a line that would end inside a word (kHyphenMark marks those
    // places, breaks or not) while it searches a run that does not fit whole for its break: a
    // paragraph where that could matter (such a place at a break, or before a break in its run) is
    // left to a layout.
    size_t run = 0;
    for (int i = 0, marked = -1; i < n; ++i) {
        if (i >= runs_[run].end) {
            ++run;
            marked = -1;
        }
        const unsigned char f = flags_[static_cast<size_t>(i)];
        if ((f & kBreakBefore) && ((f & kHyphenMark) || marked >= 0)) return std::nullopt;
        if (f & kHyphenMark) marked = i;
    }

    // Widths of the stretches between break opportunities, each the sum of its parts: a part lies
    // in one script run and one kind of character (ASCII or wide), as the itemizer splits items.
    PangoLanguage* base = pango_context_get_language(gfx::detail::pangoContext());
    int lines = 1;
    long long used = 0, stretch = 0;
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
    run = 0;
    PangoLanguage* language = nullptr;
    unsigned long long context = 0;
    for (int i = 0; i < n;) {
        // One part: from i while the run, the kind and the stretch last.
        if (!language || i >= runs_[run].end) {
            while (i >= runs_[run].end) ++run;
            language = languageFor(base, runs_[run].script);
            context = static_cast<unsigned long long>(contextIndex(language, runs_[run].script)) << 42;
        }
        const int runEnd = runs_[run].end;
        const bool ascii = chars_[static_cast<size_t>(i)] < 0x80;
        PangoFont* font = fontFor(language, chars_[static_cast<size_t>(i)]);
        if (!font) return std::nullopt;
        int j = i + 1;
        while (j < n && !(flags_[static_cast<size_t>(j)] & kBreakBefore)) {
            const gunichar c = chars_[static_cast<size_t>(j)];
            if (j >= runEnd || (c < 0x80) != ascii) break;
            if (fontFor(language, c) != font) return std::nullopt;
            ++j;
        }
        const std::string_view part =
            text.substr(static_cast<size_t>(at[static_cast<size_t>(i)]),
                        static_cast<size_t>(at[static_cast<size_t>(j)] - at[static_cast<size_t>(i)]));
        if (j - i <= 2) {
            // Most parts are an ideograph, alone or with a stop: kept by their characters.
            const unsigned long long key = context |
                                           (static_cast<unsigned long long>(chars_[static_cast<size_t>(i)]) << 21) |
                                           (j - i == 2 ? chars_[static_cast<size_t>(i) + 1] : 0);
            auto found = shortWidths_.find(key);
            if (found == shortWidths_.end())
                found = shortWidths_.emplace(key, shapedWidth(font, runs_[run].script, language, part)).first;
            stretch += found->second;
        } else {
            stretch += partWidth(font, runs_[run].script, language, part);
        }
        if ((j == n || (flags_[static_cast<size_t>(j)] & kBreakBefore)) && !endStretch()) return std::nullopt;
        i = j;
    }
    return static_cast<double>(static_cast<long long>(lines) * lineHeight_) / PANGO_SCALE;
}

}  // namespace ui::detail
