#pragma once
#include <memory>

#include "platform/ui/View.h"

// A bare full-screen dimming layer with the popover's dimming animation.
class KXPopoverView : public ui::View {
    FND_CREATE(KXPopoverView)
public:
    explicit KXPopoverView(const gfx::Rect& frame = {});
    void showOrderSettingView();
    // Takes the layer off the screen again.
    void dismiss();
};
