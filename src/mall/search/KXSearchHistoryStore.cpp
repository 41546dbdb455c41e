/*
 * Keeps the keyword history in the user defaults, with reading and adding both going through
 * addSearchRecord. Clearing removes the key, so the next read starts from an empty list.
 */
#include "mall/search/KXSearchHistoryStore.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"

std::shared_ptr<KXSearchHistoryStore> KXSearchHistoryStore::sharedStore() {
    static const std::shared_ptr<KXSearchHistoryStore> store = create();
    return store;
}

std::vector<std::string> KXSearchHistoryStore::addSearchRecord(const std::optional<std::string>& text) {
    auto& defaults = fnd::UserDefaults::standard();
    std::vector<std::string> list;
    // Anything but a list of texts reads as an empty history and is replaced below.
    if (auto stored = defaults.object(kKey); stored && stored->is_array())
        for (const auto& e : *stored)
            if (e.is_string()) list.push_back(e.get<std::string>());
    if (text) {
        // Erasing first moves a repeated keyword to the front: adding b to a, b, c gives b, a, c.
        std::erase(list, *text);
        list.insert(list.begin(), *text);
    }
    if (list.size() > kMaxEntries) list.resize(kMaxEntries);
    // Also runs on a plain read, which therefore stores the cleaned list.
    defaults.setObject(kKey, fnd::Value(list));
    defaults.synchronize();
    return list;
}

void KXSearchHistoryStore::clearSearchRecords() { fnd::UserDefaults::standard().remove(kKey); }
