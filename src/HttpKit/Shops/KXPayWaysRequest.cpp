/*
 * Posts a buyer id and a voucher code through the gateway proxy and wraps the reply in a response
 * that holds one payment record.
 */
#include "HttpKit/Shops/KXPayWaysRequest.h"

#include "core/Constants.h"

void KXPayWaysResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    payWays = KXPayWays::create();
    // The whole reply goes in, not its "data", because the record reads "status" from the top
    // level.
    payWays->initWithDataInfo(dict);
}

KXPayWaysRequest::KXPayWaysRequest() {
    httpMethod = "POST";
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/voucher/add_voucher");
}

fnd::Value* KXPayWaysRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "buyer_id", buyer_id);
    putIfSet(*env, "voucher_code", voucher_code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXPayWaysRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXPayWaysResponse>(dict);
}
