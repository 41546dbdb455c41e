#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"

// A name of a list sorted by the first letters of its characters.
class ChineseString : public fnd::Object {
    FND_CREATE(ChineseString)
public:
    std::string string;  // the name after cleaning
    std::string pinYin;  // its sort key

    // The names cleaned and sorted by key (plain character order: "#" before "A").
    static std::vector<std::shared_ptr<ChineseString>> ReturnSortChineseArrar(
        const std::vector<std::optional<std::string>>& names);
    // The cleaned names in sections of equal first key letter, in sorted order.
    static std::vector<std::vector<std::string>> LetterSortArray(const std::vector<std::optional<std::string>>& names);
    // The section letters in order ("" for a section of empty keys).
    static std::vector<std::string> IndexArray(const std::vector<std::optional<std::string>>& names);
    static std::vector<std::string> SortArray(const std::vector<std::optional<std::string>>& names);
    static std::string RemoveSpecialCharacter(std::string_view text);
};
