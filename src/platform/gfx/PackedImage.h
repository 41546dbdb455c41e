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
    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    Image unpack() const;
    // Rows first to first + count - 1 (within the picture) into data, stride bytes a row: a band of
    // a large picture drawn without unpacking the rest.
    void unpackRows(int first, int count, unsigned char* data, int stride) const;
    // Bytes the packed pixels and their row index take.
    size_t packedBytes() const { return (words_.capacity() + rowStart_.capacity()) * sizeof(uint32_t); }

private:
    void unpackRow(int y, uint32_t* row) const;
    std::vector<uint32_t> words_;
    // Where each row's words start.
    std::vector<uint32_t> rowStart_;
    int width_ = 0, height_ = 0;
    double scale_ = 1;
};

}  // namespace gfx
