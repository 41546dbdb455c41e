/*
 * Clears and measures the image cache through a replaceable set of callbacks. Each callback that
 * is not set falls back to the shared ImageLoader on its own, so a partial backend works. The
 * backend and the count of memory clears are shared process-wide.
 */
#include "shell/KXImageCache.h"

#include "platform/ui/ImageLoader.h"

namespace {
KXImageCache::Backend& backend() {
    static KXImageCache::Backend b;
    return b;
}
int& clears() {
    static int n = 0;
    return n;
}
}  // namespace

void KXImageCache::setBackend(Backend b) { backend() = std::move(b); }

void KXImageCache::clearMemory() {
    ++clears();
    if (backend().clearMemory)
        backend().clearMemory();
    else
        ui::ImageLoader::shared().clearMemory();
}

uint64_t KXImageCache::diskBytes() {
    if (backend().diskBytes) return backend().diskBytes();
    return ui::ImageLoader::shared().diskSize();
}

void KXImageCache::clearDisk() {
    if (backend().clearDisk) {
        backend().clearDisk();
        return;
    }
    ui::ImageLoader::shared().clearDisk();
}

int KXImageCache::memoryClears() { return clears(); }

void KXImageCache::reset() {
    backend() = Backend{};
    clears() = 0;
}
