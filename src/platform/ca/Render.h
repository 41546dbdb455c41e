#pragma once
#include <filesystem>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace ca {

class Layer;

// Draws a layer tree (presentation values where animating) with the
// layer's frame placed in ctx's current space.
void render(const Layer& layer, gfx::Context& ctx);
// Draws the layer's own bounds space (ignores its position and transform).
void renderContents(const Layer& layer, gfx::Context& ctx);
// The layer's bounds as an image at scale.
gfx::Image renderToImage(const Layer& layer, double scale = 2);
// The same, drawn over the pixels of recycled when no one else holds them and
// they have the right size (a window's frames), else into fresh ones.
gfx::Image renderToImage(const Layer& layer, double scale, gfx::Image&& recycled);
bool writePNG(const Layer& layer, double scale, const std::filesystem::path& path);

}  // namespace ca
