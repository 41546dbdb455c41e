#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/gfx/Image.h"

// One segment of an RWSegmentControl: a title and its pictures.
class RWSegmentItem : public fnd::Object {
    FND_CREATE(RWSegmentItem)
public:
    // 1: picture above a small title; other: title left of the picture.
    int32_t dicection = 1;
    std::optional<std::string> title;
    gfx::Image normalImage;
    gfx::Image hightlightImage;
    // Swapped with hightlightImage on each repeated tap.
    gfx::Image doubleImage;
};
