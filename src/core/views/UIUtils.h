#pragma once
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"

// Drawing helpers of the local-services screens.
class UIUtils {
public:
    // A line picture at scale 1, two pixels across the line and one along it
    // (2 x 1 vertical, 1 x 2 horizontal): the first pixel across (left or
    // top) or the second is the colour, the other clear. Cached per
    // orientation, flag and colour.
    static gfx::Image getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(bool isVertical,
                                                                                 bool isFirstPixelOpaque,
                                                                                 const gfx::Color& highlightColor);
    // Forgets the cached pictures (tests).
    static void resetCaches();
};
