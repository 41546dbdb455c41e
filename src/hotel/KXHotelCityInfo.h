#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/RWBaseResponse.h"
#include "hotel/KXHotelCommercialInfo.h"
#include "hotel/KXHotelDistrictInfo.h"
#include "platform/foundation/Object.h"

// A city in which hotels can be searched, with its districts and commercial areas, as the hotel
// city file (Documents/"hotel_city.plist") lists it. The class operations are the city store:
// the file is installed from the app's resources on first start and replaced by a newer list from
// the hotel service; every read parses the file again.
class KXHotelCityInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelCityInfo)
public:
    static constexpr const char* kFileName = "hotel_city.plist";
    static constexpr const char* kVersionKey = "hotelCityVersion";
    static constexpr int64_t kBundledVersion = 20150910;

    // Of the country record cities share with the flights: never filled from the city file.
    std::string countryId, countryName;
    int64_t hot = 0;          // hot rank; 0 not hot, higher ranks first
    std::string pinyin;       // the name in Latin letters
    std::string pinyinIndex;  // one upper-case letter or "#"
    std::string provinceId, provinceName;
    std::string cityId, cityName;
    std::vector<std::shared_ptr<KXHotelDistrictInfo>> districtList;      // "不限" first
    std::vector<std::shared_ptr<KXHotelCommercialInfo>> commercialList;  // "不限" first

    static std::shared_ptr<KXHotelCityInfo> withDataInfo(const fnd::Value& info);
    void initWithDataInfo(const fnd::Value& info) override;
    // Takes id, name, pinyin, rank and lists from the file's city of the same name; unchanged
    // when the file has none.
    void updateInfo();

    // Installs the bundled city file once ("hotelCityVersion" absent).
    static void registerDefaultCitys();
    // Every city of the file, provinces in order; empty when the file is missing.
    static std::vector<std::shared_ptr<KXHotelCityInfo>> getAllAttCityInfo();
    // The first city of the file with that name.
    static std::shared_ptr<KXHotelCityInfo> getWithCityName(const std::string& name);
    // Asks for a newer list; the callback gets YES and whether the file was replaced. Not called
    // when the reply is handled centrally (-1, 918).
    static void updateHotelCityWithCallback(std::function<void(bool done, bool replaced)> callback);

    // Stores a reply's city list: the file first (atomically: a failed write keeps the old file),
    // then its version. False when the reply brings no list or the file could not be written.
    static bool storeCityList(const fnd::Value& reply, bool syncDefaults);
};
