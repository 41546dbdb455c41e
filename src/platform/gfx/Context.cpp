/*
 * Draws shapes, pictures, text and gradients through a Cairo context, keeping in a stack of its
 * own the settings Cairo has no place for: separate fill and stroke colours, alpha, blend mode and
 * shadow. Matrix, clip, path and line style stay in Cairo, so save and restore move both stacks
 * together. Fills, strokes, pictures and gradients go through withShadow, which either draws
 * straight to the target or collects the shape in a group that paintWithShadow composites.
 * Transparency layers and masked groups use the same compositing step on a whole group. Calls to
 * begin and end layers, and saves and restores within a layer, must balance.
 */
#include "platform/gfx/Context.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/FontPages.h"
#include "platform/gfx/ImageBits.h"
#include "platform/gfx/TextLayout.h"

namespace gfx {

// One level of the settings applied at draw time. The shadow offset and blur are multiplied by the
// context's scale but not by the current matrix, so a rotated or zoomed shape keeps the same
// shadow direction and size.
struct Context::State {
    Color fill = Color::black();
    Color stroke = Color::black();
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    bool shadow = false;
    Size shadowOffset;
    double shadowBlur = 0;
    Color shadowColor;
};

// What an open transparency layer needs when it ends: the state that was current at its start and
// the layer's own alpha. The two alphas multiply, so a layer of 0.5 begun at alpha 0.5 is painted
// at 0.25.
struct Context::Group {
    State outer;  // the state the group composites with
    double alpha = 1;
    bool masked = false;
};

namespace {
// The cases cover Porter-Duff operators as well as blend modes. Some of them (in, out, dest-in,
// dest-atop) also change pixels outside the drawn shape, up to the clip, which is why drawImage
// clips to its rectangle first.
cairo_operator_t cairoOperator(BlendMode m) {
    switch (m) {
        case BlendMode::Normal:
            return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge:
            return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn:
            return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Clear:
            return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy:
            return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn:
            return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut:
            return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop:
            return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver:
            return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn:
            return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut:
            return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop:
            return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::Xor:
            return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusLighter:
            return CAIRO_OPERATOR_ADD;
    }
    // Reached only for a value outside the listed cases, which then draws as plain over.
    return CAIRO_OPERATOR_OVER;
}

// Both sides hold the matrix column by column: x' = a*x + c*y + tx and y' = b*x + d*y + ty.
// Cairo's yx therefore pairs with b and xy with c; swapping them would turn rotations the other
// way.
AffineTransform fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// The extra alpha multiplies the colour's own: a colour of alpha 0.5 drawn at 0.5 gives 0.25.
// Cairo takes the components unpremultiplied here.
void setColor(cairo_t* cr, const Color& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Adds to the path already in cr instead of replacing it, so callers that want only p start a new
// path first. Points are transformed by the matrix in force now, and later matrix changes do not
// move them.
void appendPath(cairo_t* cr, const Path& p) {
    for (auto& e : p.elements()) {
        switch (e.op) {
            case Path::Op::Move:
                cairo_move_to(cr, e.pts[0].x, e.pts[0].y);
                break;
            case Path::Op::Line:
                cairo_line_to(cr, e.pts[0].x, e.pts[0].y);
                break;
            case Path::Op::Curve:
                cairo_curve_to(cr, e.pts[0].x, e.pts[0].y, e.pts[1].x, e.pts[1].y, e.pts[2].x, e.pts[2].y);
                break;
            case Path::Op::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

// One box-blur pass of radius r along rows (or columns) of an A8 buffer.
void boxPass(unsigned char* data, int w, int h, int stride, int r, bool horizontal, std::vector<unsigned char>& tmp) {
    // The same loop serves both directions by swapping the roles of the axes: a row pass steps 1
    // byte between pixels and a stride between lines, a column pass the reverse.
    int lines = horizontal ? h : w, len = horizontal ? w : h;
    int step = horizontal ? 1 : stride, lineStep = horizontal ? stride : 1;
    tmp.resize(len);
    int win = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        unsigned char* p = data + l * lineStep;
        int sum = 0;
        // Sum of the window centred on pixel 0. Pixels off either end count as zero, so coverage
        // fades out at the border instead of being repeated.
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < len) ? p[i * step] : 0;
        for (int i = 0; i < len; ++i) {
            // Half the window is added to round to nearest: with r = 1 and a sum of 255 the result
            // is (255 + 1) / 3 = 85. The result goes to tmp because the sliding sum still has to
            // subtract the original values of pixels already passed.
            tmp[i] = (unsigned char)((sum + win / 2) / win);
            // Slides the window one pixel on, dropping its oldest pixel and taking in the next
            // one, so the cost per pixel does not depend on r.
            int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= p[out * step];
            if (in < len) sum += p[in * step];
        }
        for (int i = 0; i < len; ++i) p[i * step] = tmp[i];
    }
}

// Blurs an A8 image surface in place. A sigma below 0.5 leaves it untouched; paintWithShadow uses
// the same limit when it counts blurs. The flush before and mark_dirty after are what Cairo
// requires around direct writes to the pixels.
void blurA8(cairo_surface_t* s, double sigma) {
    if (sigma < 0.5) return;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    // Three box passes approximate a Gaussian of this sigma.
    int r = std::max(1, (int)std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    // The radius comes from matching variances: three boxes of width 2r+1 have 3 * ((2r+1)^2 - 1)
    // / 12, which set equal to sigma^2 gives the formula above. For sigma 2 it is (sqrt(17) - 1) /
    // 2 = 1.56, rounded to 2.
    std::vector<unsigned char> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, w, h, stride, r, true, tmp);
        boxPass(data, w, h, stride, r, false, tmp);
    }
    cairo_surface_mark_dirty(s);
}

// A bitmap of 2 MiB or more starts at a 2-MiB boundary, its whole 2-MiB stretches marked for the
// kernel's large pages: on a virtual machine the first write to each fresh 4-KiB page costs a trip
// to the host (about 5 ms for a full screen even with its pages made), a large page one trip. The
// mapping keeps the bitmap's own size, so it holds no more memory. Null when that cannot be had.
void* mapInLargePages(size_t bytes) {
    constexpr size_t kPage = 4096, kLargePage = size_t(2) << 20;
    if (bytes < kLargePage) return nullptr;
    // Rounded up to whole 4-KiB pages: 3,000,000 bytes become 733 pages, 3,002,368 bytes.
    const size_t length = (bytes + kPage - 1) & ~(kPage - 1);
    // Asks for 2 MiB more than needed, so that a 2-MiB boundary with the full length after it lies
    // inside wherever the kernel places the mapping.
    void* reserved = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    auto from = reinterpret_cast<std::uintptr_t>(reserved);
    std::uintptr_t at = (from + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    // Gives back the part before the boundary, and below it the part after the bitmap, leaving
    // exactly length bytes mapped.
    if (at > from) munmap(reserved, at - from);
    if (std::uintptr_t end = from + length + kLargePage; end > at + length)
        munmap(reinterpret_cast<void*>(at + length), end - at - length);
    void* pixels = reinterpret_cast<void*>(at);
    // Must come before the pages are made, since the advice affects how they are made. Only whole
    // 2-MiB stretches are named, and the result is ignored because ordinary pages still work.
    madvise(pixels, length & ~(kLargePage - 1), MADV_HUGEPAGE);
    // Makes every page now. A kernel that does not know this advice returns an error; the mapping
    // is then dropped and null tells the caller to map in the ordinary way.
    if (madvise(pixels, length, MADV_POPULATE_WRITE) != 0) {
        munmap(pixels, length);
        return nullptr;
    }
    return pixels;
}

// A large bitmap (a full screen is 2.8 MiB) in a mapping of its own, its pages made at once:
// drawing then takes no page fault per 4 KiB, which cost a fresh process more than zeroing them.
// The pixels are zero, as Cairo's own surfaces start.
cairo_surface_t* populatedSurface(int w, int h) {
    // Smaller bitmaps use Cairo's own allocation.
    constexpr size_t kPopulateFrom = 256 * 1024;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    size_t bytes = size_t(stride) * size_t(h);
    // Cairo reports a width it cannot handle as a stride of -1. Passing such a size on to Cairo
    // gives its usual error surface, so the caller gets a surface object in each case.
    if (stride <= 0 || bytes < kPopulateFrom) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    void* pixels = mapInLargePages(bytes);
    // The two attempts fail differently: mapInLargePages returns null, mmap returns MAP_FAILED,
    // hence the separate checks.
    if (!pixels)
        pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (pixels == MAP_FAILED) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, w, h, stride);
    struct Mapping {
        void* pixels;
        size_t bytes;
    };
    // Cairo identifies user data by the address of its key, so the key must be static; its
    // contents are not used.
    static const cairo_user_data_key_t key{};
    auto* mapping = new Mapping{pixels, bytes};
    // On success the surface owns the mapping, and the callback unmaps it when the last reference
    // goes. This lets an image from takeImage outlive the context. munmap works in whole pages, so
    // passing the unrounded size also frees the rounded length from mapInLargePages.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_set_user_data(s, &key, mapping, [](void* m) {
                                                               auto* mp = static_cast<Mapping*>(m);
                                                               munmap(mp->pixels, mp->bytes);
                                                               delete mp;
                                                           }) != CAIRO_STATUS_SUCCESS) {
        // The callback was not attached on this path, so the mapping is released by hand, after
        // the surface that points into it.
        cairo_surface_destroy(s);
        munmap(pixels, bytes);
        delete mapping;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    return s;
}
}  // namespace

