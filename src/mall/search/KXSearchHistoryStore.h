#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

// The member's search keywords on this device, newest first, at most ten, no two equal. Every
// operation reads and writes the user defaults, so every screen sees the same list.
class KXSearchHistoryStore : public fnd::Object {
    FND_CREATE(KXSearchHistoryStore)
public:
    static constexpr const char* kKey = "kSearchHistory";
    static constexpr size_t kMaxEntries = 10;

    static std::shared_ptr<KXSearchHistoryStore> sharedStore();

    // Puts text (when given) at the front, drops its older copies and the eleventh entry, stores and
    // returns the list.
    std::vector<std::string> addSearchRecord(const std::optional<std::string>& text);
    std::vector<std::string> getHistoryRecords() { return addSearchRecord(std::nullopt); }
    void clearSearchRecords();
};
