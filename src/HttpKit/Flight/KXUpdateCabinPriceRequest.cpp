/*
 * Asks the flight service, through the gateway proxy, what a cabin costs now and reads the price,
 * points and journey flag from the reply. The request fields go out as a complete set or not at
 * all.
 */
#include "HttpKit/Flight/KXUpdateCabinPriceRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXUpdateCabinPriceResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    // Each value is read on its own: a reply with just "price" leaves points and support_journey
    // as they were.
    if (auto t = httpkit::textAt(*data, "price")) price = Money::leading(*t);
    if (auto t = httpkit::textAt(*data, "points")) points = Money::leading(*t);
    if (auto t = httpkit::textAt(*data, "support_journey")) support_journey = fnd::boolValue(*t);
}

KXUpdateCabinPriceRequest::KXUpdateCabinPriceRequest() {
    interfaceURL = gatewayProxyURL(kFlightPortalBase(), "api/Flight/cabin_price");
    httpMethod = "POST";
}

fnd::Value* KXUpdateCabinPriceRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {{"flight_date", &flight_date},
                                                                                {"org_city", &org_city},
                                                                                {"dst_city", &dst_city},
                                                                                {"cabin_code", &cabin_code},
                                                                                {"flight_no", &flight_no}};
    bool all = true;
    // One missing or empty field turns this false for the whole set; with flight_no empty and the
    // other four filled, none of the five is sent.
    for (const auto& [key, value] : fields) all = all && *value && !(*value)->empty();
    for (const auto& [key, value] : fields) {
        // The erase removes a key the envelope may already hold, so a partial set can't go out.
        if (all)
            (*env)[key] = **value;
        else
            env->erase(key);
    }
    return env;
}

std::shared_ptr<RWBaseResponse> KXUpdateCabinPriceRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUpdateCabinPriceResponse>(dict);
}
