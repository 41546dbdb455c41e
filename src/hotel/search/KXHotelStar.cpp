/*
 * Links three numberings of a star level: the list index, the star number and the hotel type
 * codes. There is no one-star level, so index 3 gives star 4, whose codes are "20" and "21". An
 * index outside 0 to 4 gives the default "不限" entry.
 */
#include "hotel/search/KXHotelStar.h"

const std::vector<std::string>& KXHotelStar::starShowMapping() {
    static const std::vector<std::string> texts = {"不限", "二星以及以下/经济", "三星级/舒适", "四星级/高档",
                                                   "五星/豪华"};
    return texts;
}

std::shared_ptr<KXHotelStar> KXHotelStar::hotelStarWithIndex(int64_t index) {
    static const int64_t stars[] = {0, 2, 3, 4, 5};
    auto s = create();
    if (index < 0 || index > 4) return s;
    s->index = index;
    s->star = stars[index];
    s->starDesc = starShowMapping()[static_cast<size_t>(index)];
    return s;
}

std::vector<std::string> KXHotelStar::hotelTypeCodes(int64_t star) {
    switch (star) {
        case 2:
            return {"40", "41"};
        case 3:
            return {"30", "31"};
        case 4:
            return {"20", "21"};
        case 5:
            return {"10", "11"};
        default:
            return {};
    }
}
