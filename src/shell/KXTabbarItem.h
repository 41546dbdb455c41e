#pragma once
#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/gfx/Image.h"

// One item of the drawn tab bar.
class KXTabbarItem : public fnd::Object {
    FND_CREATE(KXTabbarItem)
public:
    KXTabbarItem() = default;
    std::string title;
    gfx::Image normalImage, selectImage;
    int64_t index = 0;
    bool hasNew = false;  // red dot
};
