#pragma once
#include <functional>

#include "platform/gfx/Image.h"

namespace gfx {

class Context;

// fn drawn into reuse's pixels, cleared first, when no other copy holds them and they have that
// size and scale; else into a fresh bitmap, as Image::draw. A picture redrawn every frame keeps
// one bitmap instead of two. Shrunk copies kept with the old pixels are not remade: for pictures
// that are drawn at their own size.
Image redraw(Image&& reuse, Size size, double scale, const std::function<void(Context&)>& fn);

}  // namespace gfx
