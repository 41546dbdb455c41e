/*
 * Deletes an order from the member's lists through the gateway, identified by order code and
 * signed-in member. Success is judged by a code inside "data", separately from the base fields.
 */
#include "HttpKit/Order/KXMallDelOrderRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallDelOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    auto c = data && data->is_object() ? httpkit::textAt(*data, "code") : std::nullopt;
    // Compared as a number: "200" gives true, while "500", a missing code or a missing "data"
    // gives false.
    succ = c && fnd::longLongValue(*c) == 200;
}

KXMallDelOrderRequest::KXMallDelOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/deleteOrder.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXMallDelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Returns the envelope as it is when keys cannot be added to it.
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "userId", httpkit::signedInMemberId());
    (*env)["businessType"] = businessType;
    putIfLength(*env, "orderCode", order_code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallDelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallDelOrderResponse>(dict);
}
