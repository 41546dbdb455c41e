#pragma once
#include "platform/ui/View.h"

// A view that draws nothing of its own. No screen shows it.
class KXSuihuaView : public ui::View {
    FND_CREATE(KXSuihuaView)
public:
    explicit KXSuihuaView(const gfx::Rect& frame = {}) : ui::View(frame) {}
    void draw(gfx::Context&, const gfx::Rect&) override {}
};
