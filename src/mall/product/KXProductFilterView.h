#pragma once
#include "platform/ui/View.h"

// A bar split in three by two thin grey lines (for a 320-point width).
class KXProductFilterView : public ui::View {
public:
    using ui::View::View;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};
