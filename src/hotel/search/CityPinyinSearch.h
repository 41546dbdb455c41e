#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Finds entries by a Chinese name or its pinyin, as a contact search does: an entry matches when
// its name contains the text, or its full pinyin or its initials start with it (letters in any case).
class CityPinyinSearch {
public:
    void clear() { entries_.clear(); }
    void add(int64_t id, const std::string& name);
    // The ids of the matching entries, in the order they were added.
    std::vector<int64_t> search(const std::string& text) const;

private:
    struct Entry {
        int64_t id;
        std::string name, pinyin, initials;
    };
    std::vector<Entry> entries_;
};
