#pragma once
#include <memory>

#include "platform/ui/Button.h"

// A button that places its picture and title itself: stacked and centred
// (type 0) or at two given origins.
class KXImageButton : public ui::Button {
    FND_CREATE(KXImageButton)
public:
    using ui::Button::Button;

    int32_t type = 0;
    double spaceInTestAndImage = 0;
    gfx::Point imageOrigin, titleOrigin;

    void layoutSubviews() override;
};
