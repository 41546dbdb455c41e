/*
 * Turns a PictureJob (kind, size, colour, texts, shape name) into encoded picture bytes, with
 * cairo drawing, pango setting text and libjpeg writing JPEG. drawPicture, keptPicture and
 * drawClip all end in render, which makes a canvas, lets drawJob pick a layout by kind, and
 * encodes the result. The layouts share placeShape, which scales a unit-square silhouette, and
 * drawText, which goes through one shared pango context. Because of that context drawingLock must
 * be held before render is called; keptPicture adds a cache under a lock of its own. isWholeJpeg
 * and isWholePng work the other way and decode given bytes within size limits.
 */
#include "sandbox/lib/mall/PictureDrawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace sandbox {

namespace {

// Channels run from 0 to 1, the range cairo takes, so colours can be mixed without rounding to
// bytes.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Reads 0xRRGGBB and ignores the top byte: 0x888888 gives 136 / 255, about 0.53, in each channel.
Rgb rgbOf(std::uint32_t c) { return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}; }

// t is the share of b: 0 gives a, 1 gives b. mix(own, kWhite, 0.86) is therefore 86% white, and a
// channel of 0 in own comes out as 0.86.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kInk{0.2, 0.2, 0.22};

// Perceived brightness. The weights add up to 1, so white gives 1, black 0 and pure red 0.299;
// drawProduct compares the result with fixed thresholds to pick contrasting colours.
double lightness(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

void setColor(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Only adds the outline to the current path; the caller fills or strokes it, and may add several
// outlines before doing so.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap. A 10 by 4 box asked
    // for radius 5 gets 2, which is a pill.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would first draw a line from the path's current point to
    // the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The font map and context of the drawing thread of the moment; the lock below serialises them.
std::mutex& drawingLock() {
    static std::mutex lock;
    return lock;
}

// Made with the first picture and released when the process ends: the fontconfig patterns the map
// keeps would otherwise be left at exit, where a leak check has to look each of them up.
class TextContext {
public:
    ~TextContext() {
        // A picture another thread is still drawing at exit uses this context, so its release
        // waits for the lock.
        std::lock_guard lock(drawingLock());
        if (ctx_) g_object_unref(ctx_);
        ctx_ = nullptr;
    }
    // Makes the context on the first call and does no locking itself. The pointer stays owned by
    // this object, so callers must not unref it.
    PangoContext* get() {
        if (!ctx_) ctx_ = make();
        return ctx_;
    }

private:
    static PangoContext* make() {
        // A map of its own, since pango's default one is kept per thread while this context serves
        // whichever thread holds the lock.
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* c = pango_font_map_create_context(map);
        // The context holds its own reference to the map, so dropping this one leaves the context
        // as the map's owner.
        g_object_unref(map);
        cairo_font_options_t* opts = cairo_font_options_create();
        // Metric hinting rounds glyph advances to whole pixels. With it and outline hinting off,
        // text keeps the same proportions at small and large picture sizes.
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, opts);
        // Pango copied the options into the context, so this object is ours to free.
        cairo_font_options_destroy(opts);
        // Chinese and Japanese share code points whose glyphs differ; the language makes pango
        // choose the simplified Chinese forms.
        pango_context_set_language(c, pango_language_from_string("zh-cn"));
        return c;
    }
    PangoContext* ctx_ = nullptr;
};

// Called with the drawing lock held; the lock is made first, so it outlives the context.
PangoContext* textContext() {
    static TextContext holder;
    return holder.get();
}

enum class Align { Left, Center, Right };

// Callers fill this by position, as in {u * 0.085, true, ink}, so changing the order of the fields
// changes what those calls mean. The size is in canvas pixels, not points.
struct TextStyle {
    double size = 20;
    bool bold = false;
    Rgb color = kInk;
    Align align = Align::Center;
    int maxLines = 1;
};

// Lays `text` into a box `width` wide with its top at y (or centred on y when `centre`);
// returns the height it took.
double drawText(cairo_t* cr, std::string_view text, double x, double y, double width, const TextStyle& style,
                bool centre = false) {
    // A negative width would tell pango not to wrap at all, so it is stopped here. The returned 0
    // lets a caller that stacks texts, such as drawBanner, leave no gap for an empty one.
    if (text.empty() || width <= 0) return 0;
    PangoLayout* layout = pango_layout_new(textContext());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, "Noto Sans CJK SC");
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Pango counts in units of 1/1024 pixel, so size 20 becomes 20480. Sizes below one pixel,
    // which tiny pictures can ask for, are raised to 1.
    pango_font_description_set_absolute_size(desc, std::max(1.0, style.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // The length is passed because a string_view need not end in a null byte.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // Breaks between words, and inside a word only when the word alone is wider than the box.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // A negative height means a number of lines, a positive one would be a height in pango units:
    // maxLines 2 becomes -2. It only takes effect together with a width and the ellipsis mode on
    // the next line, which cuts the last line that fits.
    pango_layout_set_height(layout, -std::max(1, style.maxLines));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, style.align == Align::Center  ? PANGO_ALIGN_CENTER
                                       : style.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    setColor(cr, style.color);
    // cairo_move_to sets the layout's upper left corner, so a centred text starts half its height
    // above y: y 100 with a height of 30 starts at 85.
    cairo_move_to(cr, x, centre ? y - h / 2.0 : y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return h;
}

// A silhouette in the unit square (0..1 both ways): `fill` for the body, `detail` for the parts
// drawn over it (a screen, a label, seams).
void drawShape(cairo_t* cr, std::string_view name, Rgb fill, Rgb detail) {
    // Filling consumes the path. Outlines added since the last fill or stroke are painted together
    // in one colour, and the next part starts from an empty path.
    auto F = [&] {
        setColor(cr, fill);
        cairo_fill(cr);
    };
    auto D = [&] {
        setColor(cr, detail);
        cairo_fill(cr);
    };
    auto rect = [&](double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); };
    auto rr = [&](double x, double y, double w, double h, double r) { roundedRect(cr, x, y, w, h, r); };
    auto circle = [&](double x, double y, double r) {
        // Keeps circles added one after another from being joined by a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    };
    // The points are transformed as they are added and the path survives cairo_restore. Restoring
    // here, before any stroke, keeps a stretched ellipse from stretching the pen as well.
    auto ellipse = [&](double x, double y, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts) {
        bool first = true;
        for (auto [x, y] : pts) {
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_close_path(cr);
    };
    // The width is in unit-square terms and grows with the scale placeShape set: 0.05 on a shape
    // 200 pixels wide is a 10 pixel line.
    auto stroke = [&](Rgb c, double width) {
        setColor(cr, c);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    // neck is the y where the neck ends; the shoulders slope out over the next 0.1. With 0.26 the
    // full width starts at 0.36, with 0.3 at 0.4, both above the label, which starts at 0.55.
    auto bottle = [&](double neck) {
        rr(0.42, 0.04, 0.16, 0.1, 0.02);
        F();
        poly({{0.44, 0.14},
              {0.56, 0.14},
              {0.56, neck},
              {0.7, neck + 0.1},
              {0.7, 0.94},
              {0.3, 0.94},
              {0.3, neck + 0.1},
              {0.44, neck}});
        F();
        rect(0.33, 0.55, 0.34, 0.22);
        D();
    };
    // The outline is mirrored about x = 0.5. The flag moves only the cuff and underarm points:
    // short sleeves end at y 0.42, long ones at 0.72 beside the body.
    auto shirt = [&](bool longSleeves) {
        poly({{0.36, 0.1},
              {0.44, 0.14},
              {0.5, 0.16},
              {0.56, 0.14},
              {0.64, 0.1},
              {0.9, 0.26},
              {longSleeves ? 0.94 : 0.82, longSleeves ? 0.72 : 0.42},
              {0.74, longSleeves ? 0.74 : 0.38},
              {0.74, 0.92},
              {0.26, 0.92},
              {0.26, longSleeves ? 0.74 : 0.38},
              {longSleeves ? 0.06 : 0.18, longSleeves ? 0.72 : 0.42},
              {0.1, 0.26}});
        F();
        ellipse(0.5, 0.12, 0.07, 0.04);
        D();
    };

    // In each branch the parts are painted back to front, so the order of F and D calls decides
    // what stays visible. Here the small circle returns to the body colour on top of the phone's
    // body.
    if (name == "phone") {
        rr(0.28, 0.04, 0.44, 0.92, 0.07);
        F();
        rr(0.31, 0.1, 0.38, 0.78, 0.03);
        D();
        circle(0.5, 0.07, 0.012);
        F();
    } else if (name == "case") {
        rr(0.28, 0.04, 0.44, 0.92, 0.08);
        F();
        rr(0.33, 0.09, 0.14, 0.2, 0.04);
        D();
        // The centres land at y 0.45, 0.6 and 0.75. With a radius of 0.06 the discs stay 0.03
        // apart.
        for (double y : {0.4, 0.55, 0.7}) {
            circle(0.5, y + 0.05, 0.06);
            D();
        }
    } else if (name == "cable") {
        rr(0.3, 0.08, 0.4, 0.34, 0.05);
        F();
        // The prongs reach down to 0.1 while the block starts at 0.08; the overlap avoids a seam
        // between them.
        rect(0.38, 0.0, 0.06, 0.1);
        rect(0.56, 0.0, 0.06, 0.1);
        F();
        cairo_move_to(cr, 0.5, 0.42);
        cairo_curve_to(cr, 0.5, 0.7, 0.2, 0.6, 0.25, 0.9);
        stroke(fill, 0.05);
    } else if (name == "headphones") {
        // With y pointing down, cairo's angles grow clockwise, so π to 2π is the upper half of the
        // circle: the headband.
        cairo_arc(cr, 0.5, 0.52, 0.34, M_PI, 2 * M_PI);
        stroke(fill, 0.07);
        rr(0.1, 0.48, 0.16, 0.34, 0.06);
        rr(0.74, 0.48, 0.16, 0.34, 0.06);
        F();
        rr(0.2, 0.54, 0.06, 0.22, 0.02);
        rr(0.74, 0.54, 0.06, 0.22, 0.02);
        D();
    } else if (name == "speaker") {
        rr(0.24, 0.06, 0.52, 0.88, 0.1);
        F();
        circle(0.5, 0.3, 0.12);
        circle(0.5, 0.66, 0.18);
        D();
        circle(0.5, 0.66, 0.07);
        F();
    } else if (name == "watch") {
        rr(0.38, 0.0, 0.24, 1.0, 0.06);
        F();
        circle(0.5, 0.5, 0.24);
        F();
        circle(0.5, 0.5, 0.19);
        D();
        // The hands are two sub-paths of one stroke, each starting again from the centre of the
        // dial.
        cairo_move_to(cr, 0.5, 0.5);
        cairo_line_to(cr, 0.5, 0.37);
        cairo_move_to(cr, 0.5, 0.5);
        cairo_line_to(cr, 0.6, 0.55);
        stroke(fill, 0.025);
    } else if (name == "laptop") {
        rr(0.16, 0.16, 0.68, 0.48, 0.03);
        F();
        rect(0.2, 0.2, 0.6, 0.4);
        D();
        poly({{0.06, 0.7}, {0.94, 0.7}, {0.86, 0.64}, {0.14, 0.64}});
        rr(0.04, 0.7, 0.92, 0.06, 0.02);
        F();
    } else if (name == "mouse") {
        ellipse(0.5, 0.55, 0.24, 0.36);
        F();
        cairo_move_to(cr, 0.5, 0.2);
        cairo_line_to(cr, 0.5, 0.45);
        cairo_move_to(cr, 0.27, 0.45);
        cairo_line_to(cr, 0.73, 0.45);
        stroke(detail, 0.025);
    } else if (name == "drive") {
        rr(0.22, 0.1, 0.56, 0.8, 0.06);
        F();
        rr(0.3, 0.2, 0.4, 0.3, 0.03);
        D();
        circle(0.5, 0.72, 0.04);
        D();
    } else if (name == "ricecooker" || name == "pot") {
        ellipse(0.5, 0.36, 0.38, 0.14);
        F();
        rr(0.12, 0.36, 0.76, 0.5, 0.12);
        F();
        rr(0.42, 0.16, 0.16, 0.08, 0.03);
        D();
        rr(0.3, 0.56, 0.4, 0.12, 0.04);
        D();
    } else if (name == "blender") {
        poly({{0.3, 0.08}, {0.7, 0.08}, {0.64, 0.6}, {0.36, 0.6}});
        F();
        poly({{0.34, 0.14}, {0.66, 0.14}, {0.62, 0.5}, {0.38, 0.5}});
        D();
        rr(0.28, 0.6, 0.44, 0.32, 0.05);
        F();
    } else if (name == "vacuum") {
        cairo_move_to(cr, 0.66, 0.08);
        cairo_line_to(cr, 0.42, 0.82);
        stroke(fill, 0.06);
        rr(0.54, 0.1, 0.2, 0.3, 0.06);
        F();
        rr(0.22, 0.8, 0.4, 0.1, 0.04);
        F();
    } else if (name == "humidifier") {
        rr(0.28, 0.36, 0.44, 0.56, 0.16);
        F();
        rr(0.4, 0.28, 0.2, 0.1, 0.03);
        F();
        // The wisps are collected in one path and stroked once after the loop.
        for (double x : {0.42, 0.5, 0.58}) {
            cairo_move_to(cr, x, 0.24);
            cairo_curve_to(cr, x - 0.04, 0.18, x + 0.04, 0.12, x, 0.05);
        }
        stroke(fill, 0.02);
    } else if (name == "fan") {
        for (int i = 0; i < 3; ++i) {
            // Each blade is the same ellipse above the hub, turned by 0, 120 and 240 degrees. The
            // restore undoes the turn, so that the next blade's angle is counted from upright and
            // the guard ring is drawn in plain coordinates.
            cairo_save(cr);
            cairo_translate(cr, 0.5, 0.36);
            cairo_rotate(cr, i * 2 * M_PI / 3);
            ellipse(0, -0.15, 0.08, 0.15);
            cairo_restore(cr);
            F();
        }
        circle(0.5, 0.36, 0.3);
        stroke(fill, 0.025);
        rect(0.47, 0.62, 0.06, 0.26);
        rr(0.3, 0.86, 0.4, 0.08, 0.03);
        F();
    } else if (name == "toothbrush" || name == "shaver") {
        rr(0.4, 0.28, 0.2, 0.68, 0.08);
        F();
        rr(0.44, 0.04, 0.12, 0.26, 0.04);
        F();
        circle(0.5, 0.5, 0.04);
        D();
    } else if (name == "hairdryer") {
        rr(0.14, 0.14, 0.6, 0.3, 0.15);
        F();
        poly({{0.44, 0.4}, {0.58, 0.4}, {0.54, 0.92}, {0.42, 0.92}});
        F();
        circle(0.7, 0.29, 0.1);
        D();
    } else if (name == "bag" || name == "jerky") {
        poly({{0.22, 0.1}, {0.78, 0.1}, {0.74, 0.2}, {0.82, 0.9}, {0.18, 0.9}, {0.26, 0.2}});
        F();
        rr(0.3, 0.42, 0.4, 0.26, 0.05);
        D();
    } else if (name == "nut") {
        ellipse(0.38, 0.56, 0.2, 0.26);
        ellipse(0.64, 0.44, 0.2, 0.26);
        F();
        cairo_move_to(cr, 0.64, 0.22);
        cairo_line_to(cr, 0.64, 0.66);
        stroke(detail, 0.02);
    } else if (name == "cookie") {
        circle(0.5, 0.5, 0.4);
        F();
        for (auto [x, y] : {std::pair{0.36, 0.36}, {0.6, 0.32}, {0.66, 0.58}, {0.42, 0.64}, {0.5, 0.48}}) {
            circle(x, y, 0.045);
            D();
        }
    } else if (name == "tea" || name == "coffee") {
        poly({{0.16, 0.36}, {0.74, 0.36}, {0.68, 0.86}, {0.22, 0.86}});
        F();
        circle(0.78, 0.54, 0.1);
        stroke(fill, 0.04);
        for (double x : {0.36, 0.54}) {
            cairo_move_to(cr, x, 0.3);
            cairo_curve_to(cr, x - 0.05, 0.22, x + 0.05, 0.16, x, 0.06);
        }
        stroke(fill, 0.025);
    } else if (name == "jar" || name == "can") {
        rr(0.28, 0.1, 0.44, 0.12, 0.03);
        F();
        rr(0.22, 0.2, 0.56, 0.72, 0.08);
        F();
        rect(0.22, 0.42, 0.56, 0.26);
        D();
    } else if (name == "ricebag") {
        poly({{0.2, 0.16}, {0.8, 0.16}, {0.86, 0.9}, {0.14, 0.9}});
        F();
        cairo_move_to(cr, 0.2, 0.16);
        cairo_line_to(cr, 0.3, 0.06);
        cairo_line_to(cr, 0.4, 0.16);
        cairo_line_to(cr, 0.5, 0.06);
        cairo_line_to(cr, 0.6, 0.16);
        cairo_line_to(cr, 0.7, 0.06);
        cairo_line_to(cr, 0.8, 0.16);
        stroke(fill, 0.03);
        ellipse(0.5, 0.55, 0.2, 0.14);
        D();
    } else if (name == "oil" || name == "sauce" || name == "bottle" || name == "dropper" || name == "liquor" ||
               name == "waterbottle") {
        bottle(name == "liquor" ? 0.3 : 0.26);
    } else if (name == "apple") {
        circle(0.38, 0.56, 0.28);
        circle(0.62, 0.56, 0.28);
        F();
        cairo_move_to(cr, 0.5, 0.32);
        cairo_line_to(cr, 0.52, 0.12);
        // Neither F nor D fits the stem and the leaf: the stem is the body colour darkened by 40%,
        // and the leaf stays green whatever colour the job has.
        stroke(mix(fill, kBlack, 0.4), 0.03);
        ellipse(0.62, 0.16, 0.1, 0.05);
        setColor(cr, {0.36, 0.62, 0.3});
        cairo_fill(cr);
    } else if (name == "shirt" || name == "sweater" || name == "kidshirt") {
        shirt(name == "sweater");
    } else if (name == "coat") {
        shirt(true);
        cairo_move_to(cr, 0.5, 0.2);
        cairo_line_to(cr, 0.5, 0.92);
        stroke(detail, 0.02);
    } else if (name == "dress") {
        poly({{0.38, 0.06}, {0.62, 0.06}, {0.64, 0.36}, {0.86, 0.94}, {0.14, 0.94}, {0.36, 0.36}});
        F();
        rect(0.36, 0.34, 0.28, 0.04);
        D();
    } else if (name == "trousers") {
        poly({{0.26, 0.06}, {0.74, 0.06}, {0.8, 0.94}, {0.56, 0.94}, {0.5, 0.34}, {0.44, 0.94}, {0.2, 0.94}});
        F();
        rect(0.26, 0.06, 0.48, 0.06);
        D();
    } else if (name == "shoe") {
        poly({{0.1, 0.36}, {0.36, 0.36}, {0.5, 0.5}, {0.86, 0.58}, {0.92, 0.72}, {0.92, 0.76}, {0.08, 0.76}});
        F();
        rect(0.08, 0.76, 0.84, 0.06);
        D();
        // Both ends of a lace move down as far as x moves right, following the shoe's front edge
        // from (0.36, 0.36) to (0.5, 0.5). The lace at 0.44 runs from (0.44, 0.5) to (0.5, 0.46).
        for (double x : {0.36, 0.44, 0.52}) {
            cairo_move_to(cr, x, 0.42 + (x - 0.36));
            cairo_line_to(cr, x + 0.06, 0.38 + (x - 0.36));
        }
        stroke(detail, 0.02);
    } else if (name == "backpack") {
        cairo_arc(cr, 0.5, 0.2, 0.1, M_PI, 2 * M_PI);
        stroke(fill, 0.04);
        rr(0.22, 0.2, 0.56, 0.74, 0.16);
        F();
        rr(0.32, 0.56, 0.36, 0.26, 0.06);
        D();
    } else if (name == "suitcase") {
        rr(0.4, 0.02, 0.2, 0.12, 0.03);
        // The handle is stroked rather than filled, so its opening stays empty.
        stroke(fill, 0.04);
        rr(0.24, 0.14, 0.52, 0.74, 0.06);
        F();
        // Subtracting half the bar's width centres each groove on x; the single D below fills the
        // three together.
        for (double x : {0.38, 0.5, 0.62}) rect(x - 0.012, 0.2, 0.024, 0.62);
        D();
        circle(0.32, 0.92, 0.04);
        circle(0.68, 0.92, 0.04);
        F();
    } else if (name == "lipstick") {
        poly({{0.4, 0.3}, {0.4, 0.1}, {0.6, 0.04}, {0.6, 0.3}});
        F();
        rr(0.36, 0.3, 0.28, 0.14, 0.02);
        D();
        rr(0.34, 0.44, 0.32, 0.5, 0.04);
        F();
    } else if (name == "perfume") {
        rr(0.42, 0.08, 0.16, 0.16, 0.03);
        F();
        rect(0.46, 0.24, 0.08, 0.08);
        F();
        rr(0.2, 0.32, 0.6, 0.6, 0.12);
        F();
        rr(0.32, 0.48, 0.36, 0.24, 0.04);
        D();
    } else if (name == "mask" || name == "pack" || name == "diaper") {
        rr(0.14, 0.2, 0.72, 0.66, 0.08);
        F();
        rr(0.22, 0.36, 0.56, 0.3, 0.04);
        D();
        rr(0.4, 0.24, 0.2, 0.06, 0.03);
        D();
    } else if (name == "sofa") {
        rr(0.14, 0.22, 0.72, 0.36, 0.08);
        F();
        rr(0.06, 0.4, 0.2, 0.4, 0.06);
        rr(0.74, 0.4, 0.2, 0.4, 0.06);
        F();
        rr(0.24, 0.56, 0.52, 0.2, 0.04);
        D();
        rect(0.12, 0.8, 0.05, 0.1);
        rect(0.83, 0.8, 0.05, 0.1);
        F();
    } else if (name == "bed") {
        rr(0.08, 0.2, 0.12, 0.7, 0.03);
        F();
        rr(0.2, 0.5, 0.74, 0.26, 0.04);
        F();
        rr(0.24, 0.38, 0.2, 0.12, 0.05);
        D();
        rect(0.88, 0.76, 0.05, 0.14);
        F();
    } else if (name == "pillow") {
        rr(0.1, 0.28, 0.8, 0.44, 0.2);
        F();
        ellipse(0.5, 0.5, 0.26, 0.1);
        D();
    } else if (name == "desk") {
        rr(0.06, 0.34, 0.88, 0.08, 0.02);
        F();
        rect(0.12, 0.42, 0.05, 0.48);
        rect(0.83, 0.42, 0.05, 0.48);
        rr(0.56, 0.42, 0.24, 0.22, 0.02);
        F();
        rect(0.62, 0.5, 0.12, 0.02);
        D();
    } else if (name == "pan") {
        ellipse(0.4, 0.5, 0.32, 0.32);
        F();
        ellipse(0.4, 0.5, 0.24, 0.24);
        D();
        rr(0.68, 0.46, 0.3, 0.08, 0.04);
        F();
    } else if (name == "bowl") {
        // 0 to π is the lower half of the circle, and closing the path draws the rim. The half
        // disc ends at y 0.8, so the foot starting at 0.78 overlaps it.
        cairo_arc(cr, 0.5, 0.4, 0.4, 0, M_PI);
        cairo_close_path(cr);
        F();
        rect(0.38, 0.78, 0.24, 0.08);
        F();
        for (double x : {0.34, 0.44}) {
            cairo_move_to(cr, x + 0.2, 0.1);
            cairo_line_to(cr, x, 0.5);
        }
        stroke(detail, 0.025);
    } else if (name == "lamp") {
        poly({{0.3, 0.1}, {0.7, 0.1}, {0.82, 0.42}, {0.18, 0.42}});
        F();
        rect(0.47, 0.42, 0.06, 0.42);
        F();
        rr(0.28, 0.84, 0.44, 0.08, 0.03);
        F();
        ellipse(0.5, 0.5, 0.16, 0.04);
        D();
    } else if (name == "babybottle") {
        poly({{0.44, 0.04}, {0.56, 0.04}, {0.6, 0.18}, {0.4, 0.18}});
        F();
        rr(0.34, 0.18, 0.32, 0.08, 0.02);
        D();
        rr(0.32, 0.26, 0.36, 0.68, 0.1);
        F();
        for (double y : {0.42, 0.56, 0.7}) rect(0.36, y, 0.12, 0.02);
        D();
    } else if (name == "blocks") {
        rr(0.1, 0.5, 0.38, 0.38, 0.03);
        F();
        rr(0.52, 0.5, 0.38, 0.38, 0.03);
        D();
        rr(0.31, 0.12, 0.38, 0.38, 0.03);
        F();
        for (double x : {0.38, 0.56}) {
            rr(x, 0.06, 0.08, 0.06, 0.02);
            F();
        }
    } else if (name == "flower") {
        // A bloom of six petals on a stem with two leaves.
        cairo_move_to(cr, 0.5, 0.5);
        cairo_line_to(cr, 0.5, 0.95);
        stroke(detail, 0.03);
        ellipse(0.38, 0.78, 0.1, 0.04);
        D();
        ellipse(0.62, 0.7, 0.1, 0.04);
        D();
        for (int i = 0; i < 6; ++i) {
            // Petal centres lie 0.16 from the middle and so 0.16 from each other; with a radius of
            // 0.12 neighbours overlap. They leave a gap of radius 0.04 in the middle, which the
            // disc drawn after them covers.
            double a = i * M_PI / 3;
            circle(0.5 + 0.16 * std::cos(a), 0.36 + 0.16 * std::sin(a), 0.12);
            F();
        }
        circle(0.5, 0.36, 0.08);
        D();
    } else if (name == "ball") {
        circle(0.5, 0.5, 0.4);
        F();
        cairo_move_to(cr, 0.1, 0.5);
        cairo_line_to(cr, 0.9, 0.5);
        cairo_move_to(cr, 0.5, 0.1);
        cairo_line_to(cr, 0.5, 0.9);
        stroke(detail, 0.025);
        // A side seam is an arc centred on the ball's edge. π / 2.6 is about 69 degrees, which
        // puts its ends near (0.2, 0.24) and (0.2, 0.76), on the rim of the radius 0.4 ball. The
        // other seam mirrors it.
        cairo_arc(cr, 0.1, 0.5, 0.28, -M_PI / 2.6, M_PI / 2.6);
        stroke(detail, 0.025);
        cairo_arc(cr, 0.9, 0.5, 0.28, M_PI - M_PI / 2.6, M_PI + M_PI / 2.6);
        stroke(detail, 0.025);
    } else if (name == "mat") {
        rr(0.1, 0.36, 0.62, 0.4, 0.04);
        F();
        circle(0.76, 0.56, 0.2);
        F();
        circle(0.76, 0.56, 0.08);
        D();
    } else if (name == "dumbbell") {
        rect(0.2, 0.46, 0.6, 0.08);
        F();
        for (double x : {0.08, 0.18, 0.72, 0.82}) rr(x, 0.28, 0.1, 0.44, 0.03);
        F();
    } else if (name == "tent") {
        poly({{0.5, 0.1}, {0.94, 0.86}, {0.06, 0.86}});
        F();
        poly({{0.5, 0.42}, {0.64, 0.86}, {0.36, 0.86}});
        D();
    } else if (name == "racket") {
        ellipse(0.5, 0.32, 0.2, 0.26);
        stroke(fill, 0.04);
        // The strings are gathered in one path and stroked thinner than the frame. At x 0.4 the
        // frame spans y from about 0.095 to 0.545, so a string from 0.1 to 0.54 ends on it.
        for (double x : {0.4, 0.5, 0.6}) {
            cairo_move_to(cr, x, 0.1);
            cairo_line_to(cr, x, 0.54);
        }
        for (double y : {0.22, 0.32, 0.42}) {
            cairo_move_to(cr, 0.32, y);
            cairo_line_to(cr, 0.68, y);
        }
        stroke(fill, 0.012);
        rect(0.48, 0.58, 0.04, 0.26);
        F();
        rr(0.46, 0.8, 0.08, 0.16, 0.02);
        F();
    } else if (name == "book") {
        rr(0.2, 0.08, 0.6, 0.84, 0.02);
        F();
        rect(0.2, 0.08, 0.06, 0.84);
        D();
        rect(0.34, 0.22, 0.36, 0.04);
        rect(0.34, 0.3, 0.26, 0.03);
        D();
    } else if (name == "wine") {
        bottle(0.3);
        cairo_move_to(cr, 0.78, 0.56);
        cairo_curve_to(cr, 0.78, 0.72, 0.96, 0.72, 0.96, 0.56);
        cairo_close_path(cr);
        F();
        rect(0.865, 0.7, 0.01, 0.16);
        F();
    } else if (name == "beer") {
        rr(0.26, 0.1, 0.48, 0.82, 0.06);
        F();
        rect(0.26, 0.36, 0.48, 0.3);
        D();
        rr(0.3, 0.06, 0.4, 0.06, 0.02);
        F();
    } else {
        // Any name not handled above, the empty one included, gets a box with a disc, so an
        // unknown shape still yields a picture. A new name needs a branch before this one.
        rr(0.16, 0.16, 0.68, 0.68, 0.1);
        F();
        circle(0.5, 0.5, 0.16);
        D();
    }
}

// RGB24 stores a pixel in a 32-bit word with the top byte unused, the layout encodeJpeg reads. The
// canvas starts out black and has no transparency, so layouts paint their whole background first.
cairo_surface_t* newCanvas(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h); }

// cairo_paint covers the whole clip area, not just w by h; past the last stop the bottom colour
// goes on. A caller wanting only a band must clip first, as drawServicePage does.
void gradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, bool diagonal = false) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, diagonal ? w : 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Soft circles behind a banner's text, placed by the seed.
void bubbles(cairo_t* cr, double w, double h, Rgb c, std::uint32_t seed) {
    for (int i = 0; i < 5; ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same circles each time. Decimal digits of
        // s become x (0.45 to 1 of the width), y, and a radius of 0.12 to 0.41 of the shorter
        // side. Seed 0 with i = 1 gives s = 40503: x 0.467 w, y 0.05 h, radius 0.16.
        std::uint32_t s = seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u;
        double x = w * (0.45 + (s % 100) / 180.0);
        double y = h * (((s / 100) % 100) / 100.0);
        double r = std::min(w, h) * (0.12 + ((s / 10000) % 30) / 100.0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColor(cr, c, 0.14);
        cairo_fill(cr);
    }
}

// x and y are the upper left corner of a square with side `size`. Inside the save and restore the
// unit square maps onto it; afterwards the caller draws in pixels again.
void placeShape(cairo_t* cr, std::string_view shape, double x, double y, double size, Rgb fill, Rgb detail) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size, size);
    drawShape(cr, shape, fill, detail);
    cairo_restore(cr);
}

// Sizes are shares of the shorter side u, so the layout holds for other proportions. At 800 by 800
// the white disc has radius 264 around (400, 352), and the shape fills the 384 pixel square whose
// corner is (208, 160).
void drawProduct(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    const double u = std::min(w, h);
    gradient(cr, w, h, mix(own, kWhite, 0.86), mix(own, kWhite, 0.66));
    // The detail shot of a product (no SKU value) gets a pattern of dots instead of the plain field.
    if (job.subtitle.empty()) {
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                // The 144 dots form one path filled once after the loops, each in the middle of
                // its cell of a 12 by 12 grid.
                cairo_new_sub_path(cr);
                cairo_arc(cr, (i + 0.5) * w / 12, (j + 0.5) * h / 12, u * 0.008, 0, 2 * M_PI);
            }
        setColor(cr, mix(own, kWhite, 0.4), 0.5);
        cairo_fill(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h * 0.44, u * 0.33, 0, 2 * M_PI);
    setColor(cr, kWhite, 0.55);
    cairo_fill(cr);
    // A very light product would vanish against the near-white field and disc, so its body is
    // darkened a little: pure white is drawn as 0.88 grey.
    const bool pale = lightness(own) > 0.8;
    const Rgb body = pale ? mix(own, kBlack, 0.12) : own;
    // The detail colour moves away from the product's own: darker for a light product, lighter for
    // a dark one, so screens and labels stand out either way.
    placeShape(cr, job.shape, w / 2 - u * 0.24, h * 0.44 - u * 0.24, u * 0.48, body,
               lightness(own) > 0.45 ? mix(own, kBlack, 0.45) : mix(own, kWhite, 0.55));
    // Light colours need more black to be readable on the pale field; dark ones need little. Grey
    // 0x888888 (0.53) becomes about 0.15.
    const Rgb ink = lightness(own) > 0.35 ? mix(own, kBlack, 0.72) : mix(own, kBlack, 0.3);
    drawText(cr, job.title, u * 0.06, h * 0.78, w - u * 0.12, {u * 0.085, true, ink});
    if (!job.lines.empty())
        drawText(cr, job.lines.front(), u * 0.05, u * 0.04, w * 0.6, {u * 0.045, false, ink, Align::Left});
    if (!job.subtitle.empty()) {
        const double pillW = u * 0.34, pillH = u * 0.075;
        // A radius of half the height makes the ends round. The text below is centred on the same
        // middle line, u * 0.04 + pillH / 2.
        roundedRect(cr, w - pillW - u * 0.04, u * 0.04, pillW, pillH, pillH / 2);
        setColor(cr, kWhite, 0.85);
        cairo_fill(cr);
        drawText(cr, job.subtitle, w - pillW - u * 0.04, u * 0.04 + pillH / 2, pillW, {u * 0.04, false, ink}, true);
    }
}

void drawBanner(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    gradient(cr, w, h, own, mix(own, kBlack, 0.35), true);
    bubbles(cr, w, h, kWhite, job.seed);
    const double u = std::min(w, h);
    // The silhouette takes at most a third of a wide banner, so the text keeps the rest.
    const double side = job.shape.empty() ? 0 : std::min(u * 0.7, w * 0.34);
    if (side > 0)
        placeShape(cr, job.shape, w - side - w * 0.05, h / 2 - side / 2, side, mix(own, kWhite, 0.75),
                   mix(own, kBlack, 0.2));
    // Leaves out the silhouette, its margin and a gap. At 1200 by 400 the silhouette is 280 wide
    // and starts at 860; the text gets 1032 - 328 = 704 pixels and, starting at 84, ends at 788.
    const double textW = w * 0.86 - (side > 0 ? side + w * 0.04 : 0);
    const double titleSize = std::min(h * 0.2, w * 0.07);
    double y = h * 0.28;
    // The height drawn is added to y, so the subtitle follows a title of one or two lines at the
    // same distance, and moves up when the title is empty.
    y += drawText(cr, job.title, w * 0.07, y, textW, {titleSize, true, kWhite, Align::Left, 2});
    drawText(cr, job.subtitle, w * 0.07, y + titleSize * 0.3, textW,
             {titleSize * 0.5, false, mix(own, kWhite, 0.85), Align::Left, 2});
}

void drawStoreLogo(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    // The corners outside the rounded square would otherwise keep the canvas's black.
    setColor(cr, kWhite);
    cairo_paint(cr);
    const double u = std::min(w, h);
    roundedRect(cr, u * 0.06, u * 0.06, w - u * 0.12, h - u * 0.12, u * 0.18);
    setColor(cr, own);
    cairo_fill(cr);
    drawText(cr, job.title, 0, h * 0.46, w, {u * 0.28, true, kWhite}, true);
    drawText(cr, job.subtitle, u * 0.1, h * 0.72, w - u * 0.2, {u * 0.07, false, mix(own, kWhite, 0.8)});
}

// A member's portrait: the whole square pale (the app rounds it), the title centred in the member's colour.
void drawPortrait(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    setColor(cr, mix(own, kWhite, 0.85));
    cairo_paint(cr);
    drawText(cr, job.title, 0, h * 0.5, w, {std::min(w, h) * 0.45, true, own}, true);
}

void drawBrandLogo(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    setColor(cr, kWhite);
    cairo_paint(cr);
    const double u = std::min(w, h);
    cairo_set_line_width(cr, u * 0.03);
    // The 0.03 u line straddles the outline, so it reaches 0.015 u beyond the 0.05 u inset and
    // stays inside the picture.
    roundedRect(cr, u * 0.05, u * 0.05, w - u * 0.1, h - u * 0.1, u * 0.08);
    setColor(cr, mix(own, kWhite, 0.7));
    cairo_stroke(cr);
    drawText(cr, job.title, u * 0.1, h * 0.44, w - u * 0.2, {u * 0.3, true, own}, true);
    drawText(cr, job.subtitle, u * 0.1, h * 0.74, w - u * 0.2, {u * 0.11, false, mix(own, kInk, 0.5)}, true);
}

void drawCategoryIcon(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    setColor(cr, mix(own, kWhite, 0.94));
    cairo_paint(cr);
    const double u = std::min(w, h);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h * 0.4, u * 0.3, 0, 2 * M_PI);
    setColor(cr, mix(own, kWhite, 0.7));
    cairo_fill(cr);
    // The shape's square has a half diagonal of 0.2 u times √2, about 0.283 u, so even its corners
    // stay inside the 0.3 u disc.
    placeShape(cr, job.shape, w / 2 - u * 0.2, h * 0.4 - u * 0.2, u * 0.4, own, mix(own, kWhite, 0.6));
    // The icon alone ("c" and "ci" alike): every screen showing one writes the name beside it.
}

// progress runs from 0 to 1 and moves two things: the silhouette and the red bar at the bottom. A
// still poster passes 0.
void drawVideoStill(cairo_t* cr, const PictureJob& job, double w, double h, double progress) {
    const Rgb own = rgbOf(job.color);
    gradient(cr, w, h, mix(own, kBlack, 0.55), mix(own, kBlack, 0.85));
    const double u = std::min(w, h);
    // The silhouette's left edge travels from 8% to 58% of the width: at 640 pixels, from 51 to
    // 371. It is drawn first, so it passes behind the translucent play button.
    placeShape(cr, job.shape, w * 0.08 + progress * w * 0.5, h / 2 - u * 0.3, u * 0.6, mix(own, kWhite, 0.2),
               mix(own, kBlack, 0.4));
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h / 2, u * 0.16, 0, 2 * M_PI);
    setColor(cr, kBlack, 0.45);
    cairo_fill(cr);
    // The triangle reaches further right than left of the centre (0.09 against 0.05), which puts
    // its centre of mass on the disc's centre.
    cairo_move_to(cr, w / 2 - u * 0.05, h / 2 - u * 0.08);
    cairo_line_to(cr, w / 2 + u * 0.09, h / 2);
    cairo_line_to(cr, w / 2 - u * 0.05, h / 2 + u * 0.08);
    cairo_close_path(cr);
    setColor(cr, kWhite, 0.9);
    cairo_fill(cr);
    drawText(cr, job.title, u * 0.06, h * 0.06, w - u * 0.12, {u * 0.09, true, kWhite, Align::Left});
    if (!job.subtitle.empty())
        drawText(cr, job.subtitle, u * 0.06, h * 0.8, w - u * 0.12, {u * 0.07, false, kWhite, Align::Right});
    if (progress > 0) {
        cairo_rectangle(cr, 0, h - u * 0.03, w * progress, u * 0.03);
        setColor(cr, {0.9, 0.2, 0.2});
        cairo_fill(cr);
    }
}

