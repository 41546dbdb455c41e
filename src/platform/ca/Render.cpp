#include "platform/ca/Render.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include <cairo.h>

#include "platform/ca/Layer.h"

namespace ca {
namespace {

// Where drawing can still land, in the context's point space, and the map
// from the current layer's bounds space to it. Layers whose drawing falls
// wholly outside are skipped, at every depth.
struct Visible {
    gfx::AffineTransform toContext;
    gfx::Rect clip;
    bool cull = true;  // off inside masks, which are drawn whole
};

void renderPlaced(const Layer& model, gfx::Context& ctx, const Layer* parent, const Visible& outer);

// A margin for antialiased edges and rounding.
constexpr double kEdge = 1;

bool overlaps(const gfx::Rect& a, const gfx::Rect& b) {
    return a.minX() - kEdge < b.maxX() && b.minX() < a.maxX() + kEdge && a.minY() - kEdge < b.maxY() &&
           b.minY() < a.maxY() + kEdge;
}

bool hasShadow(const Layer& l) { return l.shadowColor().a * l.shadowOpacity() > 0; }

// The blurred shadows of layers drawn so far (not those a layer's own drawing paints).
int& layerShadowBlurs() {
    static int blurs = 0;
    return blurs;
}

// Grows r by what a shadow of the layer can add around it.
gfx::Rect withShadow(const Layer& l, gfx::Rect r) {
    double grow = 2 * l.shadowRadius() + 2;
    gfx::Size o = l.shadowOffset();
    return gfx::Rect{r.x() + std::min(0.0, o.width) - grow, r.y() + std::min(0.0, o.height) - grow,
                     r.width() + std::abs(o.width) + 2 * grow, r.height() + std::abs(o.height) + 2 * grow};
}

gfx::Rect contentsRect(const Layer& l, const gfx::Image& img) {
    const gfx::Rect& b = l.bounds();
    double scale = img.scale() != 1 ? img.scale() : l.contentsScale.get();
    gfx::Size n{img.pixelWidth() / scale, img.pixelHeight() / scale};
    auto at = [&](double fx, double fy) {
        return gfx::Rect{b.x() + (b.width() - n.width) * fx, b.y() + (b.height() - n.height) * fy, n.width, n.height};
    };
    switch (l.contentsGravity) {
        case ContentsGravity::Resize:
            return b;
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            if (n.width <= 0 || n.height <= 0) return b;
            double sx = b.width() / n.width, sy = b.height() / n.height;
            double s = l.contentsGravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            double w = n.width * s, h = n.height * s;
            return {b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h};
        }
        case ContentsGravity::Center:
            return at(0.5, 0.5);
        case ContentsGravity::Top:
            return at(0.5, 0);
        case ContentsGravity::Bottom:
            return at(0.5, 1);
        case ContentsGravity::Left:
            return at(0, 0.5);
        case ContentsGravity::Right:
            return at(1, 0.5);
        case ContentsGravity::TopLeft:
            return at(0, 0);
        case ContentsGravity::TopRight:
            return at(1, 0);
        case ContentsGravity::BottomLeft:
            return at(0, 1);
        case ContentsGravity::BottomRight:
            return at(1, 1);
    }
    return b;
}

gfx::Path boundsPath(const Layer& l) {
    return l.cornerRadius() > 0 ? gfx::Path::roundedRect(l.bounds(), l.cornerRadius()) : gfx::Path::rect(l.bounds());
}

// What the layer itself draws (background, contents, own drawing, border and
// shadow) lies inside this rect of its bounds space.
gfx::Rect ownExtent(const Layer& l) {
    gfx::Rect r = l.bounds();
    if (!l.contents.get().isNull() && !l.masksToBounds) r = r.unionWith(contentsRect(l, l.contents));
    if (hasShadow(l)) {
        if (l.shadowPath.get()) r = r.unionWith(l.shadowPath.get()->bounds());
        r = withShadow(l, r);
    }
    return r;
}

// The sublayers of model (drawn in l, its presentation) that can reach the
// clip, in sublayer order: the kept extents find them without placing the
// others, so a long list costs what its rows in view cost.
std::vector<const Layer*> sublayersInView(const Layer& model, const Layer& l, const Visible& inner) {
    const auto& subs = model.sublayers();
    std::vector<const Layer*> out;
    if (!inner.cull || !l.sublayerTransform.get().isIdentity() || !inner.toContext.isInvertible()) {
        out.reserve(subs.size());
        for (auto& s : subs) out.push_back(s.get());
        return out;
    }
    const Layer::SublayerExtents& ext = model.sublayerExtents();
    gfx::Rect clip = inner.toContext.inverted().apply(inner.clip.inset(-kEdge, -kEdge));
    auto meets = [&](const gfx::Rect& r) {
        return r.minX() < clip.maxX() && clip.minX() < r.maxX() && r.minY() < clip.maxY() && clip.minY() < r.maxY();
    };
    // The bounded entries that can meet the clip lie in [first, last).
    size_t first = 0, last = ext.bounded.size();
    if (ext.axis != Layer::SublayerExtents::Axis::None) {
        bool y = ext.axis == Layer::SublayerExtents::Axis::Y;
        double lo = y ? clip.minY() : clip.minX(), hi = y ? clip.maxY() : clip.maxX();
        // Before first every entry ends at or before the clip begins.
        first = size_t(std::upper_bound(ext.farEdge.begin(), ext.farEdge.end(), lo) - ext.farEdge.begin());
        // From last on every entry begins at or past the clip's end.
        last = size_t(std::lower_bound(ext.bounded.begin() + (std::ptrdiff_t)first, ext.bounded.end(), hi,
                                       [y](const Layer::SublayerExtents::Entry& e, double v) {
                                           return (y ? e.rect.minY() : e.rect.minX()) < v;
                                       }) -
                      ext.bounded.begin());
    }
    auto u = ext.unbounded.begin();
    for (size_t i = first; i < last; ++i) {
        const auto& e = ext.bounded[i];
        for (; u != ext.unbounded.end() && *u < e.index; ++u) out.push_back(subs[*u].get());
        if (meets(e.rect)) out.push_back(subs[e.index].get());
    }
    for (; u != ext.unbounded.end(); ++u) out.push_back(subs[*u].get());
    return out;
}

// What of l's bounds its own drawing will paint over opaquely, asked with the clip that drawing
// gets below (bounds clip included).
std::optional<gfx::Rect> opaquelyDrawn(const Layer& model, const Layer& l, gfx::Context& ctx) {
    if (&model != &l || !l.opaqueDrawingRect) return std::nullopt;
    ctx.save();
    if (l.masksToBounds) ctx.clipToPath(boundsPath(l));
    if (!l.drawsOutsideBounds) ctx.clipToRect(l.bounds());
    std::optional<gfx::Rect> r = l.opaqueDrawingRect(ctx);
    ctx.restore();
    if (r) r = r->intersection(l.bounds());
    return r && r->width() > 0 && r->height() > 0 ? r : std::nullopt;
}

// The background outside covered: the strips above, below, left and right of it.
void fillAround(gfx::Context& ctx, const gfx::Rect& b, const gfx::Rect& covered, const gfx::Color& c) {
    constexpr double kNone = 1e-9;  // rounding in the cover's edges, not a strip
    const double x0 = covered.minX(), x1 = covered.maxX(), y0 = covered.minY(), y1 = covered.maxY();
    if (y0 > b.minY() + kNone) ctx.fillRect({b.minX(), b.minY(), b.width(), y0 - b.minY()}, c);
    if (y1 < b.maxY() - kNone) ctx.fillRect({b.minX(), y1, b.width(), b.maxY() - y1}, c);
    if (x0 > b.minX() + kNone) ctx.fillRect({b.minX(), y0, x0 - b.minX(), y1 - y0}, c);
    if (x1 < b.maxX() - kNone) ctx.fillRect({x1, y0, b.maxX() - x1, y1 - y0}, c);
}

// How far from a pixel's edge a coordinate in pixels still counts as on it (Cairo keeps 1/256).
constexpr double kExactPixel = 1e-6;

// Whether a layer paints its whole frame opaquely, whatever lies under it: an opaque background
// drawn as is (not seen through, turned, rounded, masked, shadowed or animated), and not left to
// an own drawing's word that it covers the background.
bool paintsFrameOpaquely(const Layer& s) {
    const auto& bg = s.backgroundColor();
    return bg && bg->a >= 1 && !s.isHidden() && s.opacity() >= 1 && s.cornerRadius() <= 0 && !s.mask && !hasShadow(s) &&
           !s.hasAnimations() && s.transform().isIdentity() && !s.opaqueDrawingRect;
}

// Rects lying side by side along one axis with the same extent across it become one, where their
// seam falls on a pixel's edge: two edges sharing a pixel each cover part of it and leave the rest
// blended with what is under them. toPixels maps a coordinate along the axis to pixels.
template <class ToPixels>
std::vector<gfx::Rect> joinedAlong(std::vector<gfx::Rect> rs, bool vertical, ToPixels toPixels) {
    auto lo = [vertical](const gfx::Rect& r) { return vertical ? r.minY() : r.minX(); };
    auto hi = [vertical](const gfx::Rect& r) { return vertical ? r.maxY() : r.maxX(); };
    auto acrossLo = [vertical](const gfx::Rect& r) { return vertical ? r.minX() : r.minY(); };
    auto acrossHi = [vertical](const gfx::Rect& r) { return vertical ? r.maxX() : r.maxY(); };
    std::sort(rs.begin(), rs.end(), [&](const gfx::Rect& a, const gfx::Rect& c) {
        if (acrossLo(a) != acrossLo(c)) return acrossLo(a) < acrossLo(c);
        if (acrossHi(a) != acrossHi(c)) return acrossHi(a) < acrossHi(c);
        return lo(a) < lo(c);
    });
    std::vector<gfx::Rect> out;
    for (const auto& r : rs) {
        if (!out.empty()) {
            gfx::Rect& last = out.back();
            if (acrossLo(last) == acrossLo(r) && acrossHi(last) == acrossHi(r) && lo(r) <= hi(last) &&
                std::ceil(toPixels(lo(r)) - kExactPixel) <= std::floor(toPixels(hi(last)) + kExactPixel)) {
                last = last.unionWith(r);
                continue;
            }
        }
        out.push_back(r);
    }
    return out;
}

// The most sublayers searched for a cover: the rows of a list in view and the parts of a screen.
constexpr size_t kMostCovering = 64;

// A rect of l's bounds that its sublayers paint over opaquely (rows or columns of them side by side
// count as one), shrunk to whole pixels: l's background under it would be painted over unseen.
std::optional<gfx::Rect> coveredBySublayers(const Layer& model, const Layer& l, const gfx::Context& ctx) {
    const auto& subs = model.sublayers();
    if (subs.empty() || subs.size() > kMostCovering || !l.sublayerTransform.get().isIdentity()) return std::nullopt;
    // What the sublayers draw lands as drawn: no alpha, blend or shadow applies on the way.
    if (ctx.alpha() < 1 || ctx.blendMode() != gfx::BlendMode::Normal || ctx.hasShadow()) return std::nullopt;
    const gfx::AffineTransform t = ctx.transform();
    if (t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0) return std::nullopt;
    const gfx::Rect& b = l.bounds();
    std::vector<gfx::Rect> rects;
    for (const auto& s : subs) {
        if (!paintsFrameOpaquely(*s)) continue;
        gfx::Rect f = s->frame().intersection(b);
        if (f.width() > 0 && f.height() > 0) rects.push_back(f);
    }
    if (rects.empty()) return std::nullopt;
    const double px = ctx.scale();
    rects = joinedAlong(std::move(rects), true, [&](double y) { return (t.d * y + t.ty) * px; });
    rects = joinedAlong(std::move(rects), false, [&](double x) { return (t.a * x + t.tx) * px; });
    const gfx::Rect* best = &rects.front();
    for (const auto& r : rects)
        if (r.width() * r.height() > best->width() * best->height()) best = &r;
    // A pixel the cover only partly paints blends with what is under it: that part keeps its background.
    const double x0 = std::ceil((t.a * best->minX() + t.tx) * px - kExactPixel);
    const double x1 = std::floor((t.a * best->maxX() + t.tx) * px + kExactPixel);
    const double y0 = std::ceil((t.d * best->minY() + t.ty) * px - kExactPixel);
    const double y1 = std::floor((t.d * best->maxY() + t.ty) * px + kExactPixel);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const double ux0 = (x0 / px - t.tx) / t.a, ux1 = (x1 / px - t.tx) / t.a;
    const double uy0 = (y0 / px - t.ty) / t.d, uy1 = (y1 / px - t.ty) / t.d;
    return gfx::Rect{ux0, uy0, ux1 - ux0, uy1 - uy0};
}

// Background, contents, drawing, sublayers and border of l (presentation
// values) with the tree of model; own content only when drawOwn.
void drawBody(const Layer& model, const Layer& l, gfx::Context& ctx, const Visible& here, bool drawOwn) {
    const gfx::Rect& b = l.bounds();
    double r = l.cornerRadius();
    if (drawOwn && l.backgroundColor() && l.backgroundColor()->a > 0) {
        if (r > 0)
            ctx.fillPath(gfx::Path::roundedRect(b, r), *l.backgroundColor());
        else if (auto covered = opaquelyDrawn(model, l, ctx))
            fillAround(ctx, b, *covered, *l.backgroundColor());
        else if (auto hidden = coveredBySublayers(model, l, ctx))
            fillAround(ctx, b, *hidden, *l.backgroundColor());
        else
            ctx.fillRect(b, *l.backgroundColor());
    }
    bool clip = l.masksToBounds;
    if (clip) {
        ctx.save();
        ctx.clipToPath(boundsPath(l));
    }
    if (drawOwn && !l.contents.get().isNull()) {
        gfx::Rect cr = contentsRect(l, l.contents);
        ctx.save();
        if (l.contentsGravity == ContentsGravity::ResizeAspectFill) ctx.clipToRect(b);
        gfx::Image img = l.contents;
        if (l.contentsTint) {
            img = img.asTemplate();
            ctx.setFillColor(*l.contentsTint);
        }
        ctx.drawImage(img, cr);
        ctx.restore();
    }
    // Own drawing stays inside the bounds, as on a bounds-sized backing store.
    if (drawOwn) {
        ctx.save();
        if (!l.drawsOutsideBounds) ctx.clipToRect(b);
        l.drawInContext(ctx);
        ctx.restore();
    }
    if (!model.sublayers().empty()) {
        Visible inner = here;
        if (clip) inner.clip = inner.clip.intersection(here.toContext.apply(b));
        std::vector<const Layer*> order = sublayersInView(model, l, inner);
        if (!order.empty()) {
            double z = order.front()->zPosition;
            bool sameZ = std::all_of(order.begin(), order.end(), [&](const Layer* s) { return s->zPosition == z; });
            // Stable by zPosition, so equal ones keep their order (as among all sublayers).
            if (!sameZ)
                std::stable_sort(order.begin(), order.end(),
                                 [](const Layer* a, const Layer* c) { return a->zPosition < c->zPosition; });
            for (const Layer* s : order) renderPlaced(*s, ctx, &l, inner);
        }
    }
    if (clip) ctx.restore();
    if (drawOwn && l.borderWidth() > 0 && l.borderColor().a > 0) {
        double w = l.borderWidth();
        gfx::Rect in = b.inset(w / 2, w / 2);
        gfx::Path p = r > 0 ? gfx::Path::roundedRect(in, std::max(0.0, r - w / 2)) : gfx::Path::rect(in);
        ctx.strokePath(p, l.borderColor(), w);
    }
}

// The layer in its own bounds space: opacity, shadow and mask groups.
void renderSelf(const Layer& model, const Layer& l, gfx::Context& ctx, const Visible& here) {
    bool drawOwn = true;
    if (here.cull) {
        // A layer drawing past its bounds (text whose glyphs overhang) is never judged by them.
        drawOwn = l.drawsOutsideBounds || overlaps(here.toContext.apply(ownExtent(l)), here.clip);
        // Nothing of its own to show, and sublayers clipped to it or none at all.
        if (!drawOwn && (model.sublayers().empty() || l.masksToBounds)) return;
    }
    double opacity = l.opacity();
    gfx::Color sc = l.shadowColor();
    sc.a *= l.shadowOpacity();
    bool shadow = sc.a > 0;
    if (shadow && l.shadowPath.get() && drawOwn) {
        ctx.save();
        ctx.setAlpha(ctx.alpha() * opacity);
        ctx.setShadow(l.shadowOffset(), l.shadowRadius(), sc);
        int before = ctx.blurredShadows();
        ctx.drawShadowOfPath(*l.shadowPath.get());
        layerShadowBlurs() += ctx.blurredShadows() - before;
        ctx.restore();
        shadow = false;
    }
    bool group = opacity < 1 || shadow || l.mask;
    if (!group) {
        drawBody(model, l, ctx, here, drawOwn);
        return;
    }
    ctx.save();
    if (shadow) ctx.setShadow(l.shadowOffset(), l.shadowRadius(), sc);
    // Without sublayers sticking out, the group needs only the bounds.
    std::optional<gfx::Rect> extent;
    if (l.masksToBounds || model.sublayers().empty()) extent = l.bounds();
    ctx.beginTransparencyLayer(opacity, extent);
    if (l.mask) {
        ctx.beginMaskedGroup();
        drawBody(model, l, ctx, here, drawOwn);
        const Layer& mask = *l.mask;
        Visible whole{here.toContext, here.clip, false};
        ctx.endMaskedGroupWithDrawnMask([&] { renderPlaced(mask, ctx, nullptr, whole); });
    } else {
        drawBody(model, l, ctx, here, drawOwn);
    }
    int before = ctx.blurredShadows();
    ctx.endTransparencyLayer();
    layerShadowBlurs() += ctx.blurredShadows() - before;
    ctx.restore();
}

// The map from l's bounds space to its parent's (presentation values both).
gfx::AffineTransform placement(const Layer& l, const Layer* parent) {
    const gfx::Rect& b = l.bounds();
    gfx::Point a{b.x() + l.anchorPoint().x * b.width(), b.y() + l.anchorPoint().y * b.height()};
    gfx::AffineTransform t;
    bool parentTransform = parent && !parent->sublayerTransform.get().isIdentity();
    if (!parentTransform && l.transform().isIdentity()) {
        // Most layers are only placed: skip the matrix products.
        t = gfx::AffineTransform::translation(l.position().x - a.x, l.position().y - a.y);
    } else {
        gfx::Transform3D m = gfx::Transform3D::translation(-a.x, -a.y)
                                 .concat(l.transform())
                                 .concat(gfx::Transform3D::translation(l.position().x, l.position().y));
        if (parentTransform) {
            gfx::Point c = parent->bounds().center();
            m = m.concat(gfx::Transform3D::translation(-c.x, -c.y))
                    .concat(parent->sublayerTransform)
                    .concat(gfx::Transform3D::translation(c.x, c.y));
        }
        t = m.affineApproximation(b);
    }
    return t;
}

void renderPlaced(const Layer& model, gfx::Context& ctx, const Layer* parent, const Visible& outer) {
    std::shared_ptr<Layer> pres = model.hasAnimations() ? model.presentation() : nullptr;
    const Layer& l = pres ? *pres : model;
    if (l.isHidden() || l.opacity() <= 0) return;
    gfx::AffineTransform t = placement(l, parent);
    if (!t.isInvertible()) return;  // collapsed to a line: nothing to see
    Visible here{t.concat(outer.toContext), outer.clip, outer.cull};
    // Wholly out of view with nothing that could reach in: not even placed.
    if (here.cull && (model.sublayers().empty() || l.masksToBounds) &&
        !overlaps(here.toContext.apply(ownExtent(l)), here.clip))
        return;
    ctx.save();
    ctx.concat(t);
    renderSelf(model, l, ctx, here);
    ctx.restore();
}

// The context's clip in its point space, and the map to it.
Visible visibleIn(const gfx::Context& ctx) {
    gfx::AffineTransform toContext = ctx.transform();
    return {toContext, toContext.apply(ctx.clipBounds()), true};
}
}  // namespace

