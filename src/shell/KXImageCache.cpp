#include "shell/KXImageCache.h"

#include <filesystem>

#include "platform/foundation/AppFolders.h"

namespace {
KXImageCache::Backend& backend() {
    static KXImageCache::Backend b;
    return b;
}
int& clears() {
    static int n = 0;
    return n;
}
std::filesystem::path folder() { return fnd::AppFolders::caches() / "ImageCache"; }
} // namespace

void KXImageCache::setBackend(Backend b) { backend() = std::move(b); }

void KXImageCache::clearMemory() {
    ++clears();
    if (backend().clearMemory) backend().clearMemory();
}

uint64_t KXImageCache::diskBytes() {
    if (backend().diskBytes) return backend().diskBytes();
    std::error_code ec;
    uint64_t total = 0;
    if (!std::filesystem::exists(folder(), ec)) return 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder(), ec))
        if (e.is_regular_file(ec)) total += e.file_size(ec);
    return total;
}

void KXImageCache::clearDisk() {
    if (backend().clearDisk) {
        backend().clearDisk();
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

int KXImageCache::memoryClears() { return clears(); }

void KXImageCache::reset() {
    backend() = Backend{};
    clears() = 0;
}
