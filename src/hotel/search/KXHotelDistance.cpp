/*
 * Turns a list position into a search radius: one index picks both the label and the kilometres
 * from two tables that must keep the same order and length.
 */
#include "hotel/search/KXHotelDistance.h"

const std::vector<std::string>& KXHotelDistance::hotelDistanceDescMapping() {
    static const std::vector<std::string> texts = {"不限",    "500米内", "1公里内", "2公里内",
                                                   "4公里内", "8公里内", "10公里内"};
    return texts;
}

std::shared_ptr<KXHotelDistance> KXHotelDistance::hotelDistanceWithIndex(int64_t index) {
    auto d = create();
    d->setIndex(index);
    return d;
}

std::vector<std::shared_ptr<KXHotelDistance>> KXHotelDistance::hotelDistanceSource() {
    std::vector<std::shared_ptr<KXHotelDistance>> out;
    for (int64_t i = 0; i < 7; ++i) out.push_back(hotelDistanceWithIndex(i));
    return out;
}

void KXHotelDistance::setIndex(int64_t index) {
    static const float km[] = {0, 0.5F, 1, 2, 4, 8, 10};
    // An index of 9 changes nothing, so a new object made with it keeps radius 0 and "不限".
    if (index < 0 || index > 6) return;
    index_ = index;
    distance_ = km[index];
    distanceDesc_ = hotelDistanceDescMapping()[static_cast<size_t>(index)];
}
