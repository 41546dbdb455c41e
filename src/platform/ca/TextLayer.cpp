/*
 * Turns a string or attributed string into a text layout fitted to the layer's bounds and draws it
 * clipped to them. The layout is built anew on each call from the current fields, so there is no
 * cached one to invalidate. addDrawnState feeds the same text and style fields to a digest.
 */
#include "platform/ca/TextLayer.h"

#include "platform/gfx/Context.h"

namespace ca {

std::shared_ptr<Layer> TextLayer::copyProperties() const {
    std::shared_ptr<TextLayer> c(new TextLayer(*this));
    c->stripCopy();
    return c;
}

gfx::TextLayout TextLayer::layout() const {
    gfx::TextLayout l =
        attributedString ? gfx::TextLayout(*attributedString) : gfx::TextLayout(string, font, foregroundColor);
    const gfx::Rect& b = bounds();
    l.setAlignment(alignment);
    l.setMaxWidth(b.width());
    if (wrapped) {
        // truncated counts when wrapped too: its default of true gives tail truncation here, and
        // word wrap needs it false.
        l.setLineBreakMode(truncated ? gfx::LineBreakMode::TruncateTail : gfx::LineBreakMode::WordWrap);
        // A zero height sets no height limit.
        if (b.height() > 0) l.setMaxHeight(b.height());
    } else {
        l.setNumberOfLines(1);
        l.setLineBreakMode(truncated ? gfx::LineBreakMode::TruncateTail : gfx::LineBreakMode::Clip);
    }
    return l;
}

namespace {
void addFont(DrawDigest& d, const gfx::Font& f) {
    d.add(f.family);
    d.add(f.size);
    d.add(int(f.weight));
    d.add(f.italic);
}
}  // namespace

void TextLayer::addDrawnState(DrawDigest& d) const {
    // The flag keeps an attributed string apart from a plain one with the same text.
    d.add(attributedString.has_value());
    if (attributedString) {
        const gfx::AttributedString& a = *attributedString;
        d.add(a.text);
        addFont(d, a.font);
        d.add(a.color);
        // The run count and the per-run font flag mark where variable parts end, so different runs
        // don't add the same sequence.
        d.add(std::uint64_t(a.runs.size()));
        for (const auto& r : a.runs) {
            d.add(std::uint64_t(r.location));
            d.add(std::uint64_t(r.length));
            d.add(r.attributes.font.has_value());
            if (r.attributes.font) addFont(d, *r.attributes.font);
            d.add(r.attributes.color);
            d.add(r.attributes.backgroundColor);
            d.add(r.attributes.underline);
            d.add(r.attributes.strikethrough);
        }
    } else {
        d.add(string);
    }
    // Added even when an attributed string is drawn instead; a change here then alters the digest
    // too.
    addFont(d, font);
    d.add(foregroundColor);
    d.add(int(alignment));
    d.add(wrapped);
    d.add(truncated);
}

void TextLayer::drawInContext(gfx::Context& ctx) const {
    const gfx::Rect& b = bounds();
    if (!b.isEmpty() && (!string.empty() || attributedString)) {
        ctx.save();
        ctx.clipToRect(b);
        layout().draw(ctx, b.origin);
        ctx.restore();
    }
    Layer::drawInContext(ctx);
}

}  // namespace ca
