#include "ShotDiff.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace shots {

namespace {

// A channel may differ this much anywhere (rounding in blending and scaling).
constexpr int kRounding = 2;
// A pixel lies on an edge when the pixels around it span at least this much in a channel.
constexpr int kEdgeContrast = 32;
// A pixel on an edge in both pictures may move this much in a channel: a glyph or a curve placed a
// fraction of a pixel apart, or blended a little otherwise.
constexpr int kEdgeSlack = 24;
// A few may move further, up to this, staying within the colours around them in the other picture ...
constexpr int kEdgeStretch = 96;
// ... so many of them: more is a change, not jitter.
constexpr double kStretchShare = 0.001;

struct Range {
    int lo[4] = {255, 255, 255, 255};
    int hi[4] = {0, 0, 0, 0};
};

// The least and most of each channel over the pixel and its eight neighbours.
Range around(const Picture& p, int x, int y) {
    Range r;
    for (int yy = std::max(0, y - 1); yy <= std::min(p.height - 1, y + 1); ++yy)
        for (int xx = std::max(0, x - 1); xx <= std::min(p.width - 1, x + 1); ++xx) {
            const uint8_t* c = p.at(xx, yy);
            for (int k = 0; k < 4; ++k) {
                r.lo[k] = std::min(r.lo[k], int(c[k]));
                r.hi[k] = std::max(r.hi[k], int(c[k]));
            }
        }
    return r;
}

bool onEdge(const Range& r) {
    for (int k = 0; k < 4; ++k)
        if (r.hi[k] - r.lo[k] >= kEdgeContrast) return true;
    return false;
}

bool within(const uint8_t* c, const Range& r) {
    for (int k = 0; k < 4; ++k)
        if (c[k] + kRounding < r.lo[k] || c[k] > r.hi[k] + kRounding) return false;
    return true;
}

std::optional<std::string> bytesOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::string bytes(size, '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), std::streamsize(size))) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<Picture> readPng(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    cairo_surface_flush(s);
    Picture p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    p.pixels.resize(size_t(p.width) * size_t(p.height) * 4);
    // RGB24 keeps its top byte unused: read it as opaque.
    const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) {
        std::memcpy(p.at(0, y), data + size_t(y) * size_t(stride), size_t(p.width) * 4);
        if (!alpha)
            for (int x = 0; x < p.width; ++x) p.at(x, y)[3] = 255;
    }
    cairo_surface_destroy(s);
    return p;
}

bool writePng(const Picture& p, const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) std::copy(p.at(0, y), p.at(0, y) + size_t(p.width) * 4, data + y * stride);
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

std::string difference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height)
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    long stretched = 0, changed = 0;
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    const size_t rowBytes = size_t(a.width) * 4;
    for (int y = 0; y < a.height; ++y) {
        // Most rows of a picture that agrees are the same to the byte.
        if (std::memcmp(a.at(0, y), b.at(0, y), rowBytes) == 0) continue;
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* ca = a.at(x, y);
            const uint8_t* cb = b.at(x, y);
            int delta = 0;
            for (int k = 0; k < 4; ++k) delta = std::max(delta, std::abs(int(ca[k]) - int(cb[k])));
            if (delta <= kRounding) continue;
            if (delta <= kEdgeStretch) {
                const Range ra = around(a, x, y), rb = around(b, x, y);
                if (onEdge(ra) && onEdge(rb)) {
                    if (delta <= kEdgeSlack) continue;
                    if (within(ca, rb) && within(cb, ra)) {
                        ++stretched;
                        continue;
                    }
                }
            }
            ++changed;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    const long all = long(a.width) * a.height;
    if (changed)
        return std::to_string(changed) + " of " + std::to_string(all) +
               " pixels changed outside anti-aliased edges, within x " + std::to_string(x0) + "-" + std::to_string(x1) +
               ", y " + std::to_string(y0) + "-" + std::to_string(y1);
    if (double(stretched) > kStretchShare * double(all))
        return std::to_string(stretched) + " of " + std::to_string(all) +
               " pixels on edges moved more than anti-aliasing does";
    return "";
}

std::string difference(const std::filesystem::path& committed, const std::filesystem::path& drawn) {
    // The same file agrees without decoding either.
    const auto ba = bytesOf(committed), bb = bytesOf(drawn);
    if (ba && bb && !ba->empty() && *ba == *bb) return "";
    auto a = readPng(committed);
    if (!a) return "cannot read the committed picture";
    auto b = readPng(drawn);
    if (!b) return "cannot read the drawn picture";
    return difference(*a, *b);
}

}  // namespace shots