void render(const Layer& layer, gfx::Context& ctx) { renderPlaced(layer, ctx, nullptr, visibleIn(ctx)); }

void renderContents(const Layer& model, gfx::Context& ctx) {
    std::shared_ptr<Layer> pres = model.hasAnimations() ? model.presentation() : nullptr;
    const Layer& l = pres ? *pres : model;
    if (l.isHidden() || l.opacity() <= 0) return;
    renderSelf(model, l, ctx, visibleIn(ctx));
}

gfx::Image renderToImage(const Layer& layer, double scale) {
    const gfx::Rect& b = layer.bounds();
    gfx::Context ctx(b.size, scale);
    ctx.translate(-b.x(), -b.y());
    renderContents(layer, ctx);
    return ctx.takeImage();
}

// Clears what cr draws on (within its clip) and draws the layer's tree there; returns how many
// shadows that drawing blurred.
static int clearAndRender(cairo_t* cr, const Layer& layer, double scale) {
    const gfx::Rect& b = layer.bounds();
    // A layer painting all of the bitmap opaquely leaves nothing of the old pixels to clear.
    cairo_surface_t* target = cairo_get_target(cr);
    const bool paintsAll = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE && paintsFrameOpaquely(layer) &&
                           b.width() * scale >= cairo_image_surface_get_width(target) &&
                           b.height() * scale >= cairo_image_surface_get_height(target);
    if (!paintsAll) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    gfx::Context ctx(cr, b.size, scale);
    ctx.translate(-b.x(), -b.y());
    renderContents(layer, ctx);
    return ctx.blurredShadows();
}