void drawServicePage(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    setColor(cr, {0.97, 0.96, 0.95});
    cairo_paint(cr);
    const double u = std::min(w, h);
    // gradient paints the whole clip area, so the clip confines it to the header band. The restore
    // must come before the cards, or they would be cut off too.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.26);
    cairo_clip(cr);
    gradient(cr, w, h * 0.26, own, mix(own, kBlack, 0.3));
    cairo_restore(cr);
    drawText(cr, job.title, 0, h * 0.13, w, {u * 0.13, true, kWhite}, true);
    double y = h * 0.32;
    // One card per line, 0.16 u high with 0.04 u between cards. On a square page three cards end
    // at 0.88 h, above the footer centred at 0.94 h.
    for (const auto& line : job.lines) {
        roundedRect(cr, w * 0.06, y, w * 0.88, u * 0.16, u * 0.03);
        setColor(cr, kWhite);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * 0.13, y + u * 0.08, u * 0.035, 0, 2 * M_PI);
        setColor(cr, own);
        cairo_fill(cr);
        drawText(cr, line, w * 0.2, y + u * 0.08, w * 0.7, {u * 0.05, false, kInk, Align::Left, 2}, true);
        y += u * 0.2;
    }
    drawText(cr, "Vantoria 会员俱乐部", 0, h * 0.94, w, {u * 0.04, false, mix(kInk, kWhite, 0.4)}, true);
}

