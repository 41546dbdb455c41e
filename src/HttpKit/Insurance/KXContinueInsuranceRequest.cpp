/*
 * Sends a renewal order and reads back the created order's id, number, name and total. Unlike the
 * requests that fill "data", this one starts from the RWBaseRequest envelope and writes its fields
 * straight into the top level. The reply's values are still read from inside "data".
 */
#include "HttpKit/Insurance/KXContinueInsuranceRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXContinueInsuranceResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Without a "data" object the four order fields stay unset.
    if (!data || !data->is_object()) return;
    order_id = httpkit::textAt(*data, "orderId");
    // The reply's key is "orderCode", while the member is called order_no.
    order_no = httpkit::textAt(*data, "orderCode");
    order_name = httpkit::textAt(*data, "orderName");
    pay_total = httpkit::textAt(*data, "orderTotalAmount");
}

KXContinueInsuranceRequest::KXContinueInsuranceRequest() { httpkit::postToGateway(*this, "order/card_upgrade.action"); }

fnd::Value* KXContinueInsuranceRequest::getJsonDictionary() {
    // The base class must fill the envelope first; otherwise its own "userId" would be written
    // after the one set below.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    // A non-empty user_id takes the place of the envelope's own "userId" (the signed-in member's).
    if (!user_id.empty()) putIfLength(*env, "userId", user_id);
    putIfLength(*env, "userName", userName);
    putIfLength(*env, "price", price);
    putIfLength(*env, "productSkuCode", productSkuCode);
    putIfLength(*env, "orderType", orderType);
    putIfLength(*env, "policyType", policyType);
    putIfLength(*env, "hasPolicy", hasPolicy);
    return env;
}

std::shared_ptr<RWBaseResponse> KXContinueInsuranceRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXContinueInsuranceResponse>(dict);
}
