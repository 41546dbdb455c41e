/*
 * Asks the mall portal about an order by its id and reads the verdict from whether the reply's
 * "data" text is empty.
 */
#include "HttpKit/Payment/KXMallMultiOrderStatusRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXMallMultiOrderStatusResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    isValid = true;
    msg.reset();
    auto data = httpkit::textAt(dict, "data");
    // Check answered before isValid: a reply without "data" leaves isValid true but answered
    // false. With status 200, an empty "data" gives true for both, and a filled one gives answered
    // true and isValid false.
    answered = status == 200 && data.has_value();
    if (!data || data->empty()) return;
    isValid = false;
    msg = httpkit::textAt(dict, "error_msg");
}

KXMallMultiOrderStatusRequest::KXMallMultiOrderStatusRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/order/multiple_order_detail");
    httpMethod = "POST";
}

fnd::Value* KXMallMultiOrderStatusRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "order_id", order_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallMultiOrderStatusRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallMultiOrderStatusResponse>(dict);
}
