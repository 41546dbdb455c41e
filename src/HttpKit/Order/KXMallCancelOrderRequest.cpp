/*
 * Cancels an order through the gateway, identified by its code and the signed-in member. The
 * response keeps only what the base class reads.
 */
#include "HttpKit/Order/KXMallCancelOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallCancelOrderReponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
}

KXMallCancelOrderRequest::KXMallCancelOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/cancelOrder.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXMallCancelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Stops before the writes below, which need an existing object to add keys to.
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "userId", httpkit::signedInMemberId());
    (*env)["businessType"] = businessType;
    // Unlike the member id and order code, the business type above is written unconditionally, as
    // "01" unless a caller changed it.
    putIfLength(*env, "orderCode", order_code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallCancelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallCancelOrderReponse>(dict);
}
