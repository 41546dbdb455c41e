#include "kit/widgets/KXStrikeThroughLabel.h"

#include "platform/gfx/Context.h"

void KXStrikeThroughLabel::setStrikeThroughEnabled(bool on) {
    strike_ = on;
    std::string keep = text();
    setText("");
    setText(keep);
}

gfx::Rect KXStrikeThroughLabel::strikeRect() const {
    if (!strike_) return {};
    gfx::Rect r = bounds();
    double t = textLayout(0).size().width;
    double x = 0;
    if (textAlignment() == gfx::TextAlignment::Right)
        x = r.width() - t;
    else if (textAlignment() == gfx::TextAlignment::Center)
        x = r.width() / 2 - t / 2;
    return {x, r.height() / 2, t, 1};
}

void KXStrikeThroughLabel::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::Label::draw(ctx, rect);
    // The bar takes the context's fill colour; the label's text colour is what a reader expects there.
    if (strike_) ctx.fillRect(strikeRect(), textColor());
}
