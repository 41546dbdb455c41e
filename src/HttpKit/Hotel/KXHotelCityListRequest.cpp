#include "HttpKit/Hotel/KXHotelCityListRequest.h"

#include <string>

#include "core/Constants.h"

KXHotelCityListRequest::KXHotelCityListRequest() {
    interfaceURL = gatewayProxyURL(kHotelPortalBase(), "api/hotels/hotel_geo_data_get");
    httpMethod = "POST";
}

fnd::Value* KXHotelCityListRequest::getJsonDictionary() {
    // The signature covers the version the envelope carries, so the gateway can check it.
    if (!jsonDictionary) version = std::to_string(dataVersion);
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (env->is_object()) (*env)["version"] = dataVersion;
    return env;
}
