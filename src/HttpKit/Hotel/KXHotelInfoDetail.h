#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelSKU.h"
#include "HttpKit/Product/KXProductDetailSummary.h"

class KXHotelListSummary;

// One hotel of one detail load with every rate plan for the stay, grouped by room type.
class KXHotelInfoDetail : public KXProductDetailSummary {
    FND_CREATE(KXHotelInfoDetail)
public:
    KXHotelInfoDetail() = default;

    std::vector<std::shared_ptr<KXHotelSKU>> hotelSKUs;  // productSKUArray as rate plans, reply order
    // Rate plans grouped by room type name, groups in order of first appearance.
    std::vector<std::vector<std::shared_ptr<KXHotelSKU>>> roomItems;

    std::optional<std::string> address, hotelStar, hotelType, score;
    std::optional<std::string> bigLogoUrl, midLogoUrl, smallLogoUrl;
    float latitude = 0, longitude = 0;
    std::optional<std::string> districtName, commercialName, currencyCode, positionTypeCode, cityId, productPicUrl;
    int64_t wifi = 0, park = 0;
    // From the extension object only.
    std::optional<std::string> establishmentTime, renovationTime;
    std::optional<std::string> generalAmenities, roomAmenities, recreationAmenities, otherAmenities;
    std::optional<std::string> traffic, surroundings, hotelDescription;
    std::shared_ptr<KXHotelSKU> currentsSUK;  // the last plan
    std::vector<std::string> bigImgList, midImgList, smallImgList;
    fnd::Value pictureList, roomTypeList;  // as delivered

    // The hotel of a reply's "data" dictionary; nothing when it is no dictionary or does not map.
    static std::shared_ptr<KXHotelInfoDetail> initWithDataInfo(const fnd::Value& data);
    // Completes the record from the result-list entry the member tapped.
    void setWithSummaryInfo(const KXHotelListSummary& entry);
    // The texts with every line feed made a carriage return and line feed; nothing without a source.
    const std::optional<std::string>& hotelDescriptionEscaped();
    const std::optional<std::string>& trafficEscaped();

    void readFields(httpkit::ModelReader& r) override;

private:
    std::optional<std::string> hotelDescriptionEscaped_, trafficEscaped_;
};
