/*
 * Asks the flight portal for the city list and keeps the reply both as numbered records and as raw
 * JSON.
 */
#include "HttpKit/Flight/KXFlightCityListRequest.h"

#include "core/Constants.h"

void KXFlightCityListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (!dict.is_object()) return;
    auto it = dict.find("data");
    if (it == dict.end() || !it->is_array()) return;
    // The raw array is kept because storyFlightCities takes JSON, not records. When "data" is no
    // array, cityListJson stays unset, which tells a bad reply from an empty list.
    cityListJson = *it;
    cityList = KXFlightCity::numberedCities(*it);
}

KXFlightCityListRequest::KXFlightCityListRequest() {
    interfaceURL = gatewayProxyURL(kFlightPortalBase(), "api/city/lists");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXFlightCityListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightCityListResponse>(dict);
}