// The size is in points and the bitmap in pixels, at least 1 by 1; a scale of zero or less becomes
// 1.
Context::Context(Size size, double scale, bool opaque) : owns_(true), size_(size), scale_(scale > 0 ? scale : 1) {
    // The small subtraction keeps rounding noise from adding a pixel: 100 * 1.1 is
    // 110.00000000000001 in doubles and would otherwise round up to 111.
    int w = std::max(1, (int)std::ceil(size.width * scale_ - 1e-9));
    int h = std::max(1, (int)std::ceil(size.height * scale_ - 1e-9));
    surface_ = populatedSurface(w, h);
    cr_ = cairo_create(surface_);
    if (opaque) {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
    }
    // From here on coordinates are points. The scale is now part of Cairo's matrix, which
    // transform and setTransform take account of.
    cairo_scale(cr_, scale_, scale_);
    // The base state, which restore never removes, so st() has something to return.
    states_.emplace_back();
}

// Starts from a copy of the picture at its own scale, so later drawing does not alter the image.
Context::Context(const Image& image) : Context(image.size(), image.isNull() ? 1 : image.scale()) {
    if (image.isNull()) return;
    cairo_save(cr_);
    // With the point scale out of the way, pixels are copied one to one without filtering. The
    // source operator carries alpha over unchanged.
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, image.surface(), 0, 0);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Draws into a context owned elsewhere, holding a reference of its own. No scale is applied here,
// so the matrix of cr must already include it; scale must not be zero because transform divides by
// it.
Context::Context(cairo_t* cr, Size size, double scale) : cr_(cairo_reference(cr)), size_(size), scale_(scale) {
    states_.emplace_back();
}

