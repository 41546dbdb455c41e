/*
 * Sends each cache operation to the plugged-in backend function if that one is set, else to the
 * shared ui::ImageLoader, so a backend may replace just some of them.
 */
#include "kit/ImageCache.h"

#include "platform/ui/ImageLoader.h"

namespace {
ImageCache::Backend& backend() {
    static ImageCache::Backend b;
    return b;
}
int& clears() {
    static int n = 0;
    return n;
}
}  // namespace

void ImageCache::setBackend(Backend b) { backend() = std::move(b); }

void ImageCache::clearMemory() {
    // Counted before the choice, so clears by either side are included.
    ++clears();
    if (backend().clearMemory)
        backend().clearMemory();
    else
        ui::ImageLoader::shared().clearMemory();
}

uint64_t ImageCache::diskBytes() {
    if (backend().diskBytes) return backend().diskBytes();
    return ui::ImageLoader::shared().diskSize();
}

void ImageCache::clearDisk() {
    if (backend().clearDisk) {
        backend().clearDisk();
        return;
    }
    ui::ImageLoader::shared().clearDisk();
}

int ImageCache::memoryClears() { return clears(); }

void ImageCache::reset() {
    backend() = Backend{};
    clears() = 0;
}
