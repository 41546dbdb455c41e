#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VT_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_POOL_ASAN 1
#endif
#endif

#ifdef VT_POOL_ASAN
#include <sanitizer/asan_interface.h>
// Free blocks stay poisoned, so a value used after release is still caught.
#define VT_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VT_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VT_POOL_POISON(p, n) ((void)0)
#define VT_POOL_UNPOISON(p, n) ((void)0)
#endif

namespace fnd {

// Small blocks for value trees. A reply's tree is tens of thousands of
// nodes, strings and short vectors, made and released together; going
// through malloc each node costs more than reading the reply (and glibc
// coalesces every freed chunk). Blocks of up to kLargestBlock bytes come
// from 64 KiB slabs in 16-byte size classes and go back to a free list of
// the thread that releases them: a tree read on a worker and dropped on the
// main thread is fine. A thread keeps a bounded number of free blocks per
// class and hands the surplus to a shared depot that other threads draw
// from, so memory stays bounded by the most that was ever live at once.
// Slabs are not handed back to the system.
namespace value_pool {

constexpr size_t kGranule = 16;
constexpr size_t kLargestBlock = 1024;
constexpr size_t kClasses = kLargestBlock / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct ThreadCache {
    FreeBlock* head[kClasses];
    uint32_t count[kClasses];
    // Free blocks kept per class before the surplus goes to the depot; zero
    // until the thread's first refill and after it has ended.
    uint32_t limit[kClasses];
    uint8_t state;  // 0 not started, 1 running, 2 ended
};

// Trivially made and destroyed, so reaching it costs no guard.
inline thread_local ThreadCache tCache{};

void* refill(size_t sizeClass);
void spill(size_t sizeClass);

inline void* allocate(size_t bytes) {
    if (bytes - 1 >= kLargestBlock) return ::operator new(bytes);
    size_t c = (bytes - 1) / kGranule;
    ThreadCache& cache = tCache;
    FreeBlock* block = cache.head[c];
    if (!block) return refill(c);
    VT_POOL_UNPOISON(block, (c + 1) * kGranule);
    cache.head[c] = block->next;
    --cache.count[c];
    return block;
}

inline void deallocate(void* p, size_t bytes) noexcept {
    if (bytes - 1 >= kLargestBlock) {
        ::operator delete(p);
        return;
    }
    size_t c = (bytes - 1) / kGranule;
    ThreadCache& cache = tCache;
    auto* block = static_cast<FreeBlock*>(p);
    block->next = cache.head[c];
    cache.head[c] = block;
    VT_POOL_POISON(block, (c + 1) * kGranule);
    if (++cache.count[c] > cache.limit[c]) spill(c);
}

struct Stats {
    size_t slabBytes = 0;   // taken from the system, never returned
    size_t depotBytes = 0;  // free blocks any thread may take
};
Stats stats();

}  // namespace value_pool

// A stateless allocator over the pool: any instance frees what another made.
template <class T>
struct ValueAllocator {
    using value_type = T;

    ValueAllocator() noexcept = default;
    template <class U>
    ValueAllocator(const ValueAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= value_pool::kGranule, "pool blocks are 16-byte aligned");
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(value_pool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { value_pool::deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const ValueAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace fnd
