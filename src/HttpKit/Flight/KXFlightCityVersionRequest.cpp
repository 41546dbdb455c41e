/*
 * Asks the flight portal for its city list version and keeps it in two precisions.
 */
#include "HttpKit/Flight/KXFlightCityVersionRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlightCityVersionResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    auto text = httpkit::textAt(*data, "version");
    if (!text) return;
    double exact = fnd::doubleValue(*text);
    exactVersion = exact;
    // Going through float changes most fractions: "1.1" gives an exactVersion of 1.1 but a
    // cityVersion of about 1.10000002. Compare like with like, since the two are often unequal for
    // the same reply.
    cityVersion = static_cast<double>(static_cast<float>(exact));
}

KXFlightCityVersionRequest::KXFlightCityVersionRequest() {
    interfaceURL = gatewayProxyURL(kFlightPortalBase(), "api/city_version");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXFlightCityVersionRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightCityVersionResponse>(dict);
}
