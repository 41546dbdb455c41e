#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeBoard.h"

// The last home page on disk, so the next start shows it at once.
class KXHomeStore {
public:
    KXHomeStore() = delete;
    // "homecache.dat" in the caches folder.
    static std::optional<std::string> cachePath();
    // Replaces the file as a whole; a failed write keeps the earlier page.
    static void cacheHomeItems(const std::vector<std::shared_ptr<KXMallHomeBoard>>& boards);
    // The boards in reply order; nothing without a readable file.
    static std::optional<std::vector<std::shared_ptr<KXMallHomeBoard>>> getCachedItems();
    // Whether two pages hold the same boards, field for field, in the same order.
    static bool sameBoards(const std::vector<std::shared_ptr<KXMallHomeBoard>>& a,
                           const std::vector<std::shared_ptr<KXMallHomeBoard>>& b);
};
