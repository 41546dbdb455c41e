#pragma once
#include <cairo.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/PackedImage.h"

// The pixels an image and its copies share; the drawing context hands its surface over in one.
namespace gfx {

// The pixel size a whole picture of srcWidth x srcHeight pixels is shrunk to once (and kept) when
// drawn over w x h device pixels: whole pixels, clearly fewer than it has. {0, 0}: drawn as it is.
inline std::pair<int, int> shrunkPixelSize(double w, double h, int srcWidth, int srcHeight) {
    const int pw = int(std::lround(w)), ph = int(std::lround(h));
    if (pw <= 0 || ph <= 0 || std::abs(w - pw) >= 1e-6 || std::abs(h - ph) >= 1e-6) return {0, 0};
    if (!(w < srcWidth * 0.75 || h < srcHeight * 0.75)) return {0, 0};
    return {pw, ph};
}

struct Image::Bits {
    int width = 0, height = 0;
    // A large picture of few colours may be kept packed (keptPacked): drawn band by band from the
    // packed rows, and unpacked for good only when something asks for its whole surface.
    std::unique_ptr<const PackedImage> packed;
    // The surface, through pixels(); null while the picture is kept packed.
    cairo_surface_t* pixels();
    bool packedOnly() const { return surface_.load(std::memory_order_acquire) == nullptr; }
    // Pictures drawn smaller, kept per pixel size: shrinking with a good
    // filter costs far more than drawing the result, and a list shows the same
    // thumbnail at the same size frame after frame. Shared by every copy.
    struct Scaled {
        int width, height;
        cairo_surface_t* surface;
    };
    std::mutex scaledMu;
    std::vector<Scaled> scaled;
    // Differs between pixels objects, even where one takes the place a freed one had.
    const std::uint64_t serial = nextSerial();
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> serial{0};
        return ++serial;
    }
    explicit Bits(cairo_surface_t* s)
        : width(cairo_image_surface_get_width(s)), height(cairo_image_surface_get_height(s)), surface_(s) {}
    explicit Bits(std::unique_ptr<const PackedImage> p)
        : width(p->width()), height(p->height()), packed(std::move(p)) {}
    ~Bits() {
        for (auto& sc : scaled) cairo_surface_destroy(sc.surface);
        if (cairo_surface_t* s = surface_.load()) cairo_surface_destroy(s);
    }
    Bits(const Bits&) = delete;
    Bits& operator=(const Bits&) = delete;

private:
    std::mutex unpackMu_;
    std::atomic<cairo_surface_t*> surface_{nullptr};
};

}  // namespace gfx