// Layers still open are composited first, so their content reaches the target and their groups and
// saves are unwound from cr_, which may live on elsewhere. Plain save calls left open are not
// undone.
Context::~Context() {
    while (!groups_.empty()) endTransparencyLayer();
    cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

Context::State& Context::st() { return states_.back(); }
const Context::State& Context::st() const { return states_.back(); }

// A pixel copy, independent of later drawing. Content of a layer that is still open is missing,
// because it sits in the layer's group until the layer ends.
Image Context::makeImage() const {
    if (!surface_) return {};
    cairo_surface_flush(surface_);
    Image img = Image::blank(cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_), scale_);
    if (!img) return {};
    cairo_t* cr = cairo_create(img.surface());
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return img;
}

// Hands out the bitmap without copying. The image shares surface_ with this context, so anything
// drawn afterwards would show in it; call this once drawing is done. Open layers are ended first
// so that their content is included.
Image Context::takeImage() {
    if (!surface_) return {};
    while (!groups_.empty()) endTransparencyLayer();
    cairo_surface_flush(surface_);
    Image img;
    img.bits_ = std::make_shared<Image::Bits>(cairo_surface_reference(surface_));
    img.scale_ = scale_;
    return img;
}

std::optional<std::string> Context::encodePNG() const { return makeImage().encodePNG(); }
bool Context::writePNG(const std::filesystem::path& path) const { return makeImage().writePNG(path); }

// Both stacks grow together. Cairo's half covers matrix, clip, line style and operator but not the
// current path, which carries on across save and restore.
void Context::save() {
    cairo_save(cr_);
    states_.push_back(st());
}

void Context::restore() {
    // A restore without a save is ignored. Passed on, it would put cr_ into Cairo's lasting error
    // state, and nothing more would be drawn.
    if (states_.size() <= 1) return;
    cairo_restore(cr_);
    states_.pop_back();
}

void Context::translate(double x, double y) { cairo_translate(cr_, x, y); }
void Context::scaleBy(double sx, double sy) { cairo_scale(cr_, sx, sy); }
void Context::rotate(double angle) { cairo_rotate(cr_, angle); }
void Context::concat(const AffineTransform& t) {
    // The call then does nothing and the old matrix stays.
    if (!t.isInvertible()) return;  // Cairo refuses singular matrices.
    cairo_matrix_t m = toCairo(t);
    cairo_transform(cr_, &m);
}

// Takes the context's scale back out, so a new context of scale 2 reports the identity although
// Cairo's matrix holds 2. setTransform puts the scale back in the same way, so feeding it this
// value restores the matrix up to rounding.
AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return fromCairo(m).concat(AffineTransform::scaling(1 / scale_, 1 / scale_));
}

// Replaces the whole matrix instead of adding to it, including any offset a wrapped cr_ came with.
// A singular t is ignored.
void Context::setTransform(const AffineTransform& t) {
    if (!t.isInvertible()) return;
    cairo_matrix_t m = toCairo(t.concat(AffineTransform::scaling(scale_, scale_)));
    cairo_set_matrix(cr_, &m);
}

void Context::beginPath() { cairo_new_path(cr_); }
void Context::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void Context::lineTo(Point p) { cairo_line_to(cr_, p.x, p.y); }
void Context::curveTo(Point c1, Point c2, Point p) { cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, p.x, p.y); }
// Cairo has only cubic curves, so the quadratic is raised to one with control points two thirds of
// the way from each end to c. From (0,0) with c (3,3) to (6,0) they are (2,2) and (4,2). Without a
// current point, p stands in for the start in this sum.
void Context::quadTo(Point c, Point p) {
    double x0 = p.x, y0 = p.y;
    if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
    Point p0{x0, y0};
    curveTo(p0 + (c - p0) * (2.0 / 3), p + (c - p) * (2.0 / 3), p);
}
// Angles are in radians and grow from the x axis towards the y axis, which is clockwise with y
// pointing down. If the path has a current point, Cairo joins it to the arc's start with a line.
void Context::arc(Point center, double radius, double a0, double a1, bool clockwise) {
    if (clockwise)
        cairo_arc(cr_, center.x, center.y, radius, a0, a1);
    else
        cairo_arc_negative(cr_, center.x, center.y, radius, a0, a1);
}
void Context::closePath() { cairo_close_path(cr_); }
void Context::addRect(const Rect& r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }
void Context::addRoundedRect(const Rect& r, double radius) { addPath(Path::roundedRect(r, radius)); }
void Context::addRoundedRect(const Rect& r, const CornerRadii& radii) { addPath(Path::roundedRect(r, radii)); }
void Context::addEllipse(const Rect& r) { addPath(Path::ellipse(r)); }
void Context::addPath(const Path& p) { appendPath(cr_, p); }

// The blend mode is kept in State and not in Cairo, so the operator has to be set before each
// paint; other steps here change it in between.
void Context::applyBlend() const { cairo_set_operator(cr_, cairoOperator(st().blend)); }