gfx::Image renderToImage(const Layer& layer, double scale, gfx::Image&& recycled) {
    const gfx::Rect& b = layer.bounds();
    gfx::Image frame = std::move(recycled);
    scale = scale > 0 ? scale : 1;
    int w = std::max(1, (int)std::ceil(b.width() * scale - 1e-9));
    int h = std::max(1, (int)std::ceil(b.height() * scale - 1e-9));
    if (!frame.isSoleHolder() || frame.pixelWidth() != w || frame.pixelHeight() != h || frame.scale() != scale)
        return renderToImage(layer, scale);
    cairo_t* cr = cairo_create(frame.surface());
    clearAndRender(cr, layer, scale);
    cairo_destroy(cr);
    cairo_surface_flush(frame.surface());
    cairo_surface_mark_dirty(frame.surface());
    return frame;
}

bool writePNG(const Layer& layer, double scale, const std::filesystem::path& path) {
    return renderToImage(layer, scale).writePNG(path);
}

const Layer::SublayerExtents& Layer::sublayerExtents() const {
    if (extents_ && extentsValid_ && extents_->epoch == drawPropertyEpoch()) return *extents_;
    if (!extents_) extents_ = std::make_shared<SublayerExtents>();
    SublayerExtents& e = *extents_;
    e.bounded.clear();
    e.unbounded.clear();
    e.farEdge.clear();
    e.reach = {};
    for (size_t i = 0; i < sublayers_.size(); ++i) {
        const Layer& s = *sublayers_[i];
        std::optional<gfx::Rect> own = s.drawExtent();
        if (!own) {
            e.unbounded.push_back(std::uint32_t(i));
            continue;
        }
        gfx::Rect r;
        if (s.transform().isIdentity()) {
            const gfx::Rect& sb = s.bounds();
            r = own->offset(s.position().x - sb.x() - s.anchorPoint().x * sb.width(),
                            s.position().y - sb.y() - s.anchorPoint().y * sb.height());
        } else {
            r = s.transformToSuperlayer().apply(*own);
        }
        e.bounded.push_back({r, std::uint32_t(i)});
        e.reach = e.reach.unionWith(r);
    }
    // A list of rows or columns in order is searched instead of walked.
    constexpr size_t kSearched = 16;
    e.axis = SublayerExtents::Axis::None;
    if (e.bounded.size() >= kSearched) {
        auto ordered = [&](bool y) {
            for (size_t i = 1; i < e.bounded.size(); ++i) {
                const gfx::Rect &a = e.bounded[i - 1].rect, &c = e.bounded[i].rect;
                if ((y ? c.minY() : c.minX()) < (y ? a.minY() : a.minX())) return false;
            }
            return true;
        };
        if (ordered(true))
            e.axis = SublayerExtents::Axis::Y;
        else if (ordered(false))
            e.axis = SublayerExtents::Axis::X;
        if (e.axis != SublayerExtents::Axis::None) {
            bool y = e.axis == SublayerExtents::Axis::Y;
            double far = -std::numeric_limits<double>::infinity();
            e.farEdge.reserve(e.bounded.size());
            for (const auto& b : e.bounded) {
                far = std::max(far, y ? b.rect.maxY() : b.rect.maxX());
                e.farEdge.push_back(far);
            }
        }
    }
    e.epoch = drawPropertyEpoch();
    extentsValid_ = true;
    return e;
}

