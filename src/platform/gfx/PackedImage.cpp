/*
 * Packs a Cairo ARGB32 surface losslessly into one vector of 32-bit words and writes its rows back
 * out. The constructor goes down the surface, noting in rowStart_ where each row's words begin and
 * storing either a repeat mark or what packRow makes of the row. That index lets a reader start at
 * a row in the middle, so unpack and a caller's band share unpackRows, which calls unpackRow when
 * it has no finished row to copy.
 */
#include "platform/gfx/PackedImage.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace gfx {
namespace {
// Each row is either kRepeatRow (the row above again) or a sequence of runs: a word with kRun set
// and a count, then the one pixel; or a word with the count of the literal pixels that follow.
constexpr uint32_t kRepeatRow = 0xFFFFFFFFu;
constexpr uint32_t kRun = 0x80000000u;
constexpr int kMinRun = 3;

// Works greedily from the left: equal pixels at i become a run, otherwise a literal stretch. The
// row A A A A B C C gives kRun|4, A, then 3, B, C, C. The two Cs stay literal, as a run of two
// would save nothing.
void packRow(const uint32_t* row, int w, std::vector<uint32_t>& out) {
    int i = 0;
    while (i < w) {
        int r = 1;
        while (i + r < w && row[i + r] == row[i]) ++r;
        if (r >= kMinRun) {
            out.push_back(kRun | uint32_t(r));
            out.push_back(row[i]);
            i += r;
            continue;
        }
        // Literal pixels up to the next run worth its two words.
        int j = i + r;
        while (j < w) {
            int n = 1;
            while (j + n < w && n < kMinRun && row[j + n] == row[j]) ++n;
            if (n >= kMinRun) break;
            j += n;
        }
        out.push_back(uint32_t(j - i));
        out.insert(out.end(), row + i, row + j);
        i = j;
    }
}
}  // namespace

PackedImage::PackedImage(const Image& image) {
    cairo_surface_t* s = image.surface();
    // Leaving early keeps width_ at 0, so isNull() holds; the sizes are set only after the last
    // row is packed.
    if (!s || cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w <= 0 || h <= 0) return;
    std::vector<uint32_t> out;
    out.reserve(size_t(w) * 8);
    rowStart_.reserve(size_t(h));
    for (int y = 0; y < h; ++y) {
        rowStart_.push_back(uint32_t(out.size()));
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        // Compares w * 4 bytes, not the stride, so padding at the row's end plays no part.
        if (y > 0 && std::memcmp(row, data + size_t(y - 1) * stride, size_t(w) * 4) == 0)
            out.push_back(kRepeatRow);
        else
            packRow(row, w, out);
    }
    // packedBytes() counts capacity, so slack left here would count as packed size.
    out.shrink_to_fit();
    words_ = std::move(out);
    width_ = w;
    height_ = h;
    scale_ = image.scale();
}

Image PackedImage::unpack() const {
    if (isNull()) return {};
    Image image = Image::blank(width_, height_, scale_);
    cairo_surface_t* s = image.surface();
    if (!s) return {};
    cairo_surface_flush(s);
    unpackRows(0, height_, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(s);
    return image;
}

// The walk up ends at row 0 at the latest, which is never stored as a repeat.
void PackedImage::unpackRow(int y, uint32_t* row) const {
    // A repeated row is the last one written out above it.
    while (y > 0 && words_[rowStart_[size_t(y)]] == kRepeatRow) --y;
    const uint32_t* in = words_.data() + rowStart_[size_t(y)];
    const uint32_t* end = words_.data() + words_.size();
    int x = 0;
    while (x < width_ && in < end) {
        const uint32_t word = *in++;
        const int n = std::min(int(word & ~kRun), width_ - x);
        if (word & kRun) {
            std::fill(row + x, row + x + n, *in++);
        } else {
            std::memcpy(row + x, in, size_t(n) * 4);
            in += n;
        }
        x += n;
    }
}

void PackedImage::unpackRows(int first, int count, unsigned char* data, int stride) const {
    first = std::max(first, 0);
    count = std::min(count, height_ - first);
    for (int i = 0; i < count; ++i) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(i) * size_t(stride));
        // The band's first row has no row above it in data, so even a repeat goes through
        // unpackRow, which finds its source in the words.
        if (i > 0 && words_[rowStart_[size_t(first + i)]] == kRepeatRow)
            std::memcpy(row, data + size_t(i - 1) * size_t(stride), size_t(width_) * 4);
        else
            unpackRow(first + i, row);
    }
}

}  // namespace gfx
