/*
 * Confirms receipt through the mall portal behind the gateway proxy, sending the order id, and
 * reduces the reply's "data" to a single flag.
 */
#include "HttpKit/Order/KXMallConfirmReceipt.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXMallConfirmReceiptResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // The object test comes first so that a reply of another kind is not searched for "data".
    auto data = dict.is_object() ? httpkit::textAt(dict, "data") : std::nullopt;
    // Missing data gives false, and the flag is overwritten on each parse.
    confireComplte = data && fnd::boolValue(*data);
}

KXMallConfirmReceipt::KXMallConfirmReceipt() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/order/confirm_order");
    httpMethod = "POST";
}

fnd::Value* KXMallConfirmReceipt::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "order_id", order_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallConfirmReceipt::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallConfirmReceiptResponse>(dict);
}
