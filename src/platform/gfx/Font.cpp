/*
 * Measures fonts through Pango and turns a Font into the Pango description that selects it. The
 * three metric getters share one measurement, made with what makePangoDescription returns, so a
 * change there changes the metrics too. Results are kept per thread, which needs no lock, and stay
 * until the thread ends.
 */
#include "platform/gfx/Font.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/gfx/TextEngine.h"

namespace gfx {
namespace {
struct FontMetrics {
    double ascender, descender, lineHeight;
};

const FontMetrics& metricsFor(const Font& f) {
    using Key = std::tuple<std::string, double, int, bool>;
    thread_local std::map<Key, FontMetrics> cache;
    Key key{f.family, f.size, (int)f.weight, f.italic};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // One laid-out line gives exactly what drawing uses.
    PangoLayout* layout = pango_layout_new(detail::pangoContext());
    PangoFontDescription* desc = f.makePangoDescription();
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // Latin and Chinese glyphs together, so the line's height covers both when they come from
    // different fonts.
    pango_layout_set_text(layout, "Ag\xE4\xB8\xAD", -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double baseline = pango_layout_get_baseline(layout) / (double)PANGO_SCALE;
    double height = logical.height / (double)PANGO_SCALE;
    g_object_unref(layout);
    // A baseline of 20 and a height of 25 give ascender 20, descender -5 and line height 25. Map
    // nodes stay put as others are added, so the returned reference stays valid.
    return cache.emplace(key, FontMetrics{baseline, baseline - height, height}).first->second;
}
}  // namespace

double Font::ascender() const { return metricsFor(*this).ascender; }
double Font::descender() const { return metricsFor(*this).descender; }
double Font::lineHeight() const { return metricsFor(*this).lineHeight; }

std::string Font::description() const {
    const char* w = "";
    switch (weight) {
        case FontWeight::Light:
            w = " Light";
            break;
        case FontWeight::Regular:
            break;
        case FontWeight::Medium:
            w = " Medium";
            break;
        case FontWeight::Semibold:
            w = " Semibold";
            break;
        case FontWeight::Bold:
            w = " Bold";
            break;
    }
    char size[32];
    std::snprintf(size, sizeof size, "%g", this->size);
    return family + w + (italic ? " Italic" : "") + " " + size + "px";
}

PangoFontDescription* Font::makePangoDescription() const {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.empty() ? systemFamily() : family.c_str());
    pango_font_description_set_weight(d, (PangoWeight)(int)weight);
    pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Pango counts 1024 units to the point: 17 becomes 17408, while 0 or a negative size is raised
    // to 1 first.
    pango_font_description_set_absolute_size(d, std::max(1.0, size) * PANGO_SCALE);
    return d;
}

}  // namespace gfx
