/*
 * Asks the gateway to delete a hotel order and decides from the reply whether that happened. The
 * verdict is read from the top-level "status", after the base class has read the same reply.
 */
#include "HttpKit/Hotel/KXHotelDelOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "platform/foundation/Text.h"

void KXHotelDelOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto status = httpkit::textAt(dict, "status");
    // A missing status gives false, and so does any number other than 200.
    succ = status && fnd::intValue(*status) == 200;
}

KXHotelDelOrderRequest::KXHotelDelOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/deleteOrder.action");
    httpMethod = "POST";
    businessType = kBusinessTypeHotel;
}

fnd::Value* KXHotelDelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Both ids are needed: if either is empty, the envelope goes back without any of the three
    // fields below.
    if (!env->is_object() || userId.empty() || !fnd::hasLength(orderId)) return env;
    fnd::Value& e = *env;
    e["businessType"] = businessType;
    e["userId"] = userId;
    e["orderId"] = *orderId;
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelDelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelDelOrderResponse>(dict);
}
