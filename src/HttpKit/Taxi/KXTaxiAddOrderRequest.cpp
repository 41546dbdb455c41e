/*
 * Sends a filled parameter record to the gateway as a new taxi order and reads the created order
 * from the reply.
 */
#include "HttpKit/Taxi/KXTaxiAddOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXTaxiAddOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    auto it = data->find("parentOrder");
    // The order stays null when "parentOrder" is missing or no object, so callers must check it
    // even after a reply arrives.
    if (it != data->end() && it->is_object()) order = KXTaxiOrder::fromDictionary(*it);
}

KXTaxiAddOrderRequest::KXTaxiAddOrderRequest() {
    httpkit::postToGateway(*this, "order/addOrder.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXTaxiAddOrderRequest::getDataDictionary() {
    // Without a parameter record the data is an empty object, not an absent value.
    return param ? param->dictionary() : fnd::Value::object();
}

std::shared_ptr<RWBaseResponse> KXTaxiAddOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiAddOrderResponse>(dict);
}