std::optional<gfx::Rect> Layer::drawExtent() const {
    if (hasAnimations() || drawsOutsideBounds) return std::nullopt;
    gfx::Rect r = ownExtent(*this);
    if (masksToBounds || sublayers_.empty()) return r;
    if (!sublayerTransform.get().isIdentity()) return std::nullopt;
    const SublayerExtents& e = sublayerExtents();
    if (!e.unbounded.empty()) return std::nullopt;
    if (e.bounded.empty()) return r;
    // A shadow without its own path follows the sublayers too.
    return r.unionWith(hasShadow(*this) ? withShadow(*this, e.reach) : e.reach);
}

}  // namespace ca

namespace ca {
namespace {

// What a frame's walk finds: each layer in view with where it draws and what it shows, and the
// blurred shadows, which a repaint either covers whole or leaves alone.
struct FrameWalk {
    std::unordered_map<const Layer*, FrameRenderer::Seen>& seen;
    std::vector<gfx::Rect>& blurred;
};

// What the sublayers inherit from the groups above them: a change of a group's opacity, shadow or
// mask changes how all of them show; a shadow reaches around them by spread.
struct Inherited {
    std::uint64_t groups = 0;
    double spread = 0;
};

double scaleOf(const gfx::AffineTransform& t) { return std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d)); }

