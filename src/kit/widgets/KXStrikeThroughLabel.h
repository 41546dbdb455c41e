#pragma once
#include "platform/ui/Label.h"

// A label that can strike its text through (market prices).
class KXStrikeThroughLabel : public ui::Label {
    FND_CREATE(KXStrikeThroughLabel)
public:
    using ui::Label::Label;

    bool strikeThroughEnabled() const { return strike_; }
    void setStrikeThroughEnabled(bool on);
    // The bar under the current text, in bounds space (empty when off).
    gfx::Rect strikeRect() const;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    bool strike_ = false;
};
