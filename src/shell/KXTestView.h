#pragma once
#include "platform/ui/View.h"

// A plain view that says on the console when it leaves its superview. No screen shows it.
class KXTestView : public ui::View {
    FND_CREATE(KXTestView)
public:
    explicit KXTestView(const gfx::Rect& frame = {}) : ui::View(frame) {}
    void removeFromSuperview() override;
};
