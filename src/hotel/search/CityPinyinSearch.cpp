/*
 * Keeps a list of names with their pinyin and searches it by text. The pinyin is worked out once
 * in add(), so search() only compares strings.
 */
#include "hotel/search/CityPinyinSearch.h"

#include <cctype>

#include "core/PinYin.h"

namespace {

std::string lowerLetters(const std::string& text) {
    std::string out;
    // The bytes are read as unsigned char because isalpha() and tolower() are undefined for
    // negative values.
    for (unsigned char c : text)
        if (std::isalpha(c)) out += static_cast<char>(std::tolower(c));
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void CityPinyinSearch::add(int64_t id, const std::string& name) {
    Entry e{id, name, {}, {}};
    std::string spaced;
    PinYin::utf8_to_pinyinOutBufAdd_blankConvert_double_charOverage_buff(name.c_str(), spaced, true, false, nullptr);
    // The first letter after any non-letter starts a new syllable. From "bei jing" this makes the
    // pinyin "beijing" and the initials "bj".
    bool wordStart = true;
    for (unsigned char c : spaced) {
        if (std::isalpha(c)) {
            char lower = static_cast<char>(std::tolower(c));
            e.pinyin += lower;
            if (wordStart) e.initials += lower;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    entries_.push_back(std::move(e));
}

std::vector<int64_t> CityPinyinSearch::search(const std::string& text) const {
    std::vector<int64_t> out;
    if (text.empty()) return out;
    std::string letters = lowerLetters(text);
    // Pinyin is tried only if the text is all letters: "BJ" becomes "bj" and can match initials,
    // while "bei j" loses its space, differs in length and is compared with names only.
    bool onlyLetters = letters.size() == text.size();
    for (const auto& e : entries_) {
        bool hit = e.name.find(text) != std::string::npos ||
                   (onlyLetters && (startsWith(e.pinyin, letters) || startsWith(e.initials, letters)));
        if (hit) out.push_back(e.id);
    }
    return out;
}