// Runs a drawing step under the current alpha, blend mode and shadow. The step receives the alpha
// it must apply itself: the state's alpha when it draws straight to the target, 1 when it draws
// into a group. In the second case the alpha is applied later to the finished group, so it does
// not count twice.
template <class F>
void Context::withShadow(F&& drawOp) {
    const State& s = st();
    if (!s.shadow) {
        applyBlend();
        drawOp(s.alpha);
        return;
    }
    // The group starts as a copy of the current Cairo state, and the path survives the push, so
    // drawOp can fill the path built before this call.
    cairo_push_group(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    drawOp(1.0);
    cairo_pattern_t* p = cairo_pop_group(cr_);
    paintWithShadow(p, s.alpha);
    cairo_pattern_destroy(p);
}

// Paints the shadow of a popped group, then the group itself on top unless shadowOnly is set.
// alpha applies to both. The matrix must be the one in force when the group was popped, since the
// pattern's position depends on it.
void Context::paintWithShadow(void* patternPtr, double alpha, bool shadowOnly) {
    auto* pattern = static_cast<cairo_pattern_t*>(patternPtr);
    const State& s = st();
    if (s.shadow && s.shadowColor.a > 0) {
        cairo_surface_t* surf = nullptr;
        cairo_save(cr_);
        // Works in device pixels, so the offset below needs scale_ but takes no rotation or zoom
        // from the current matrix.
        cairo_identity_matrix(cr_);
        cairo_set_operator(cr_, cairoOperator(s.blend));
        setColor(cr_, s.shadowColor, alpha);
        double offX = s.shadowOffset.width * scale_, offY = s.shadowOffset.height * scale_;
        if (cairo_pattern_get_surface(pattern, &surf) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_get_type(surf) == CAIRO_SURFACE_TYPE_IMAGE) {
            // The group's surface may cover only the clipped area, and its device offset says
            // where. If it begins at device x = 100, ox is -100.
            double ox = 0, oy = 0;
            cairo_surface_get_device_offset(surf, &ox, &oy);
            int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
            // The blur value is twice the sigma, here in device pixels. A blur of 4 at scale 1
            // gives sigma 2 and a margin of 7, enough for the three box passes, which spread by 3
            // * 2 = 6 pixels.
            double sigma = s.shadowBlur * scale_ / 2;
            int m = (int)std::ceil(3 * sigma) + 1;
            cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, w + 2 * m, h + 2 * m);
            cairo_t* acr = cairo_create(a8);
            // Only alpha survives in the A8 surface, so the group's colours do not matter. With ox
            // = -100 and m = 7 the source sits at -93, which puts the group's first pixel at 7,
            // just inside the margin.
            cairo_set_source_surface(acr, surf, m + ox, m + oy);
            cairo_paint(acr);
            cairo_destroy(acr);
            blurA8(a8, sigma);
            if (sigma >= 0.5) ++blurredShadows_;
            // Undoes the same shift: the mask is placed at -7 + 100 = 93, so its pixel 7 falls
            // back on device x = 100, then moves by the offset. The shadow colour set above is
            // painted through it.
            cairo_mask_surface(cr_, a8, -m - ox + offX, -m - oy + offY);
            cairo_surface_destroy(a8);
        } else {
            // Other kinds of surface offer no pixels to blur here, so the group's own alpha is
            // used as the mask, unblurred.
            cairo_translate(cr_, offX, offY);
            cairo_mask(cr_, pattern);
        }
        cairo_restore(cr_);
    }
    if (shadowOnly) return;
    applyBlend();
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, alpha);
}

// The fill rule is set before withShadow so that a group inherits it. The path is used up whether
// or not there is a shadow, and the next shape starts from an empty one.
void Context::fill(FillRule rule) {
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    withShadow([&](double a) {
        setColor(cr_, st().fill, a);
        cairo_fill(cr_);
    });
    cairo_new_path(cr_);
}

void Context::stroke() {
    withShadow([&](double a) {
        setColor(cr_, st().stroke, a);
        cairo_stroke(cr_);
    });
    cairo_new_path(cr_);
}

void Context::fillAndStroke(FillRule rule) {
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    withShadow([&](double a) {
        setColor(cr_, st().fill, a);
        // Keeps the path for the stroke. With a shadow both land in one group and cast a single
        // shadow; without one they are painted separately, so at alpha below 1 the fill shows
        // through the inner half of the stroke.
        cairo_fill_preserve(cr_);
        setColor(cr_, st().stroke, a);
        cairo_stroke(cr_);
    });
    cairo_new_path(cr_);
}

// Narrows the existing clip and uses up the path. Cairo can only widen a clip again by a restore,
// so save first if it should be temporary.
void Context::clip(FillRule rule) {
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void Context::setFillColor(const Color& c) { st().fill = c; }
const Color& Context::fillColor() const { return st().fill; }
void Context::setStrokeColor(const Color& c) { st().stroke = c; }
const Color& Context::strokeColor() const { return st().stroke; }
void Context::setLineWidth(double w) { cairo_set_line_width(cr_, w); }
// An empty list turns dashing off. Cairo goes into its error state on a negative length or when
// every length is zero.
void Context::setLineDash(const std::vector<double>& lengths, double phase) {
    cairo_set_dash(cr_, lengths.data(), (int)lengths.size(), phase);
}
void Context::setLineCap(LineCap c) {
    cairo_set_line_cap(cr_, c == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : c == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                   : CAIRO_LINE_CAP_BUTT);
}
void Context::setLineJoin(LineJoin j) {
    cairo_set_line_join(cr_, j == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : j == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                    : CAIRO_LINE_JOIN_MITER);
}
void Context::setMiterLimit(double m) { cairo_set_miter_limit(cr_, m); }
void Context::setAlpha(double a) { st().alpha = std::clamp(a, 0.0, 1.0); }
double Context::alpha() const { return st().alpha; }
void Context::setBlendMode(BlendMode m) { st().blend = m; }
BlendMode Context::blendMode() const { return st().blend; }
// A fully transparent colour switches the shadow off, which spares the group and blur in later
// draws. A negative blur counts as 0.
void Context::setShadow(Size offset, double blur, const Color& color) {
    State& s = st();
    s.shadow = color.a > 0;
    s.shadowOffset = offset;
    s.shadowBlur = std::max(0.0, blur);
    s.shadowColor = color;
}
void Context::clearShadow() { st().shadow = false; }
bool Context::hasShadow() const { return st().shadow; }

// Paints the shadow but not the shape. The black only has to be opaque, since paintWithShadow
// reads nothing but the group's alpha.
void Context::drawShadowOfPath(const Path& p) {
    if (!st().shadow) return;
    cairo_push_group(cr_);
    cairo_new_path(cr_);
    addPath(p);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_fill(cr_);
    cairo_pattern_t* pat = cairo_pop_group(cr_);
    paintWithShadow(pat, st().alpha, true);
    cairo_pattern_destroy(pat);
}
void Context::setAntialias(bool on) { cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE); }

