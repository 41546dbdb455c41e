#pragma once
#include <memory>

#include "platform/gfx/Rect.h"

namespace ui {
class ImageView;
class GestureRecognizer;
}  // namespace ui

// Zooms a tapped picture from its place to the full screen width over a
// black backdrop, and shrinks it back on a tap anywhere.
class KXZoomImage {
public:
    static void showImage(const ui::ImageView& imageView);
    static void hideImage(ui::GestureRecognizer& tap);
    // Where the last zoom started, in window coordinates.
    static gfx::Rect startFrame();
};
