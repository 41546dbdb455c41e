#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"

// Text similarity over UTF-16 code units.
class DVSimilarUtils : public fnd::Object {
    FND_CREATE(DVSimilarUtils)
public:
    // Levenshtein distance (insert, delete, substitute cost 1).
    int ldStr2(std::string_view str1, std::string_view str2) const;
    // 1 - distance / longer length; two empty texts are alike (1).
    float simStr2(std::string_view str1, std::string_view str2) const;
    // Every substring from the whole length down to step, by starting position;
    // the text alone when step is not below its length or not positive.
    std::vector<std::string> cutStringWithStepStepSize(std::string_view text, int step) const;
};