// Drops any path under construction first, as do the other helpers that fill or stroke a given
// shape.
void Context::fillRect(const Rect& r) {
    cairo_new_path(cr_);
    addRect(r);
    fill();
}

// Borrows the state's fill colour for one draw and puts it back, so the caller's colour is
// unchanged afterwards.
void Context::fillRect(const Rect& r, const Color& c) {
    Color saved = st().fill;
    st().fill = c;
    fillRect(r);
    st().fill = saved;
}

void Context::strokeRect(const Rect& r) {
    cairo_new_path(cr_);
    addRect(r);
    stroke();
}

// Erases to transparent whatever the current alpha, blend mode and shadow are; the Cairo save
// keeps the clear operator from leaking into later draws.
void Context::clearRect(const Rect& r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Context::fillEllipse(const Rect& r) {
    cairo_new_path(cr_);
    addEllipse(r);
    fill();
}

void Context::strokeEllipse(const Rect& r) {
    cairo_new_path(cr_);
    addEllipse(r);
    stroke();
}

void Context::fillPath(const Path& p, const Color& c, FillRule rule) {
    Color saved = st().fill;
    st().fill = c;
    cairo_new_path(cr_);
    addPath(p);
    fill(rule);
    st().fill = saved;
}

// Line width lives in Cairo and the stroke colour in State, so each is put back in its own place.
// The width is in user units and grows with the matrix.
void Context::strokePath(const Path& p, const Color& c, double width) {
    Color saved = st().stroke;
    double savedWidth = cairo_get_line_width(cr_);
    st().stroke = c;
    cairo_set_line_width(cr_, width);
    cairo_new_path(cr_);
    addPath(p);
    stroke();
    st().stroke = saved;
    cairo_set_line_width(cr_, savedWidth);
}

void Context::strokeLine(Point from, Point to, const Color& c, double width) {
    strokePath(Path::line(from, to), c, width);
}

void Context::clipToRect(const Rect& r) {
    cairo_new_path(cr_);
    addRect(r);
    cairo_clip(cr_);
}

void Context::clipToPath(const Path& p, FillRule rule) {
    cairo_new_path(cr_);
    addPath(p);
    clip(rule);
}

// In user coordinates. Under a rotated matrix this is the box around the clip, which can be larger
// than the clip itself.
Rect Context::clipBounds() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Must be called after the matrix is set, because Cairo fixes the source's position at that
// moment. Padding repeats the border pixels when the filter samples past the edge; otherwise the
// picture's rim would fade into transparency.
void setPictureSource(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
    cairo_set_source_surface(cr, surface, x, y);
    cairo_pattern_t* pat = cairo_get_source(cr);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
}

// A whole picture kept packed, drawn at its own pixel size and clipped to dst: a band of its rows at
// a time is unpacked and painted over the device rows whose samples fall in it, with the rows around
// it the filter reaches, so the frame comes out as the unpacked picture would make it and only the
// rows in the clip are unpacked. False at another scale or turned: there the filter's samples would
// fall a shade apart from band to band, as Cairo splits each band's transform differently.
bool paintPackedBands(cairo_t* cr, const Image& picture, const Rect& dst, double alpha) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const int pw = picture.pixelWidth(), ph = picture.pixelHeight();
    const double sx = dst.width() / pw, sy = dst.height() / ph;
    // One picture pixel must cover one device pixel: 200 pixels in 100 points under a matrix of 2
    // give 2 * 0.5 = 1. A mirrored matrix gives -1 and is refused too. Past this test m.yy is
    // positive, so rows run downwards on the device.
    if (m.xy != 0 || m.yx != 0 || std::abs(m.xx * sx - 1) > 1e-9 || std::abs(m.yy * sy - 1) > 1e-9) return false;
    auto deviceY = [&](double row) { return m.yy * (dst.y() + row * sy) + m.y0; };
    // Bilinear samples reach a row either side.
    constexpr int margin = 2;
    // A picture of 200 rows is drawn in bands of 64, 64, 64 and 8. The second unpacks rows 62 to
    // 130, its own 64 plus 2 either side, which is the 68 rows the buffer holds.
    constexpr int kBand = 64;
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const double left = std::floor(m.xx * cx0 + m.x0), right = std::ceil(m.xx * cx1 + m.x0);
    const double clipTop = std::floor(m.yy * cy0 + m.y0), clipBottom = std::ceil(m.yy * cy1 + m.y0);
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pw);
    std::vector<unsigned char> rows(size_t(stride) * size_t(kBand + 2 * margin));
    for (int first = 0; first < ph; first += kBand) {
        const int last = std::min(ph, first + kBand);
        // Neighbouring bands meet on the same whole device row.
        const double top = std::max(clipTop, first == 0 ? clipTop : std::round(deviceY(first)));
        // The first and last bands reach to the edge of the clip instead of a computed row, so
        // rounding cannot leave a gap there.
        const double bottom = std::min(clipBottom, last == ph ? clipBottom : std::round(deviceY(last)));
        // Bands outside the clip are skipped before anything is unpacked.
        if (bottom <= top) continue;
        const int from = std::max(0, first - margin), to = std::min(ph, last + margin);
        picture.unpackRows(from, to - from, rows.data(), stride);
        cairo_surface_t* band =
            cairo_image_surface_create_for_data(rows.data(), CAIRO_FORMAT_ARGB32, pw, to - from, stride);
        cairo_save(cr);
        // The band's limits are device coordinates, so the clip is set under the identity, and the
        // caller's matrix returns before the picture is placed.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_clip(cr);
        cairo_set_matrix(cr, &m);
        cairo_translate(cr, dst.x(), dst.y());
        cairo_scale(cr, sx, sy);
        // Placed at its true row in the picture, so samples fall where they would in the whole
        // picture.
        setPictureSource(cr, band, 0, from);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        // The next round overwrites rows, so the surface must let go of the buffer first.
        cairo_surface_finish(band);
        cairo_surface_destroy(band);
    }
    return true;
}

