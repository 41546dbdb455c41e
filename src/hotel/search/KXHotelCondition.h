#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hotel/KXHotelCityInfo.h"
#include "hotel/search/KXHotelDistance.h"
#include "hotel/search/KXHotelPrice.h"
#include "hotel/search/KXHotelStar.h"
#include "platform/foundation/Object.h"

// An option of a condition type, as the condition screens list them.
using KXHotelConditionOption = std::variant<std::string, std::shared_ptr<KXHotelCommercialInfo>,
                                            std::shared_ptr<KXHotelDistrictInfo>, std::shared_ptr<KXHotelDistance>>;

// What the member searches hotels for. One object lives as long as the search page; the price and
// star sheet, the result list and the condition screens change it in place.
class KXHotelCondition : public fnd::Object {
    FND_CREATE(KXHotelCondition)
public:
    // Condition types, one bit each.
    enum Type : int64_t { Commercial = 1, District = 2, Price = 4, Star = 8, Distance = 16, Service = 32 };

    std::optional<std::string> keyword;
    bool searchNear = false;
    std::optional<double> DotX, DotY;  // the member's latitude and longitude
    int64_t commercialIndex = 0;       // 0: "不限"
    int64_t districtIndex = 0;         // 0: "不限"
    std::shared_ptr<KXHotelPrice> hotelPrice;
    std::vector<std::shared_ptr<KXHotelStar>> hotelStars;  // in the order the sheet gives them

    const std::shared_ptr<KXHotelCityInfo>& cityInfo() const { return cityInfo_; }
    // Another city sets the commercial area and district back to "不限": positions in one city's
    // lists mean nothing in another's.
    void setCityInfo(std::shared_ptr<KXHotelCityInfo> city);

    // Unset reads as a new "2公里内", which is then kept.
    const std::shared_ptr<KXHotelDistance>& distance();
    void setDistance(std::shared_ptr<KXHotelDistance> d) { distance_ = std::move(d); }

    std::shared_ptr<KXHotelCommercialInfo> commercialInfo() const;
    std::shared_ptr<KXHotelDistrictInfo> districtInfo() const;
    std::string showPriceLevel() const;
    std::string showStar() const;
    std::string showPriceAndStar() const;
    std::vector<std::string> hotelTypes() const;

    // The titles of the types in the mask, in the order 1, 2, 16, 32, 4, 8.
    std::vector<std::string> getConditionListWithType(int64_t mask) const;
    // The options of one type; nothing for any other value.
    std::optional<std::vector<KXHotelConditionOption>> getSubConditionListWithType(int64_t type) const;
    void selectConditionType(int64_t type, int64_t index);
    // Back to the default distance.
    void clearLocationInfos() { distance_.reset(); }

private:
    std::shared_ptr<KXHotelCityInfo> cityInfo_;
    std::shared_ptr<KXHotelDistance> distance_;
};
