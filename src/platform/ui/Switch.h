/*
 * Declares a toggle of fixed size: the constructor keeps only the frame's origin, and
 * sizeThatFits() ignores its argument.
 */
#pragma once
#include "platform/ui/Control.h"

namespace ui {

// An on/off toggle; a tap flips it and sends ValueChanged.
class Switch : public Control {
    FND_CREATE(Switch)
public:
    static constexpr gfx::Size kSize{51, 31};
    explicit Switch(const gfx::Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    // When unset, draw() picks the default colours. These are plain fields, so a change shows at
    // the next redraw.
    std::optional<gfx::Color> onTintColor, thumbTintColor;

    void endTracking(const Touch* touch, const Event* event) override;
    gfx::Size sizeThatFits(gfx::Size size) const override { return kSize; }
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    bool on_ = false;
};

}  // namespace ui
