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
        l.setLineBreakMode(truncated ? gfx::LineBreakMode::TruncateTail : gfx::LineBreakMode::WordWrap);
        if (b.height() > 0) l.setMaxHeight(b.height());
    } else {
        l.setNumberOfLines(1);
        l.setLineBreakMode(truncated ? gfx::LineBreakMode::TruncateTail : gfx::LineBreakMode::Clip);
    }
    return l;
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