void addTransform(DrawDigest& d, const gfx::AffineTransform& t) {
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) d.add(v);
}

// The properties renderSelf and drawBody read from the layer itself.
void addOwnState(DrawDigest& d, const Layer& l) {
    d.add(l.bounds());
    d.add(l.opacity());
    d.add(l.backgroundColor());
    d.add(l.cornerRadius());
    d.add(l.borderWidth());
    d.add(l.borderColor());
    d.add(l.shadowColor());
    d.add(l.shadowOpacity());
    d.add(l.shadowOffset().width);
    d.add(l.shadowOffset().height);
    d.add(l.shadowRadius());
    d.add(l.shadowPath.get().has_value());
    if (l.shadowPath.get()) d.add(*l.shadowPath.get());
    d.add(l.masksToBounds.get());
    d.add(std::uint64_t(l.contents.get().pixelsSerial()));
    d.add(l.contents.get().scale());
    d.add(int(l.contentsGravity.get()));
    d.add(l.contentsScale.get());
    d.add(l.contentsTint);
    d.add(l.drawsOutsideBounds.get());
    d.add(l.allowsEdgeAntialiasing);
    d.add(l.sublayerTransform.get());
    d.add(l.zPosition);
    d.add(bool(l.drawFn));
    d.add(static_cast<const void*>(l.delegate.lock().get()));
    d.add(std::uint64_t(l.displaySerial()));
    l.addDrawnState(d);
}

