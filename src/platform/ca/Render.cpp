#include "platform/ca/Render.h"

#include <algorithm>

#include "platform/ca/Layer.h"

namespace ca {
namespace {
void renderPlaced(const Layer& model, gfx::Context& ctx, const Layer* parent);

gfx::Rect contentsRect(const Layer& l, const gfx::Image& img) {
    const gfx::Rect& b = l.bounds();
    double scale = img.scale() != 1 ? img.scale() : l.contentsScale;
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

// Background, contents, drawing, sublayers and border of l (presentation
// values) with the tree of model.
void drawBody(const Layer& model, const Layer& l, gfx::Context& ctx) {
    const gfx::Rect& b = l.bounds();
    double r = l.cornerRadius();
    if (l.backgroundColor() && l.backgroundColor()->a > 0) {
        if (r > 0)
            ctx.fillPath(gfx::Path::roundedRect(b, r), *l.backgroundColor());
        else
            ctx.fillRect(b, *l.backgroundColor());
    }
    bool clip = l.masksToBounds;
    if (clip) {
        ctx.save();
        ctx.clipToPath(boundsPath(l));
    }
    if (!l.contents.isNull()) {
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
    ctx.save();
    if (!l.drawsOutsideBounds) ctx.clipToRect(b);
    l.drawInContext(ctx);
    ctx.restore();
    if (!model.sublayers().empty()) {
        // Stable by zPosition, so equal ones keep their order.
        std::vector<const Layer*> order;
        order.reserve(model.sublayers().size());
        for (auto& s : model.sublayers()) order.push_back(s.get());
        std::stable_sort(order.begin(), order.end(),
                         [](const Layer* a, const Layer* c) { return a->zPosition < c->zPosition; });
        for (const Layer* s : order) renderPlaced(*s, ctx, &l);
    }
    if (clip) ctx.restore();
    if (l.borderWidth() > 0 && l.borderColor().a > 0) {
        double w = l.borderWidth();
        gfx::Rect in = b.inset(w / 2, w / 2);
        gfx::Path p = r > 0 ? gfx::Path::roundedRect(in, std::max(0.0, r - w / 2)) : gfx::Path::rect(in);
        ctx.strokePath(p, l.borderColor(), w);
    }
}

// The layer in its own bounds space: opacity, shadow and mask groups.
void renderSelf(const Layer& model, const Layer& l, gfx::Context& ctx) {
    double opacity = l.opacity();
    gfx::Color sc = l.shadowColor();
    sc.a *= l.shadowOpacity();
    bool shadow = sc.a > 0;
    if (shadow && l.shadowPath) {
        ctx.save();
        ctx.setAlpha(ctx.alpha() * opacity);
        ctx.setShadow(l.shadowOffset(), l.shadowRadius(), sc);
        ctx.drawShadowOfPath(*l.shadowPath);
        ctx.restore();
        shadow = false;
    }
    bool group = opacity < 1 || shadow || l.mask;
    if (!group) {
        drawBody(model, l, ctx);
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
        drawBody(model, l, ctx);
        const Layer& mask = *l.mask;
        ctx.endMaskedGroupWithDrawnMask([&] { renderPlaced(mask, ctx, nullptr); });
    } else {
        drawBody(model, l, ctx);
    }
    ctx.endTransparencyLayer();
    ctx.restore();
}

void renderPlaced(const Layer& model, gfx::Context& ctx, const Layer* parent) {
    std::shared_ptr<Layer> pres = model.hasAnimations() ? model.presentation() : nullptr;
    const Layer& l = pres ? *pres : model;
    if (l.isHidden() || l.opacity() <= 0) return;
    const gfx::Rect& b = l.bounds();
    gfx::Point a{b.x() + l.anchorPoint().x * b.width(), b.y() + l.anchorPoint().y * b.height()};
    gfx::Transform3D m = gfx::Transform3D::translation(-a.x, -a.y)
                             .concat(l.transform())
                             .concat(gfx::Transform3D::translation(l.position().x, l.position().y));
    if (parent && !parent->sublayerTransform.isIdentity()) {
        gfx::Point c = parent->bounds().center();
        m = m.concat(gfx::Transform3D::translation(-c.x, -c.y))
                .concat(parent->sublayerTransform)
                .concat(gfx::Transform3D::translation(c.x, c.y));
    }
    gfx::AffineTransform t = m.affineApproximation(b);
    if (!t.isInvertible()) return;  // collapsed to a line: nothing to see
    ctx.save();
    ctx.concat(t);
    renderSelf(model, l, ctx);
    ctx.restore();
}
}  // namespace

void render(const Layer& layer, gfx::Context& ctx) { renderPlaced(layer, ctx, nullptr); }

void renderContents(const Layer& model, gfx::Context& ctx) {
    std::shared_ptr<Layer> pres = model.hasAnimations() ? model.presentation() : nullptr;
    const Layer& l = pres ? *pres : model;
    if (l.isHidden() || l.opacity() <= 0) return;
    renderSelf(model, l, ctx);
}

gfx::Image renderToImage(const Layer& layer, double scale) {
    const gfx::Rect& b = layer.bounds();
    gfx::Context ctx(b.size, scale);
    ctx.translate(-b.x(), -b.y());
    renderContents(layer, ctx);
    return ctx.makeImage();
}

bool writePNG(const Layer& layer, double scale, const std::filesystem::path& path) {
    return renderToImage(layer, scale).writePNG(path);
}

}  // namespace ca
