#pragma once
// How a committed screenshot is told apart from today's drawing of it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shots {

// A picture as four 8-bit channels a pixel (cairo's order: blue, green, red, alpha); a picture
// without alpha reads as opaque.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t* at(int x, int y) { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* at(int x, int y) const { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

std::optional<Picture> readPng(const std::filesystem::path& file);
bool writePng(const Picture& picture, const std::filesystem::path& file);

// Why the drawing differs from the committed picture, or "" when they agree. They agree when every
// pixel is the same (to rounding), except pixels on an anti-aliased edge in both pictures whose
// colour moved a little, or for a few a little more within the colours of the edge around them: a
// rasteriser's jitter. A changed
// digit, word or amount changes pixels in flat areas or across a glyph's strokes, and fails.
std::string difference(const Picture& committed, const Picture& drawn);
std::string difference(const std::filesystem::path& committed, const std::filesystem::path& drawn);

}  // namespace shots
