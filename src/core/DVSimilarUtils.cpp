/*
 * Measures how alike two texts are by edit distance and cuts a text into its longer substrings,
 * counting in UTF-16 code units, so a character outside the basic plane counts as two. The
 * distance never exceeds the longer length, which keeps the similarity between 0 and 1.
 */
#include "core/DVSimilarUtils.h"

#include <algorithm>

#include "platform/foundation/Text.h"

int DVSimilarUtils::ldStr2(std::string_view str1, std::string_view str2) const {
    const std::u16string a = fnd::toU16(str1), b = fnd::toU16(str2);
    if (a.empty()) return static_cast<int>(b.size());
    if (b.empty()) return static_cast<int>(a.size());
    std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The finished row becomes prev, which is why the result is read from there. For "kitten"
        // and "sitting" it is 3, so simStr2 gives 1 - 3/7, about 0.57.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

float DVSimilarUtils::simStr2(std::string_view str1, std::string_view str2) const {
    size_t longer = std::max(fnd::u16len(str1), fnd::u16len(str2));
    if (longer == 0) return 1.0f;
    return 1.0f - static_cast<float>(ldStr2(str1, str2)) / static_cast<float>(longer);
}

std::vector<std::string> DVSimilarUtils::cutStringWithStepStepSize(std::string_view text, int step) const {
    const size_t length = fnd::u16len(text);
    if (step <= 0 || static_cast<size_t>(step) >= length) return {std::string(text)};
    std::vector<std::string> out;
    // step is at least 1 here, so the unsigned n cannot wrap below zero. "abc" with step 2 gives
    // "abc", "ab", "bc".
    for (size_t n = length; n >= static_cast<size_t>(step); --n)
        for (size_t start = 0; start + n <= length; ++start) out.push_back(fnd::u16substr(text, start, n));
    return out;
}
