/*
 * Confirms receipt of an order at the gateway, naming it by id and code together with the
 * signed-in member. The reply adds nothing to the base parsing.
 */
#include "HttpKit/Order/KXConfirmRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXConfirmResponse::initWithJsonDictionary(const fnd::Value& dict) { RWBaseResponse::initWithJsonDictionary(dict); }

KXConfirmRequest::KXConfirmRequest() {
    interfaceURL = httpkit::gatewayURL("order/confirmReceived.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXConfirmRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The puts below dereference env, so a null or non-object envelope is handed back unchanged
    // before they run.
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "userId", httpkit::signedInMemberId());
    putIfLength(*env, "orderId", order_id);
    putIfLength(*env, "orderCode", order_code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXConfirmRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXConfirmResponse>(dict);
}
