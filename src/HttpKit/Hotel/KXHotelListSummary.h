#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXProductListSummary.h"
#include "platform/foundation/Value.h"

// One hotel of a search reply (also made by the product list-entry builder and by the hotel order
// detail to reopen a booked hotel). `productId` is the hotel id, `price` its lowest room price.
class KXHotelListSummary : public KXProductListSummary {
    FND_CREATE(KXHotelListSummary)
public:
    std::optional<std::string> cityId, address, hotelStar, hotelType, districtName, commercialName, score;
    int64_t wifi = 0;  // 1 or more: Wi-Fi offered
    int64_t park = 0;  // 1 or more: parking
    std::optional<std::string> bigLogoUrl, midLogoUrl, smallLogoUrl;
    float latitude = 0, longitude = 0;
    std::optional<std::string> positionTypeCode;

    // The entry of one merged reply dictionary; nothing when it is no dictionary or does not map.
    static std::shared_ptr<KXHotelListSummary> fromDictionary(const fnd::Value& dict);

protected:
    void readFields(httpkit::ModelReader& r) override;
};