// A mask is drawn whole: all of it counts, wherever it lies.
void addMask(DrawDigest& d, const Layer& model) {
    std::shared_ptr<Layer> pres = model.hasAnimations() ? model.presentation() : nullptr;
    const Layer& m = pres ? *pres : model;
    d.add(m.isHidden());
    d.add(m.position());
    d.add(m.anchorPoint());
    d.add(m.transform());
    addOwnState(d, m);
    d.add(std::uint64_t(model.sublayers().size()));
    for (const auto& s : model.sublayers()) addMask(d, *s);
}

void walkSelf(const Layer& model, const Layer& l, const Visible& here, const Inherited& in, const Layer* before,
              FrameWalk& w);

// Mirrors renderPlaced: the layers it would draw, placed as it would place them.
void walkPlaced(const Layer& model, const Layer* parent, const Visible& outer, const Inherited& in, const Layer* before,
                FrameWalk& w) {
    std::shared_ptr<Layer> pres = model.hasAnimations() ? model.presentation() : nullptr;
    const Layer& l = pres ? *pres : model;
    if (l.isHidden() || l.opacity() <= 0) return;
    gfx::AffineTransform t = placement(l, parent);
    if (!t.isInvertible()) return;
    Visible here{t.concat(outer.toContext), outer.clip, outer.cull};
    if (here.cull && (model.sublayers().empty() || l.masksToBounds) &&
        !overlaps(here.toContext.apply(ownExtent(l)), here.clip))
        return;
    walkSelf(model, l, here, in, before, w);
}

