/*
 * Asks the gateway whether a member may call a car, sending the user id as the data. The response
 * keeps the base fields and adds one flag taken from the reply's "data" list.
 */
#include "HttpKit/Taxi/KXCheckDidiOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXCheckDidiOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    if (!data || !data->is_array() || data->empty()) return;
    const fnd::Value& first = data->front();
    // Only the first element counts, as a boolean or as a text: [true, false] gives true. A number
    // or null there leaves the flag false.
    if (first.is_boolean())
        isOrderUnFinished = first.get<bool>();
    else if (first.is_string())
        isOrderUnFinished = fnd::boolValue(first.get<std::string>());
}

KXCheckDidiOrderRequest::KXCheckDidiOrderRequest() {
    httpkit::postToGateway(*this, "traffic/didi/checkUserDidiPermission.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXCheckDidiOrderRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    return d;
}

std::shared_ptr<RWBaseResponse> KXCheckDidiOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCheckDidiOrderResponse>(dict);
}
