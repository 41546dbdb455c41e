#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// One commercial area of a hotel city. A city's list starts with a "不限" record (no restriction).
class KXHotelCommercialInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelCommercialInfo)
public:
    std::string downtownId, cityId, name, enName, desc;
    std::string fName, pinyin;  // never filled

    static std::shared_ptr<KXHotelCommercialInfo> unrestricted();
    static std::shared_ptr<KXHotelCommercialInfo> withDataInfo(const fnd::Value& info);
    void initWithDataInfo(const fnd::Value& info) override;

    // A "不限" head, then every area of Documents/"hotelCDownList.plist"; nothing without it.
    static std::optional<std::vector<std::shared_ptr<KXHotelCommercialInfo>>> getAllCityDowntownInfo();
    // The bundled area file's entries of one city after a "不限" head; nothing without the file.
    static std::optional<std::vector<std::shared_ptr<KXHotelCommercialInfo>>> getCityDowntownListWithCityId(
        const std::string& cityId);
    // Fetches every area and keeps the whole reply as Documents/"hotelCDownList.plist".
    static void updateHotelCityDowntown();
};