// Mirrors renderSelf and drawBody.
void walkSelf(const Layer& model, const Layer& l, const Visible& here, const Inherited& in, const Layer* before,
              FrameWalk& w) {
    bool drawOwn = true;
    if (here.cull) {
        drawOwn = l.drawsOutsideBounds || overlaps(here.toContext.apply(ownExtent(l)), here.clip);
        if (!drawOwn && (model.sublayers().empty() || l.masksToBounds)) return;
    }
    DrawDigest d;
    d.add(in.groups);
    // The layer drawn just before it among its siblings: a change of order shows.
    d.add(static_cast<const void*>(before));
    addTransform(d, here.toContext);
    d.add(here.clip);
    d.add(drawOwn);
    addOwnState(d, l);
    d.add(bool(l.mask));
    if (l.mask) addMask(d, *l.mask);
    gfx::Rect extent;
    if (drawOwn) {
        gfx::Rect r;
        if (!l.drawsOutsideBounds)
            r = here.toContext.apply(ownExtent(l));
        else if (l.inkExtent)
            r = here.toContext.apply(l.inkExtent().unionWith(ownExtent(l)));
        else
            r = here.clip;
        extent = r.inset(-in.spread - kEdge, -in.spread - kEdge).intersection(here.clip);
    }
    w.seen[&model] = {extent, d.value()};

    gfx::Color sc = l.shadowColor();
    sc.a *= l.shadowOpacity();
    const bool shadow = sc.a > 0;
    const bool groupShadow = shadow && !l.shadowPath.get();
    if (shadow && l.shadowRadius() > 0) {
        std::optional<gfx::Rect> reach = groupShadow ? model.drawExtent() : std::optional<gfx::Rect>(ownExtent(l));
        gfx::Rect r = reach ? here.toContext.apply(*reach) : here.clip;
        w.blurred.push_back(r.inset(-in.spread - kEdge, -in.spread - kEdge).intersection(here.clip));
    }
    if (model.sublayers().empty()) return;

    Inherited inner = in;
    if (l.opacity() < 1 || groupShadow || l.mask) {
        DrawDigest g;
        g.add(in.groups);
        g.add(static_cast<const void*>(&model));
        g.add(l.opacity());
        if (groupShadow) {
            g.add(sc);
            g.add(l.shadowOffset().width);
            g.add(l.shadowOffset().height);
            g.add(l.shadowRadius());
            const gfx::Size o = l.shadowOffset();
            inner.spread +=
                (2 * l.shadowRadius() + 2 + std::max(std::abs(o.width), std::abs(o.height))) * scaleOf(here.toContext);
        }
        g.add(bool(l.mask));
        if (l.mask) addMask(g, *l.mask);
        inner.groups = g.value();
    }
    Visible sub = here;
    if (l.masksToBounds) sub.clip = sub.clip.intersection(here.toContext.apply(l.bounds()));
    std::vector<const Layer*> order = sublayersInView(model, l, sub);
    if (order.empty()) return;
    double z = order.front()->zPosition;
    if (!std::all_of(order.begin(), order.end(), [&](const Layer* s) { return s->zPosition == z; }))
        std::stable_sort(order.begin(), order.end(),
                         [](const Layer* a, const Layer* c) { return a->zPosition < c->zPosition; });
    const Layer* previous = nullptr;
    for (const Layer* s : order) {
        walkPlaced(*s, &l, sub, inner, previous, w);
        previous = s;
    }
}

// A rect in points to the whole pixels it touches, within the frame.
std::optional<FrameRenderer::PixelRect> pixelsOf(const gfx::Rect& r, double scale, int w, int h) {
    if (r.isEmpty()) return std::nullopt;
    int x0 = std::max(0, (int)std::floor(r.minX() * scale)), y0 = std::max(0, (int)std::floor(r.minY() * scale));
    int x1 = std::min(w, (int)std::ceil(r.maxX() * scale)), y1 = std::min(h, (int)std::ceil(r.maxY() * scale));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return FrameRenderer::PixelRect{x0, y0, x1 - x0, y1 - y0};
}

