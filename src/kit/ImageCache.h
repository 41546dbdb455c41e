#pragma once
#include <cstdint>
#include <functional>

// The image loader's caches as local sign-out sees them: the shared
// ui::ImageLoader unless a test plugs other operations in.
struct ImageCache {
    static constexpr uint64_t kDiskLimit = 52428800;  // 50 MiB
    struct Backend {
        std::function<void()> clearMemory;
        std::function<uint64_t()> diskBytes;
        std::function<void()> clearDisk;
    };
    static void setBackend(Backend backend);
    static void clearMemory();
    static uint64_t diskBytes();
    static void clearDisk();
    static int memoryClears();  // how often the memory cache was cleared (for tests)
    static void reset();
};
