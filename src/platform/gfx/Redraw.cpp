/*
 * Repaints a picture in the bitmap of an image the caller gives up, or hands over to Image::draw
 * when that bitmap cannot be reused.
 */
#include "platform/gfx/Redraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"

namespace gfx {

Image redraw(Image&& reuse, Size size, double scale, const std::function<void(Context&)>& fn) {
    Image img = std::move(reuse);
    scale = scale > 0 ? scale : 1;
    // The small subtraction keeps float noise such as 30.000000000001 from adding a pixel.
    int w = std::max(1, (int)std::ceil(size.width * scale - 1e-9));
    int h = std::max(1, (int)std::ceil(size.height * scale - 1e-9));
    if (!img.isSoleHolder() || img.pixelWidth() != w || img.pixelHeight() != h || img.scale() != scale ||
        img.isStretchable() || img.isTemplate())
        return Image::draw(size, scale, fn);
    cairo_surface_t* surface = img.surface();
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    {
        // The scope ends the Context before the cairo_t it draws through is destroyed.
        Context ctx(cr, size, scale);
        if (fn) fn(ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_mark_dirty(surface);
    return img;
}

}  // namespace gfx