// Paints the pixel rect src of surf scaled into dst (user points). A whole picture kept packed may
// come without surf.
void paintTile(cairo_t* cr, cairo_surface_t* surf, const Rect& src0, const Rect& dst, double alpha, bool whole,
               const Image* picture = nullptr) {
    // A copy, because a shrunk picture replaces the source rectangle with its own full size.
    Rect src = src0;
    if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
    cairo_surface_t* tile = nullptr;
    if (whole && picture) {
        // A whole picture drawn clearly smaller on an upright transform: shrink it
        // once to the device size and draw that.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        if (m.xy == 0 && m.yx == 0) {
            // The target size in device pixels, without sign so that mirrored drawing counts as
            // well. A width of 0 means the picture is not to be shrunk; if scaledSurface then
            // gives nothing, the paths below still draw the original.
            const auto [pw, ph] = shrunkPixelSize(std::abs(dst.width() * m.xx), std::abs(dst.height() * m.yy),
                                                  int(src.width()), int(src.height()));
            if (pw > 0) {
                tile = picture->scaledSurface(pw, ph);
                if (tile) src = {0, 0, double(pw), double(ph)};
            }
        }
    }
    if (!tile && whole && picture && picture->isPacked()) {
        cairo_save(cr);
        // The bands fill the whole clip, so dst has to be clipped before they are drawn.
        cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
        cairo_clip(cr);
        const bool drawn = paintPackedBands(cr, *picture, dst, alpha);
        cairo_restore(cr);
        if (drawn) return;
    }
    if (!tile && !surf && picture) surf = picture->surface();  // unpacked for good
    if (!tile && !surf) return;
    // A reference for the whole picture, a sub-surface for a part. Either way tile holds one
    // reference, which the destroy at the end releases. With a sub-surface, padding repeats the
    // part's own edge, so neighbouring parts do not bleed in.
    if (!tile)
        tile = whole ? cairo_surface_reference(surf)
                     : cairo_surface_create_for_rectangle(surf, src.x(), src.y(), src.width(), src.height());
    cairo_save(cr);
    // Padding extends the source without limit, so this clip is what keeps the paint inside dst.
    cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
    cairo_clip(cr);
    cairo_translate(cr, dst.x(), dst.y());
    cairo_scale(cr, dst.width() / src.width(), dst.height() / src.height());
    setPictureSource(cr, tile, 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(tile);
}
}  // namespace

