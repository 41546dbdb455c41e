/*
 * Turns the entries of a plist's result list into district records. Both list readers build their
 * entries through withDataInfo; the one for a city reads the bundled resource and filters it, the
 * other takes the document copy as it is.
 */
#include "hotel/KXHotelDistrictInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "hotel/HotelFiles.h"

std::shared_ptr<KXHotelDistrictInfo> KXHotelDistrictInfo::unrestricted() {
    auto d = create();
    d->name = "不限";
    return d;
}

std::shared_ptr<KXHotelDistrictInfo> KXHotelDistrictInfo::withDataInfo(const fnd::Value& info) {
    auto d = create();
    d->initWithDataInfo(info);
    return d;
}

void KXHotelDistrictInfo::initWithDataInfo(const fnd::Value& info) {
    // A value that is not an object leaves the fields as they were, so withDataInfo then gives a
    // record with empty fields.
    if (!info.is_object()) return;
    districtId = httpkit::textAt(info, "id").value_or("");
    cityId = httpkit::textAt(info, "city_id").value_or("");
    name = httpkit::textAt(info, "name").value_or("");
    enName = httpkit::textAt(info, "english_name").value_or("");
}

std::optional<std::vector<std::shared_ptr<KXHotelDistrictInfo>>> KXHotelDistrictInfo::getAllCityDistrictInfo() {
    auto file = hotelfiles::readDocument("hotelCDistrictList.plist");
    if (!file) return std::nullopt;
    std::vector<std::shared_ptr<KXHotelDistrictInfo>> out;
    for (const auto& e : hotelfiles::resultList(*file)) out.push_back(withDataInfo(e));
    return out;
}

std::optional<std::vector<std::shared_ptr<KXHotelDistrictInfo>>> KXHotelDistrictInfo::getCityDistrictListWithCityId(
    const std::string& id) {
    auto file = hotelfiles::readResource("hotelCDistrictList.plist");
    if (!file) return std::nullopt;
    std::vector<std::shared_ptr<KXHotelDistrictInfo>> out{unrestricted()};
    // The city is compared after the record is built, so an entry without a city_id text counts as
    // having an empty one.
    for (const auto& e : hotelfiles::resultList(*file))
        if (auto d = withDataInfo(e); d->cityId == id) out.push_back(d);
    return out;
}
