/*
 * Builds location records from a bare position or a stored dictionary and writes them back under
 * the same five keys.
 */
#include "core/KXLocateResultInfo.h"

std::shared_ptr<KXLocateResultInfo> KXLocateResultInfo::withPosition(double lat, double lon) {
    auto info = create();
    info->lat = lat;
    info->lon = lon;
    return info;
}

std::shared_ptr<KXLocateResultInfo> KXLocateResultInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    // A null value counts as missing, while an empty text passes. toDictionary() writes all five
    // keys, so its output passes this test even for a bare position.
    for (const char* key : {"city", "address", "streetName", "lat", "lon"})
        if (!dict.contains(key) || dict[key].is_null()) return nullptr;
    auto info = create();
    info->city = fnd::stringValue(dict, "city");
    info->address = fnd::stringValue(dict, "address");
    info->streetName = fnd::stringValue(dict, "streetName");
    info->lat = fnd::doubleValue(dict, "lat");
    info->lon = fnd::doubleValue(dict, "lon");
    return info;
}

fnd::Value KXLocateResultInfo::toDictionary() const {
    return fnd::Value{{"city", city}, {"address", address}, {"streetName", streetName}, {"lat", lat}, {"lon", lon}};
}
