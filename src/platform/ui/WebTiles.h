#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace ui::detail {

// A band of the web view's drawn text, kept to be copied into later frames. Black text drawn over
// a white or grey background gives only opaque greys, so such a band keeps one byte a pixel (a
// quarter of the pixels' size, and a quarter to read when copied); any other keeps its pixels.
// Either way a copy gives back the very pixels drawn.
class WebTile {
public:
    // The pixels of an ARGB32 image surface, packed when they are all opaque greys.
    explicit WebTile(std::shared_ptr<cairo_surface_t> drawn);
    bool isGrey() const { return grey_.size() > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Memory the pixels take.
    size_t bytes() const;
    // Columns [x0, x1) of rows [y0, y1) into ARGB32 pixels whose first row and column are the
    // tile's y0 and x0.
    void copyTo(int x0, int x1, int y0, int y1, unsigned char* to, int toStride) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> grey_;
    std::shared_ptr<cairo_surface_t> argb_;
};

// Opaque greys (one byte each) widened to ARGB32 pixels.
void widenGreys(const std::uint8_t* from, std::uint32_t* to, int count);

}  // namespace ui::detail
