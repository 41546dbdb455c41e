/*
 * Sends a shipping reminder for an order and reduces the reply's data to a yes or no. Unlike the
 * order detail request, it offers both the id and the code of the order, without preferring one.
 */
#include "HttpKit/Order/KXMallRemindDeliverRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallRemindDeliverResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = dict.is_object() ? fnd::child(dict, "data") : nullptr;
    // Only a JSON true counts. The text "true", the number 1 or a missing value gives false, and
    // the type test must come before get<bool>().
    result = data && data->is_boolean() && data->get<bool>();
}

KXMallRemindDeliverRequest::KXMallRemindDeliverRequest() {
    interfaceURL = httpkit::gatewayURL("order/remindDeliver.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXMallRemindDeliverRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    // The member id is looked up when the body is built, not when the request is created.
    putIfLength(*env, "userId", httpkit::signedInMemberId());
    putIfLength(*env, "orderId", order_id);
    putIfLength(*env, "orderCode", order_code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallRemindDeliverRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallRemindDeliverResponse>(dict);
}
