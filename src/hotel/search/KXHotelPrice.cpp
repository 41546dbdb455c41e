/*
 * Maps a price level to its label and its lower and upper bounds, which are always changed
 * together. The labels and the bounds table share one order, so a new band needs an entry in both
 * and a wider range check.
 */
#include "hotel/search/KXHotelPrice.h"

const std::vector<std::string>& KXHotelPrice::priceMapping() {
    static const std::vector<std::string> texts = {"不限",      "¥150以下",   "¥150-¥300", "¥301-¥450",
                                                   "¥451-¥600", "¥601-¥1000", "¥1000以上"};
    return texts;
}

std::optional<std::string> KXHotelPrice::priceDescWithLevel(int64_t level) {
    if (level < 0 || level > 6) return std::nullopt;
    return priceMapping()[static_cast<size_t>(level)];
}

std::shared_ptr<KXHotelPrice> KXHotelPrice::hotelPriceWithPriceLevel(int64_t level) {
    auto p = create();
    p->setPriceLevel(level);
    return p;
}

void KXHotelPrice::setPriceLevel(int64_t level) {
    // Level 5 starts at 600 as the hotel service's bands do, though its text says 601.
    static const int64_t bounds[7][2] = {{-1, kOpen}, {0, 150},    {150, 300},   {301, 450},
                                         {451, 600},  {600, 1000}, {1000, kOpen}};
    // Checked before anything is written, so a bad level leaves all four fields untouched. Level
    // 2, for example, gives "¥150-¥300" with 150 and 300.
    if (level < 0 || level > 6) return;
    priceLevel_ = level;
    priceDesc_ = priceMapping()[static_cast<size_t>(level)];
    lPrice_ = bounds[level][0];
    hPrice_ = bounds[level][1];
}