void drawPlatform(cairo_t* cr, const PictureJob& job, double w, double h) {
    const Rgb own = rgbOf(job.color);
    setColor(cr, kWhite);
    cairo_paint(cr);
    const double u = std::min(w, h);
    roundedRect(cr, u * 0.04, u * 0.04, w - u * 0.08, h - u * 0.08, u * 0.22);
    setColor(cr, own);
    cairo_fill(cr);
    drawText(cr, job.title, u * 0.08, h / 2, w - u * 0.16, {u * 0.2, true, kWhite, Align::Center, 2}, true);
}

// Chooses the layout by the job's kind. A kind not named here is drawn as a banner rather than
// refused, so a new one needs its own branch before the last else. Only the video layout uses
// progress.
void drawJob(cairo_t* cr, const PictureJob& job, double progress = 0) {
    const double w = job.width, h = job.height;
    const std::string& k = job.kind;
    if (k == "p")
        drawProduct(cr, job, w, h);
    else if (k == "s")
        drawStoreLogo(cr, job, w, h);
    else if (k == "b")
        drawBrandLogo(cr, job, w, h);
    else if (k == "a")
        drawPortrait(cr, job, w, h);
    else if (k == "c" || k == "ci")
        drawCategoryIcon(cr, job, w, h);
    else if (k == "v" || k == "vf")
        drawVideoStill(cr, job, w, h, progress);
    else if (k == "sv")
        drawServicePage(cr, job, w, h);
    else if (k == "q")
        drawPlatform(cr, job, w, h);
    else
        drawBanner(cr, job, w, h);  // sb, cb, h, ad
}

