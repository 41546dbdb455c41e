/*
 * Stores a drawn band in the smaller of two forms and writes parts of it back as ARGB32. The
 * constructor tries to pack the pixels to one byte each and keeps the surface itself if a pixel
 * does not fit; copyTo then widens the bytes or copies the surface's rows.
 */
#include "platform/ui/WebTiles.h"

#include <cstring>

#include <cairo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui::detail {

WebTile::WebTile(std::shared_ptr<cairo_surface_t> drawn) {
    cairo_surface_t* s = drawn.get();
    // Cairo may hold pending drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(s);
    width_ = cairo_image_surface_get_width(s);
    height_ = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<std::uint8_t> grey(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // An empty surface stays in argb_, because isGrey() tells the forms apart by grey_ having
    // bytes.
    bool allGrey = !grey.empty();
    for (int y = 0; allGrey && y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::uint8_t* out = grey.data() + static_cast<size_t>(y) * width_;
        std::uint32_t odd = 0;
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = row[x], v = p & 0xff;
            // Zero only for an opaque pixel with equal channels: 0xff404040 gives v = 0x40 and no
            // bits, 0xff404041 gives v = 0x41 and leaves 0x000101. Gathering the bits spares a
            // branch per pixel; the row is judged at its end.
            odd |= p ^ (0xff000000u | v * 0x010101u);
            out[x] = static_cast<std::uint8_t>(v);
        }
        allGrey = odd == 0;
    }
    if (allGrey)
        grey_ = std::move(grey);
    else
        argb_ = std::move(drawn);
}

size_t WebTile::bytes() const {
    return isGrey() ? grey_.size() : static_cast<size_t>(cairo_image_surface_get_stride(argb_.get())) * height_;
}

// Ranges are not clipped to the tile, so the caller must keep them inside it; toStride counts
// bytes.
void WebTile::copyTo(int x0, int x1, int y0, int y1, unsigned char* to, int toStride) const {
    const int count = x1 - x0;
    if (count <= 0) return;
    if (isGrey()) {
        for (int y = y0; y < y1; ++y, to += toStride)
            widenGreys(grey_.data() + static_cast<size_t>(y) * width_ + x0, reinterpret_cast<std::uint32_t*>(to),
                       count);
        return;
    }
    const int stride = cairo_image_surface_get_stride(argb_.get());
    const unsigned char* from = cairo_image_surface_get_data(argb_.get()) + static_cast<size_t>(y0) * stride + 4 * x0;
    for (int y = y0; y < y1; ++y, to += toStride, from += stride) std::memcpy(to, from, 4 * static_cast<size_t>(count));
}

void widenGreys(const std::uint8_t* from, std::uint32_t* to, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 16 <= count; i += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Doubling each byte twice spreads a grey over its pixel: 0x40 becomes 0x4040, then
        // 0x40404040, and the OR sets alpha, giving 0xff404040.
        const __m128i lo = _mm_unpacklo_epi8(g, g), hi = _mm_unpackhi_epi8(g, g);
        auto* out = reinterpret_cast<__m128i*>(to + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(lo, lo), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, lo), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(hi, hi), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(hi, hi), opaque));
    }
#endif
    // Takes what the blocks of 16 leave (the last 4 of 20), or the whole row without SSE2.
    for (; i < count; ++i) to[i] = 0xff000000u | from[i] * 0x010101u;
}

}  // namespace ui::detail
