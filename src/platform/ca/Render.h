#pragma once
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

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

// A window's frames: keeps the last one and repaints only where layers in view changed since
// (where a changed layer was and where it is now, everything over those rects drawn again).
class FrameRenderer {
public:
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const PixelRect&, const PixelRect&) = default;
    };
    // The layer's bounds at scale, as renderToImage draws them. Whole when asked, on the first
    // frame, after a change of size, or while someone else still holds the last frame.
    gfx::Image draw(const Layer& layer, double scale, bool whole = false);
    // The pixels the last draw changed (the whole frame after a whole one).
    const std::vector<PixelRect>& changed() const { return changed_; }
    // The next frame is drawn whole.
    void reset();

    // A layer as the last frame drew it: where its own drawing can land and what it showed.
    struct Seen {
        gfx::Rect extent;
        std::uint64_t digest = 0;
    };

private:
    gfx::Image frame_;
    std::unordered_map<const Layer*, Seen> seen_;
    std::vector<PixelRect> changed_;
};

}  // namespace ca
