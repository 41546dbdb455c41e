#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

// One star level of a hotel search, index 0 ("不限") to 4 (five stars).
class KXHotelStar : public fnd::Object {
    FND_CREATE(KXHotelStar)
public:
    // The five texts, built once.
    static const std::vector<std::string>& starShowMapping();
    static std::shared_ptr<KXHotelStar> hotelStarWithIndex(int64_t index);
    // The hotel type codes of a star number ("10", "11" for five stars; none for 0).
    static std::vector<std::string> hotelTypeCodes(int64_t star);

    int64_t index = 0;
    int64_t star = 0;
    std::string starDesc = "不限";
};