// Draws a picture whole, or in nine parts if it is stretchable, and as a coloured stencil if it is
// a template. A mode of Normal means the state's own blend mode applies; another mode overrides it
// for this draw only. alpha multiplies the state's alpha.
void Context::drawImage(const Image& img, const Rect& r0, double alpha, BlendMode mode) {
    if (img.isNull() || r0.isEmpty()) return;
    Rect rect = r0.standardized();
    // A picture kept packed is drawn from its rows (paintTile), not unpacked whole.
    cairo_surface_t* surf = img.isPacked() && !img.isStretchable() ? nullptr : img.surface();
    double pw = img.pixelWidth(), ph = img.pixelHeight(), s = img.scale();
    auto paintAll = [&](double a) {
        if (!img.isStretchable()) {
            paintTile(cr_, surf, {0, 0, pw, ph}, rect, a, true, &img);
            return;
        }
        EdgeInsets c = img.capInsets();
        // Caps keep their size unless the target is smaller than both caps.
        double fx = std::min(1.0, rect.width() / std::max(1e-9, c.left + c.right));
        // Two caps of 10 in a target 10 wide give a factor of 0.5, so each is drawn 5 wide. The
        // lower bound on the divisor covers pictures with no caps in that direction.
        double fy = std::min(1.0, rect.height() / std::max(1e-9, c.top + c.bottom));
        // Each part's source: the caps, and between them the middle. Caps that leave no middle (a
        // 14-pt button with caps of 7) stretch the pixel row or column where they meet over it, so
        // the picture's inside still fills the target.
        auto sources = [](double first, double second, double whole) {
            // Returns three from-to pairs: first cap, middle, second cap. For 14 pixels with caps
            // of 7 both inner edges are 7, so the seam is floor(7 - 0.5) = 6 and the pairs are
            // 0-7, 6-7 and 7-14.
            first = std::clamp(first, 0.0, whole);
            second = std::clamp(second, 0.0, whole);
            std::array<double, 6> from{0, first, first, second, second, whole};
            if (second - first < 1) {
                const double seam = std::clamp(std::floor((first + second) / 2 - 0.5), 0.0, std::max(0.0, whole - 1));
                from[2] = seam;
                from[3] = seam + 1;
            }
            return from;
        };
        // Cap insets are in points and the source in pixels, hence the factor s.
        const std::array<double, 6> sx = sources(c.left * s, pw - c.right * s, pw);
        const std::array<double, 6> sy = sources(c.top * s, ph - c.bottom * s, ph);
        double dx[4] = {rect.minX(), rect.minX() + c.left * fx, rect.maxX() - c.right * fx, rect.maxX()};
        double dy[4] = {rect.minY(), rect.minY() + c.top * fy, rect.maxY() - c.bottom * fy, rect.maxY()};
        // Inner seams on whole device pixels, so neighbouring tiles do not
        // both half-cover a pixel and leave a faint line.
        for (int i = 1; i <= 2; ++i) {
            double x = dx[i], y = dy[i];
            cairo_user_to_device(cr_, &x, &y);
            x = std::round(x);
            y = std::round(y);
            cairo_device_to_user(cr_, &x, &y);
            // Rounding may push a seam past the target's edge; the clamp keeps it inside.
            dx[i] = std::clamp(x, dx[0], dx[3]);
            dy[i] = std::clamp(y, dy[0], dy[3]);
        }
        // Keeps the edges in order if the seams cross. The middle then has no width, and paintTile
        // skips it.
        dx[2] = std::max(dx[2], dx[1]);
        dy[2] = std::max(dy[2], dy[1]);
        // The picture itself is not passed on, so parts are never shrunk beforehand or drawn from
        // packed rows.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                paintTile(cr_, surf, {sx[2 * i], sy[2 * j], sx[2 * i + 1] - sx[2 * i], sy[2 * j + 1] - sy[2 * j]},
                          {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, a, false);
    };
    BlendMode savedBlend = st().blend;
    if (mode != BlendMode::Normal) st().blend = mode;
    cairo_save(cr_);
    // Unbounded operators (in, dest-in...) must not reach outside the rect.
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr_);
    withShadow([&](double a) {
        a *= alpha;
        if (img.isTemplate()) {
            // Template: the fill colour through the image's alpha.
            cairo_push_group(cr_);
            // Drawn at full strength, since a goes into the fill colour below and would otherwise
            // count twice.
            paintAll(1);
            cairo_pattern_t* m = cairo_pop_group(cr_);
            setColor(cr_, st().fill, a);
            cairo_mask(cr_, m);
            cairo_pattern_destroy(m);
        } else {
            paintAll(a);
        }
    });
    cairo_restore(cr_);
    st().blend = savedBlend;
}

void Context::drawImage(const Image& img, Point at, double alpha) {
    Size s = img.size();
    drawImage(img, Rect{at.x, at.y, s.width, s.height}, alpha);
}

// Repeats the picture at its own size in points, with a tile corner at the rectangle's origin.
void Context::drawTiledImage(const Image& img, const Rect& rect) {
    if (img.isNull()) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr_);
    withShadow([&](double a) {
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(img.surface());
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        // A pattern matrix maps user space to pattern space, the reverse of a drawing matrix. One
        // point right of the rectangle's edge, at image scale 2, reads pixel 2.
        cairo_matrix_init_scale(&m, img.scale(), img.scale());
        cairo_matrix_translate(&m, -rect.x(), -rect.y());
        cairo_pattern_set_matrix(pat, &m);
        cairo_set_source(cr_, pat);
        cairo_paint_with_alpha(cr_, a);
        cairo_pattern_destroy(pat);
    });
    cairo_restore(cr_);
}

// Draws with origin as the top left of the layout. Empty text returns early and is not counted as
// a draw.
void Context::drawText(const TextLayout& layout, Point origin) {
    PangoLayout* pl = layout.pangoLayout();
    if (layout.text().empty()) return;
    ++detail::textDrawsOnThisThread();
    int visible = layout.lineCount();
    // Pango may hold more lines than the layout is to show; the extra ones are cut off by a clip.
    bool clipLines = pango_layout_get_line_count(pl) > visible;
    Size ex = layout.exactSize();
    bool runColours = false;
    for (auto& r : layout.attributedText().runs)
        runColours = runColours || r.attributes.color || r.attributes.backgroundColor;
    auto draw = [&](double a) {
        cairo_save(cr_);
        if (clipLines) {
            // Limits the height only: 10,000 units to either side leave room for glyphs that reach
            // past the layout's width.
            cairo_rectangle(cr_, origin.x - 1e4, origin.y, 2e4, ex.height);
            cairo_clip(cr_);
        }
        setColor(cr_, layout.color(), a);
        cairo_move_to(cr_, origin.x, origin.y);
        pango_cairo_show_layout(cr_, pl);
        cairo_restore(cr_);
    };
    // With a shadow this is not needed, because withShadow already draws into a group and applies
    // alpha to the result.
    if (runColours && st().alpha < 1 && !st().shadow) {
        // Run colours ignore the source alpha: composite as a group.
        cairo_push_group(cr_);
        draw(1);
        cairo_pattern_t* p = cairo_pop_group(cr_);
        paintWithShadow(p, st().alpha);
        cairo_pattern_destroy(p);
        return;
    }
    withShadow(draw);
}

