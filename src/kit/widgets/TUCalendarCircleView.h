#pragma once
#include "platform/ui/View.h"

// A filled disc; clear makes it a 1-pt red ring (through the rounded border).
class TUCalendarCircleView : public ui::View {
    FND_CREATE(TUCalendarCircleView)
public:
    static constexpr gfx::Color kRed = gfx::Color::fromHex(0xB80000);
    explicit TUCalendarCircleView(const gfx::Rect& frame = {});

    const gfx::Color& color() const { return color_; }
    void setColor(const gfx::Color& c);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    gfx::Color color_ = gfx::Color::white();
};
