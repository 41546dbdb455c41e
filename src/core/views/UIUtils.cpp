#include "core/views/UIUtils.h"

#include <vector>

namespace {
struct LineImageCacheKey {
    bool isVertical;
    bool isFirstPixelOpaque;
    gfx::Color highlightColor;
    gfx::Image image;
};

std::vector<LineImageCacheKey>& lineImageCache() {
    static std::vector<LineImageCacheKey> cache;
    return cache;
}
}  // namespace

gfx::Image UIUtils::getLineImageWithIsVerticalIsFirstPixelOpaqueHighlightColor(bool isVertical, bool isFirstPixelOpaque,
                                                                               const gfx::Color& highlightColor) {
    auto& cache = lineImageCache();
    for (auto& e : cache)
        if (e.isVertical == isVertical && e.isFirstPixelOpaque == isFirstPixelOpaque &&
            e.highlightColor == highlightColor)
            return e.image;
    int w = isVertical ? 2 : 1, h = isVertical ? 1 : 2;
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 0);
    size_t lit = isFirstPixelOpaque ? 0 : 4;
    auto byte = [](double v) { return static_cast<unsigned char>(v * 255 + 0.5); };
    rgba[lit] = byte(highlightColor.r);
    rgba[lit + 1] = byte(highlightColor.g);
    rgba[lit + 2] = byte(highlightColor.b);
    rgba[lit + 3] = byte(highlightColor.a);
    auto image = gfx::Image::fromRGBA(rgba.data(), w, h, 1);
    cache.push_back({isVertical, isFirstPixelOpaque, highlightColor, image});
    return image;
}

void UIUtils::resetCaches() { lineImageCache().clear(); }
