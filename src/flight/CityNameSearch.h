#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The name search of the place pickers: names kept by id, found by their characters, their full
// pinyin or their initials ("北京", "beijing", "bj"), in the order they were added.
class CityNameSearch {
public:
    void reset() { entries_.clear(); }
    // `spelled`: the place's own pinyin when it has one (names with characters of several readings).
    void add(int64_t id, const std::string& name, const std::string& spelled = "");
    std::vector<int64_t> search(const std::string& text) const;

private:
    struct Entry {
        int64_t id;
        std::string name, pinyin, initials, spelled;  // lower case, without blanks
    };
    std::vector<Entry> entries_;
};
