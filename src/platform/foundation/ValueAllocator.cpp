#include "platform/foundation/ValueAllocator.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace fnd::value_pool {
namespace {

constexpr size_t kSlabBytes = 64 * 1024;
// Free bytes a thread keeps per class in its list, and as much again in one
// full list parked beside it; beyond that a full list goes to the depot.
constexpr size_t kKeepBytes = 128 * 1024;

size_t blockSize(size_t sizeClass) { return (sizeClass + 1) * kGranule; }

struct Batch {
    FreeBlock* head = nullptr;
    size_t count = 0;
};

struct Depot {
    std::mutex mutex;
    std::vector<Batch> batches[kClasses];
    size_t freeBytes = 0;
    size_t slabBytes = 0;
    std::vector<void*> slabs;
};

// Never destroyed: threads may release values after statics are gone.
Depot& depot() {
    static Depot* d = new Depot;
    return *d;
}

void giveToDepot(size_t sizeClass, Batch batch) {
    if (batch.count == 0) return;
    Depot& d = depot();
    std::lock_guard lock(d.mutex);
    d.batches[sizeClass].push_back(batch);
    d.freeBytes += batch.count * blockSize(sizeClass);
}

// Whole lists move between a thread's list, its parked list and the depot,
// so no list is ever walked.
thread_local Batch tParked[kClasses];

Batch takeList(ThreadCache& cache, size_t sizeClass) {
    Batch list{cache.head[sizeClass], cache.count[sizeClass]};
    cache.head[sizeClass] = nullptr;
    cache.count[sizeClass] = 0;
    return list;
}

// Hands every free block to the depot when its thread ends; blocks released
// after that (by later thread-exit destructors) go there as they come.
struct ThreadEnd {
    ~ThreadEnd() {
        ThreadCache& cache = tCache;
        for (size_t c = 0; c < kClasses; ++c) {
            giveToDepot(c, takeList(cache, c));
            giveToDepot(c, std::exchange(tParked[c], Batch{}));
            cache.limit[c] = 0;
        }
        cache.state = 2;
    }
};
thread_local ThreadEnd tEnd;

void start(ThreadCache& cache) {
    cache.state = 1;
    for (size_t c = 0; c < kClasses; ++c) cache.limit[c] = uint32_t(std::max<size_t>(64, kKeepBytes / blockSize(c)));
    (void)&tEnd;  // registers the thread-exit hand-over
}

}  // namespace

void* refill(size_t sizeClass) {
    ThreadCache& cache = tCache;
    if (cache.state == 0) start(cache);
    size_t size = blockSize(sizeClass);
    Batch list = std::exchange(tParked[sizeClass], Batch{});
    if (!list.head) {
        Depot& d = depot();
        std::lock_guard lock(d.mutex);
        auto& batches = d.batches[sizeClass];
        if (!batches.empty()) {
            list = batches.back();
            batches.pop_back();
            d.freeBytes -= list.count * size;
        }
    }
    if (!list.head) {
        auto* slab = static_cast<char*>(::operator new(kSlabBytes));
        {
            Depot& d = depot();
            std::lock_guard lock(d.mutex);
            d.slabs.push_back(slab);
            d.slabBytes += kSlabBytes;
        }
        // Linked in address order, so a fresh tree is laid out in order.
        size_t count = kSlabBytes / size;
        for (size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * size);
            block->next = list.head;
            list.head = block;
        }
        list.count = count;
        VT_POOL_POISON(slab, kSlabBytes);
    }
    FreeBlock* block = list.head;
    VT_POOL_UNPOISON(block, size);
    cache.head[sizeClass] = block->next;
    cache.count[sizeClass] = uint32_t(list.count - 1);
    if (cache.state == 2) giveToDepot(sizeClass, takeList(cache, sizeClass));
    return block;
}

void spill(size_t sizeClass) {
    ThreadCache& cache = tCache;
    if (cache.state == 0) {
        start(cache);
        if (cache.count[sizeClass] <= cache.limit[sizeClass]) return;
    }
    Batch full = takeList(cache, sizeClass);
    if (cache.state == 2) {
        giveToDepot(sizeClass, full);
        return;
    }
    // The full list is parked; the one parked before goes to the depot.
    giveToDepot(sizeClass, std::exchange(tParked[sizeClass], full));
}

Stats stats() {
    Depot& d = depot();
    std::lock_guard lock(d.mutex);
    return {d.slabBytes, d.freeBytes};
}

}  // namespace fnd::value_pool
