#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

// One distance around the member for a nearby search, index 0 ("不限") to 6 ("10公里内").
class KXHotelDistance : public fnd::Object {
    FND_CREATE(KXHotelDistance)
public:
    static std::shared_ptr<KXHotelDistance> hotelDistanceWithIndex(int64_t index);
    // Seven new distances, index 0 to 6.
    static std::vector<std::shared_ptr<KXHotelDistance>> hotelDistanceSource();
    static const std::vector<std::string>& hotelDistanceDescMapping();

    int64_t index() const { return index_; }
    // An index outside 0 to 6 leaves it as it was.
    void setIndex(int64_t index);
    float distance() const { return distance_; }  // kilometres
    const std::string& distanceDesc() const { return distanceDesc_; }

private:
    int64_t index_ = 0;
    float distance_ = 0;
    std::string distanceDesc_ = "不限";
};
