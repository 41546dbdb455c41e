/*
 * Builds the merchant search fields afresh on each call and stores them in the request itself.
 */
#include "HttpKit/Local/BusinessListRequest.h"

fnd::Value* BusinessListRequest::getJsonDictionary() {
    fnd::Value d = fnd::Value::object();
    // An empty city or coordinate is left out instead of being sent as an empty text.
    if (!cityName.empty()) d["City"] = cityName;
    d["pageIndex"] = std::to_string(pageIndex);
    d["pageSize"] = std::to_string(pageSize);
    if (!latitude.empty()) d["Latitude"] = latitude;
    if (!lontitude.empty()) d["Longitude"] = lontitude;
    d["AreaId"] = AreaId;
    d["CategoryId"] = CategoryId;
    d["sortType"] = std::to_string(sortType);
    jsonDictionary = std::move(d);
    // The pointer refers to the request's own dictionary, so it must not outlive the request.
    return &*jsonDictionary;
}
