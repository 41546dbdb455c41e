/*
 * Cleans a list of names, derives a sort key for each and returns them sorted or grouped by the
 * key's first letter. ReturnSortChineseArrar does the cleaning and sorting; LetterSortArray,
 * IndexArray and SortArray each run it again on the names they are given and reshape its result.
 * Sections and index letters therefore line up by position when both calls get the same names.
 */
#include "core/ChineseString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "core/PinYin.h"
#include "platform/foundation/Text.h"

namespace {

const std::u16string& chineseStringSpecials() {
    static const std::u16string set =
        fnd::toU16(",.？、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€");
    return set;
}

bool chineseStringIsLatin(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Every word capitalised: first letter upper case, the rest lower case.
std::string chineseStringCapitalised(const std::string& text) {
    std::string out = text;
    bool start = true;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to UTF-8 multi-byte characters; counting them as letters keeps
        // such a character from starting a new word.
        bool letter = std::isalnum(u) != 0 || u >= 0x80;
        if (!letter) {
            start = true;
            continue;
        }
        if (u < 0x80) c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = false;
    }
    return out;
}

void chineseStringDebugLog(const char* format, const std::string& text) {
#ifndef NDEBUG
    std::fprintf(stderr, format, text.c_str());
    std::fputc('\n', stderr);
#else
    (void)format;
    (void)text;
#endif
}

}  // namespace

std::string ChineseString::RemoveSpecialCharacter(std::string_view text) {
    std::u16string u = fnd::toU16(text);
    const std::u16string& specials = chineseStringSpecials();
    std::u16string kept;
    kept.reserve(u.size());
    for (char16_t c : u)
        if (specials.find(c) == std::u16string::npos) kept += c;
    return fnd::fromU16(kept);
}

std::vector<std::shared_ptr<ChineseString>> ChineseString::ReturnSortChineseArrar(
    const std::vector<std::optional<std::string>>& names) {
    std::vector<std::shared_ptr<ChineseString>> list;
    list.reserve(names.size());
    for (const auto& name : names) {
        auto entry = ChineseString::create();
        // A missing name is treated as an empty text and stays in the list with an empty key,
        // which sorts first.
        entry->string = RemoveSpecialCharacter(fnd::trim(name ? *name : std::string()));
        std::u16string u = fnd::toU16(entry->string);
        if (!u.empty() && chineseStringIsLatin(u[0])) {
            // Spaces are already gone here, so "bob SMITH" is one word and gets the key
            // "Bobsmith".
            entry->pinYin = chineseStringCapitalised(entry->string);
            chineseStringDebugLog("chineseString.string== %s", entry->string);
        } else {
            std::string key;
            key.reserve(u.size());
            for (size_t i = 0; i < u.size(); ++i) {
                char16_t c = u[i];
                char letter = PinYin::firstLetter(c);
                // Subtracting 32 turns a lower-case ASCII letter into upper case, 'b' (98) into
                // 'B' (66), so these keys can share a first letter with the Latin names' keys.
                key += letter != '\0' && letter != '#' ? static_cast<char>(letter - 32) : '#';
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size()) ++i;  // one letter per character
            }
            entry->pinYin = key;
        }
        list.push_back(std::move(entry));
    }
    // Plain UTF-16 code order of the keys, equal keys keeping their input order.
    std::vector<std::pair<std::u16string, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(fnd::toU16(list[i]->pinYin), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<ChineseString>> sorted;
    sorted.reserve(list.size());
    // The index paired with each key occurs once, so each entry is moved out of the list exactly
    // once.
    for (const auto& k : keys) sorted.push_back(std::move(list[k.second]));
    return sorted;
}

std::vector<std::vector<std::string>> ChineseString::LetterSortArray(
    const std::vector<std::optional<std::string>>& names) {
    std::vector<std::vector<std::string>> sections;
    std::optional<std::string> letter;
    for (const auto& entry : ReturnSortChineseArrar(names)) {
        std::string first = fnd::u16substr(entry->pinYin, 0, 1);
        // The optional tells "no section yet" from a section whose letter is empty, so names with
        // empty keys get a section of their own.
        if (!letter || *letter != first) {
            sections.emplace_back();
            letter = first;
        }
        sections.back().push_back(entry->string);
    }
    return sections;
}

std::vector<std::string> ChineseString::IndexArray(const std::vector<std::optional<std::string>>& names) {
    std::vector<std::string> letters;
    for (const auto& entry : ReturnSortChineseArrar(names)) {
        std::string first = fnd::u16substr(entry->pinYin, 0, 1);
        // Sorting puts equal first letters next to each other, so comparing with the last one is
        // enough to drop duplicates.
        if (letters.empty() || letters.back() != first) letters.push_back(first);
    }
    return letters;
}

std::vector<std::string> ChineseString::SortArray(const std::vector<std::optional<std::string>>& names) {
    std::vector<std::string> out;
    for (const auto& entry : ReturnSortChineseArrar(names)) {
        chineseStringDebugLog("SortArray----->%s", entry->string);
        out.push_back(entry->string);
    }
    return out;
}
