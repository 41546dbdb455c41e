#pragma once
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/gfx/Image.h"

// The pixels an image and its copies share; the drawing context hands its surface over in one.
namespace gfx {

struct Image::Bits {
    cairo_surface_t* surface = nullptr;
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
    explicit Bits(cairo_surface_t* s) : surface(s) {}
    ~Bits() {
        for (auto& sc : scaled) cairo_surface_destroy(sc.surface);
        cairo_surface_destroy(surface);
    }
    Bits(const Bits&) = delete;
    Bits& operator=(const Bits&) = delete;
};

}  // namespace gfx
