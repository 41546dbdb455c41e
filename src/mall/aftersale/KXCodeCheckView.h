#pragma once
#include "platform/ui/View.h"

// The scanner's root view: after its own drawing it tints scanRect grey (nothing while the
// rectangle is empty, as the scanner leaves it).
class KXCodeCheckView : public ui::View {
    FND_CREATE(KXCodeCheckView)
public:
    using ui::View::View;
    gfx::Rect scanRect;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};
