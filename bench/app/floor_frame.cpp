// The floor a cold start is measured against: a bare process that starts
// fontconfig, Pango and Cairo, draws one 640x1136 frame of 20 rows of mixed
// Chinese and Latin text and writes it to PNG. Nothing of the app is linked.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "floor.png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC 15px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, 300 * PANGO_SCALE);
    for (int i = 0; i < 20; ++i) {
        std::string text =
            "精选好物 No." + std::to_string(i + 1) + " 会员专享 Vantoria Club ¥" + std::to_string(99 + i * 7);
        pango_layout_set_text(layout, text.c_str(), -1);
        cairo_move_to(cr, 10, 8 + i * 28.0);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        pango_cairo_show_layout(cr, layout);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    int status = cairo_surface_write_to_png(surface, out) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_surface_destroy(surface);
    return status;
}
