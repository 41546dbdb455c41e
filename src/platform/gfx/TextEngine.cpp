/*
 * Keeps one Pango context per thread for measuring text and converts between UTF-8 byte offsets
 * and UTF-16 indices. The conversions walk the text from its start, so their cost grows with the
 * offset.
 */
#include "platform/gfx/TextEngine.h"

#include "platform/gfx/FontConfiguration.h"

namespace gfx::detail {
namespace {
struct ContextHolder {
    PangoContext* ctx = nullptr;
    ContextHolder() {
        PangoFontMap* map = newFontMap();
        ctx = pango_font_map_create_context(map);
        // The context holds its own reference to the font map.
        g_object_unref(map);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(ctx, opts);
        cairo_font_options_destroy(opts);
        pango_context_set_round_glyph_positions(ctx, FALSE);
        // The language steers which font serves Han characters that several languages share.
        pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
    }
    ~ContextHolder() { g_object_unref(ctx); }
};

// Length in bytes of the UTF-8 sequence starting with b.
size_t seqLen(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 6) return 2;
    if ((b >> 4) == 14) return 3;
    if ((b >> 3) == 30) return 4;
    // Stray continuation bytes count as one, so the walks below still advance.
    return 1;
}
}  // namespace

PangoContext* pangoContext() {
    thread_local ContextHolder holder;
    return holder.ctx;
}

// An index inside a surrogate pair moves past the character: in "a😀b", index 2 gives byte 5.
size_t utf16ToByte(std::string_view text, size_t index16) {
    size_t i = 0, u = 0;
    while (i < text.size() && u < index16) {
        size_t n = seqLen((unsigned char)text[i]);
        u += n == 4 ? 2 : 1;
        i += n;
    }
    return std::min(i, text.size());
}

size_t byteToUtf16(std::string_view text, size_t byteIndex) {
    size_t i = 0, u = 0;
    while (i < text.size() && i < byteIndex) {
        size_t n = seqLen((unsigned char)text[i]);
        u += n == 4 ? 2 : 1;
        i += n;
    }
    return u;
}

size_t utf16Length(std::string_view text) { return byteToUtf16(text, text.size()); }

}  // namespace gfx::detail
