#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// One administrative district of a hotel city. A city's list starts with a "不限" record (no
// restriction).
class KXHotelDistrictInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelDistrictInfo)
public:
    std::string districtId, cityId, name, enName;
    std::string fName, pinyin;  // never filled

    static std::shared_ptr<KXHotelDistrictInfo> unrestricted();
    static std::shared_ptr<KXHotelDistrictInfo> withDataInfo(const fnd::Value& info);
    void initWithDataInfo(const fnd::Value& info) override;

    // Every district of Documents/"hotelCDistrictList.plist", without a head; nothing without it.
    static std::optional<std::vector<std::shared_ptr<KXHotelDistrictInfo>>> getAllCityDistrictInfo();
    // The bundled district file's entries of one city after a "不限" head; nothing without the file.
    static std::optional<std::vector<std::shared_ptr<KXHotelDistrictInfo>>> getCityDistrictListWithCityId(
        const std::string& cityId);
};