long long area(const FrameRenderer::PixelRect& r) { return (long long)r.width * r.height; }

FrameRenderer::PixelRect unite(const FrameRenderer::PixelRect& a, const FrameRenderer::PixelRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rects that overlap, or whose union wastes little, become one: fewer repaints of the tree.
std::vector<FrameRenderer::PixelRect> merged(std::vector<FrameRenderer::PixelRect> rects) {
    constexpr size_t kMost = 8;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rects.size() && !again; ++i)
            for (size_t j = i + 1; j < rects.size() && !again; ++j) {
                FrameRenderer::PixelRect u = unite(rects[i], rects[j]);
                if (area(u) * 3 <= (area(rects[i]) + area(rects[j])) * 4 || rects.size() > kMost) {
                    rects[i] = u;
                    rects.erase(rects.begin() + (std::ptrdiff_t)j);
                    again = true;
                }
            }
    }
    return rects;
}

}  // namespace

gfx::Image FrameRenderer::draw(const Layer& layer, double scale, bool whole) {
    scale = scale > 0 ? scale : 1;
    const gfx::Rect& b = layer.bounds();
    const int w = std::max(1, (int)std::ceil(b.width() * scale - 1e-9));
    const int h = std::max(1, (int)std::ceil(b.height() * scale - 1e-9));
    const bool kept = !frame_.isNull() && frame_.isSoleHolder() && frame_.pixelWidth() == w &&
                      frame_.pixelHeight() == h && frame_.scale() == scale;
    if (!kept) frame_ = gfx::Image::blank(w, h, scale);
    cairo_t* cr = cairo_create(frame_.surface());
    cairo_scale(cr, scale, scale);

    // Where every layer in view draws now, in the drawing's own point space.
    std::unordered_map<const Layer*, Seen> now;
    now.reserve(seen_.size() + 16);
    std::vector<gfx::Rect> blurred;
    cairo_save(cr);
    {
        gfx::Context ctx(cr, b.size, scale);
        ctx.translate(-b.x(), -b.y());
        std::shared_ptr<Layer> pres = layer.hasAnimations() ? layer.presentation() : nullptr;
        const Layer& l = pres ? *pres : layer;
        FrameWalk walk{now, blurred};
        if (!l.isHidden() && l.opacity() > 0) walkSelf(layer, l, visibleIn(ctx), {}, nullptr, walk);
    }
    cairo_restore(cr);

    // Where something changed: where the changed layers were and where they are now.
    std::vector<gfx::Rect> damage;
    if (kept && !whole) {
        for (const auto& [key, s] : now) {
            auto it = seen_.find(key);
            if (it == seen_.end()) {
                damage.push_back(s.extent);
            } else if (it->second.digest != s.digest || it->second.extent != s.extent) {
                damage.push_back(it->second.extent);
                damage.push_back(s.extent);
            }
        }
        for (const auto& [key, s] : seen_)
            if (!now.count(key)) damage.push_back(s.extent);
        // A blurred shadow reads the pixels around what it shadows: repainted whole or not at all.
        std::vector<bool> taken(blurred.size(), false);
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < blurred.size(); ++i) {
                if (taken[i] || blurred[i].isEmpty()) continue;
                if (std::any_of(damage.begin(), damage.end(),
                                [&](const gfx::Rect& r) { return overlaps(r, blurred[i]); })) {
                    damage.push_back(blurred[i]);
                    taken[i] = grew = true;
                }
            }
        }
    }
    seen_ = std::move(now);

    changed_.clear();
    bool full = !kept || whole;
    if (!full) {
        std::vector<PixelRect> rects;
        for (const auto& r : damage)
            if (auto p = pixelsOf(r, scale, w, h)) rects.push_back(*p);
        changed_ = merged(std::move(rects));
        long long covered = 0;
        for (const auto& r : changed_) covered += area(r);
        // Most of the frame changed: one repaint of all of it costs less than several.
        full = covered * 3 > (long long)w * h * 2;
    }
    const int layerBlurs = layerShadowBlurs();
    int blurs = 0;
    auto paint = [&](const PixelRect* r) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        if (r) {
            cairo_rectangle(cr, r->x, r->y, r->width, r->height);
            cairo_clip(cr);
        }
        blurs += clearAndRender(cr, layer, scale);
        cairo_restore(cr);
    };
    if (!full) {
        for (const auto& r : changed_) paint(&r);
        // A layer's own drawing blurred a shadow the repaint may have cut: drawn whole after all.
        if (blurs > layerShadowBlurs() - layerBlurs) full = true;
    }
    if (full) {
        changed_.assign(1, PixelRect{0, 0, w, h});
        paint(nullptr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(frame_.surface());
    cairo_surface_mark_dirty(frame_.surface());
    return frame_;
}

void FrameRenderer::reset() {
    frame_ = {};
    seen_.clear();
    changed_.clear();
}

}  // namespace ca