// mgr must stay the first member: libjpeg knows only a pointer to it, and jpegFail casts that
// pointer back to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default one ends the process. This one jumps
// back to the setjmp of the function that started the work, which then returns false.
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Encodes the RGB rows of `surface`; false when libjpeg gave up.
bool encodeJpeg(cairo_surface_t* surface, unsigned char** out, unsigned long* size) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Made before setjmp, so a jump never skips its construction or destructor; the vector is
    // released by the ordinary return.
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);

    jpeg_compress_struct info{};
    JpegError err{};
    // Must come before jpeg_create_compress, which can already report an error. jpeg_std_error
    // fills in the defaults, so the own handler is set after it.
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    // setjmp answers 0 when called and 1 when jpegFail jumps here. info was zeroed, so destroying
    // it works even if creation failed before its memory manager existed.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // Given a null pointer and size 0, libjpeg allocates the output with malloc and enlarges it as
    // needed; the caller has to free it.
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, as the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        // Rows are stride bytes apart, which cairo may pad beyond the pixels. Each pixel is a
        // native 32-bit word, so the shifts below work in either byte order: 0x00FF8000 gives 255,
        // 128, 0.
        const auto* px =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(info.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            row[x * 3] = (px[x] >> 16) & 0xFF;
            row[x * 3 + 1] = (px[x] >> 8) & 0xFF;
            row[x * 3 + 2] = px[x] & 0xFF;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out what is still buffered and only then sets the final buffer and size, so the
    // output is read after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Copies libjpeg's malloc'ed buffer into a string and frees it. Empty output counts as a failure,
// so a returned string always holds bytes.
std::string jpegBytes(cairo_surface_t* surface) {
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = encodeJpeg(surface, &out, &size);
    std::string bytes = ok && out ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
    std::free(out);
    if (!ok || bytes.empty()) throw std::runtime_error("JPEG encoding failed");
    return bytes;
}

// cairo calls this repeatedly as the PNG grows; closure is the string pngBytes passed in.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string pngBytes(cairo_surface_t* surface) {
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

// Requires drawingLock to be held, because the layouts use the shared text context. Throws
// invalid_argument for a bad size and runtime_error when encoding fails.
std::string render(const PictureJob& job, double progress, PictureFormat format) {
    // Checked before the canvas is made: at four bytes a pixel, the largest allowed one takes 64
    // MiB.
    if (job.width <= 0 || job.height <= 0 || job.width > 4096 || job.height > 4096)
        throw std::invalid_argument("picture size out of range");
    cairo_surface_t* surface = newCanvas(job.width, job.height);
    cairo_t* cr = cairo_create(surface);
    drawJob(cr, job, progress);
    cairo_destroy(cr);
    // Pending drawing has to reach the pixels before encodeJpeg reads the surface's memory
    // directly.
    cairo_surface_flush(surface);
    std::string bytes;
    // The encoders report failure by throwing, and the surface is a plain C object, so it is
    // released here before the exception goes on.
    try {
        bytes = format == PictureFormat::Png ? pngBytes(surface) : jpegBytes(surface);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace

// Draws anew on each call, one picture at a time across threads; callers wait for their turn.
std::string drawPicture(const PictureJob& job) {
    std::lock_guard lock(drawingLock());
    return render(job, 0, job.format);
}

std::string keptPicture(const PictureJob& job) {
    // Everything the drawing depends on; fields end with a separator no text holds.
    std::string key = job.kind + '\x1f' + std::to_string(job.width) + 'x' + std::to_string(job.height) +
                      (job.format == PictureFormat::Png ? 'p' : 'j') + job.title + '\x1f' + job.subtitle + '\x1f' +
                      job.shape + '\x1f' + std::to_string(job.color) + '\x1f' + std::to_string(job.seed);
    // Each line carries its own separator, so the lists {"ab"} and {"a", "b"} get different keys.
    for (const auto& line : job.lines) key += '\x1f' + line;
    // A lock apart from the drawing lock, so a kept picture is returned without waiting for one
    // being drawn.
    static std::mutex keptLock;
    static std::map<std::string, std::string, std::less<>> kept;
    static std::size_t keptBytes = 0;
    // 32 MiB of encoded pictures; the keys are not counted.
    constexpr std::size_t kKeptLimit = 32u << 20;
    {
        std::lock_guard lock(keptLock);
        if (auto it = kept.find(key); it != kept.end()) return it->second;
    }
    // Drawn with keptLock released, so lookups go on meanwhile. Two threads missing the same key
    // may both draw it. If drawing throws, nothing is kept.
    std::string bytes = drawPicture(job);
    std::lock_guard lock(keptLock);
    // Rather than tracking which pictures are old, the cache is emptied whole when the new one
    // would not fit: with 30 MiB kept, a 3 MiB picture leaves only itself. A picture over the
    // limit by itself is still kept.
    if (keptBytes + bytes.size() > kKeptLimit) {
        kept.clear();
        keptBytes = 0;
    }
    // When another thread stored the same key first, emplace inserts nothing, and the size must
    // not be counted twice.
    if (kept.emplace(std::move(key), bytes).second) keptBytes += bytes.size();
    return bytes;
}

// Builds a multipart body in which each part is one JPEG frame of the job drawn as a video. With
// frames at 0 or below, only the closing boundary is returned.
std::string drawClip(const PictureJob& job, int frames, const std::string& boundary) {
    // Held for the whole clip. The loop calls render rather than drawPicture, since taking this
    // non-recursive mutex again would block forever.
    std::lock_guard lock(drawingLock());
    std::string body;
    for (int i = 0; i < frames; ++i) {
        PictureJob frame = job;
        frame.kind = "vf";
        char code[32];
        // The counter assumes two frames a second: frame 5 of 10 shows "00:02 / 00:05". It
        // replaces the job's own subtitle.
        std::snprintf(code, sizeof code, "00:%02d / 00:%02d", i / 2, frames / 2);
        frame.subtitle = code;
        // Dividing by frames - 1 makes the last frame reach exactly 1: of 10 frames, number 3
        // gives 0.33 and number 9 gives 1. A single frame shows the end and avoids dividing by
        // zero. The job's own format is ignored, as the parts are declared JPEG.
        std::string jpeg = render(frame, frames > 1 ? static_cast<double>(i) / (frames - 1) : 1.0, PictureFormat::Jpeg);
        body += "--" + boundary + "\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.size()) +
                "\r\n\r\n";
        body += jpeg;
        body += "\r\n";
    }
    // The two dashes after the boundary mark the end of the multipart body.
    body += "--" + boundary + "--\r\n";
    return body;
}

// Accepts exactly "#" and six hex digits in either case; anything else, such as the short form
// "#1a2", gives mid grey instead of an error.
std::uint32_t colorFromHex(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return 0x888888;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return 0x888888;
        // Each digit shifts the earlier ones up by four bits, so "#0000FF" ends as 255 and red
        // lands in the high byte that rgbOf expects. Six digits cannot overflow.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

namespace {
void jpegQuiet(j_common_ptr, int) {}
void jpegNoOutput(j_common_ptr) {}
}  // namespace

bool isWholeJpeg(const std::string& bytes) {
    // Turns away data without the JPEG start marker before libjpeg is set up. The casts matter
    // where char is signed: there the byte 0xFF reads as -1 and would never equal 0xFF.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    jpeg_decompress_struct info{};
    JpegError err{};
    std::vector<unsigned char> row;  // outside the jump: nothing to destroy when libjpeg gives up
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    err.mgr.output_message = jpegNoOutput;
    // A fatal decoding error jumps here through jpegFail and counts as not whole.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from the string without copying it, so bytes must stay unchanged
    // until the decoder is destroyed.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    bool whole = false;
    // Only the header has been read here, so an oversized picture is turned away before its pixels
    // are decoded. A side of exactly 10000 still passes.
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0 &&
        info.image_width <= 10000 && info.image_height <= 10000) {
        jpeg_start_decompress(&info);
        // output_width and output_components are known only after jpeg_start_decompress. One row
        // is reused for each scanline, since the pixels themselves are not wanted.
        row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&info, rows, 1);
        }
        // libjpeg raises an error if this is called before the last scanline was read, which is
        // why the loop runs to output_height.
        jpeg_finish_decompress(&info);
        // Data cut short or corrupt decodes with warnings only: not a whole picture either.
        whole = err.mgr.num_warnings == 0;
    }
    jpeg_destroy_decompress(&info);
    return whole;
}

bool isWholePng(const std::string& bytes) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the 8 byte signature and the complete IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The type therefore sits at offset 12, the width at 16 and the height at 20, and
    // the reads below stay within the string.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // The size from the header first: a huge picture is refused before anything is decoded.
    auto be32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        // PNG numbers are big-endian: the bytes 00 00 03 20 give 800. The cast keeps a byte of
        // 0x80 or more from being sign-extended over the others.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 10000 || h > 10000) return false;
    // A read position over the string, handed to cairo as the callback's closure; it borrows the
    // string.
    struct Reader {
        const std::string* bytes;
        std::size_t at;
    } reader{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // at never passes the size, so the subtraction cannot wrap. Data that ends early
            // becomes a read error, which cairo turns into an error surface.
            if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes->data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    // cairo returns a surface object even on failure, with the error in its status, so it is asked
    // for the status rather than compared with null and is destroyed in both cases.
    const bool whole = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return whole;
}

}  // namespace sandbox
