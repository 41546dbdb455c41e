#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/Image.h"

namespace gfx {

// A bitmap kept packed until it is shown again: rows equal to the one above and runs of one pixel
// are stored once. A screen of text on flat backgrounds packs to a small part of its 2.8 MiB; the
// pixels come back exactly as they were (premultiplied, bit for bit).
class PackedImage {
public:
    PackedImage() = default;
    explicit PackedImage(const Image& image);

    bool isNull() const { return width_ == 0; }
    Image unpack() const;
    // Bytes the packed pixels take.
    size_t packedBytes() const { return words_.capacity() * sizeof(uint32_t); }

private:
    std::vector<uint32_t> words_;
    int width_ = 0, height_ = 0;
    double scale_ = 1;
};

}  // namespace gfx