void Context::drawText(const std::string& text, Point origin, const Font& font, const Color& color) {
    TextLayout l(text, font, color);
    drawText(l, origin);
}

// The rectangle acts only through the layout's width and height limits. No clip is set, and the
// text starts at the rectangle's origin without vertical centring.
void Context::drawTextInRect(const std::string& text, const Rect& rect, const Font& font, const Color& color) {
    TextLayout l(text, font, color);
    l.setMaxWidth(rect.width());
    l.setMaxHeight(rect.height());
    l.setLineBreakMode(LineBreakMode::TruncateTail);
    drawText(l, rect.origin);
}

namespace {
// Colours without a location are spread evenly by index: three colours and no locations give 0,
// 0.5 and 1. A single colour goes to 0, and surplus locations are ignored.
void addStops(cairo_pattern_t* pat, const std::vector<Color>& colors, const std::vector<double>& locations) {
    size_t n = colors.size();
    for (size_t i = 0; i < n; ++i) {
        double at = i < locations.size() ? locations[i] : (n > 1 ? i / double(n - 1) : 0);
        const Color& c = colors[i];
        cairo_pattern_add_color_stop_rgba(pat, at, c.r, c.g, c.b, c.a);
    }
}
}  // namespace

// Paints the whole clip area, the end colours continuing beyond start and end. Clip first to limit
// it, as fillLinearGradient does.
void Context::drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point start,
                                 Point end) {
    if (colors.empty()) return;
    withShadow([&](double a) {
        cairo_pattern_t* pat = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        addStops(pat, colors, locations);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_set_source(cr_, pat);
        cairo_paint_with_alpha(cr_, a);
        cairo_pattern_destroy(pat);
    });
}

void Context::fillLinearGradient(const Rect& rect, const std::vector<Color>& colors,
                                 const std::vector<double>& locations, Point start, Point end) {
    cairo_save(cr_);
    clipToRect(rect);
    drawLinearGradient(colors, locations, start, end);
    cairo_restore(cr_);
}

// Runs from the centre out to radius; beyond that the last colour fills the rest of the clip.
void Context::drawRadialGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point center,
                                 double radius) {
    if (colors.empty()) return;
    withShadow([&](double a) {
        cairo_pattern_t* pat = cairo_pattern_create_radial(center.x, center.y, 0, center.x, center.y, radius);
        addStops(pat, colors, locations);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_set_source(cr_, pat);
        cairo_paint_with_alpha(cr_, a);
        cairo_pattern_destroy(pat);
    });
}

// Redirects drawing into a group until endTransparencyLayer. The steps here (group record, Cairo
// save, clip, Cairo group, inner state) are undone there, so a save made inside the layer must be
// restored before it ends.
void Context::beginTransparencyLayer(double alpha, std::optional<Rect> bounds) {
    Group g;
    g.outer = st();
    g.alpha = alpha;
    groups_.push_back(g);
    // Lets the bounds clip end with the layer.
    cairo_save(cr_);
    if (bounds) clipToRect(*bounds);
    cairo_push_group(cr_);
    // Inside the group draw plainly; the group takes alpha, blend and shadow.
    State inner = st();
    inner.alpha = 1;
    inner.blend = BlendMode::Normal;
    inner.shadow = false;
    states_.push_back(inner);
}

// Composites the newest open layer as one picture, so overlapping shapes in it do not show through
// each other and share one shadow. Does nothing when no layer is open.
void Context::endTransparencyLayer() {
    if (groups_.empty()) return;
    Group g = groups_.back();
    groups_.pop_back();
    cairo_pattern_t* p = cairo_pop_group(cr_);
    // Ends the bounds clip before compositing, so the layer's shadow can spread beyond the bounds.
    cairo_restore(cr_);
    states_.pop_back();
    State saved = st();
    // paintWithShadow reads blend mode and shadow from the current state, so the one recorded at
    // the start is put in place for this call.
    st() = g.outer;
    paintWithShadow(p, g.alpha * g.outer.alpha);
    st() = saved;
    cairo_pattern_destroy(p);
}

// An ordinary layer; the mask only comes in at the end. Ended with endTransparencyLayer instead,
// it would be composited unmasked.
void Context::beginMaskedGroup() { beginTransparencyLayer(1); }

void Context::endMaskedGroup(const Image& maskImage, const Rect& rect) {
    endMaskedGroupWithDrawnMask([&] { drawImage(maskImage, rect); });
}

// Keeps the layer's content only where the drawn mask has alpha; the mask's colours do not count.
// drawMask runs under the layer's inner state and must leave saves and layers balanced. An empty
// function leaves the mask blank, so nothing of the content remains.
void Context::endMaskedGroupWithDrawnMask(const std::function<void()>& drawMask) {
    if (groups_.empty()) return;
    cairo_pattern_t* content = cairo_pop_group(cr_);
    cairo_push_group(cr_);
    if (drawMask) drawMask();
    cairo_pattern_t* mask = cairo_pop_group(cr_);
    // The layer's own group was popped above, so a new one takes its place, giving
    // endTransparencyLayer the one group it expects to pop.
    cairo_push_group(cr_);
    cairo_set_source(cr_, content);
    cairo_mask(cr_, mask);
    // Back in the original group, which endTransparencyLayer composites.
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(mask);
    endTransparencyLayer();
}

bool writePNG(const Image& image, const std::filesystem::path& path) { return image.writePNG(path); }

}  // namespace gfx
