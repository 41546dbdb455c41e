#pragma once
#include <string>

#include "platform/gfx/Rect.h"

// The main screen as the shell lays it out: the key window's size and scale
// (320 x 568 at scale 2 before a window exists).
struct KXScreen {
    static gfx::Rect bounds();
    static double scale();
    // Layout factor against the 320-point design width.
    static double factor() { return bounds().width() / 320.0; }
};

namespace gfx {
class Image;
}

// A shell picture (see shellImage), in its "_i6" variant on 4.7-inch and larger screens when one exists.
gfx::Image shellImageWithNamedAutoLayout(const std::string& name);
