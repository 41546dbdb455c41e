/*
 * Fetches one after-sale case by its code and maps the reply's "data" dictionary to a single
 * model.
 */
#include "HttpKit/AfterSale/KXMallAfterSaleDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallAfterSaleDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // afterSaleInfo stays null both when "data" is no dictionary and when the case does not map,
    // so callers must check it even after a reply has arrived.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) afterSaleInfo = KXMallAfterSaleInfo::fromJson(*data);
}

KXMallAfterSaleDetailRequest::KXMallAfterSaleDetailRequest() {
    httpkit::postToGateway(*this, "afterSeller/getReturnFlowDetail.action");
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXMallAfterSaleDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfSet(*env, "returnFlowCode", flowCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallAfterSaleDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallAfterSaleDetailResponse>(dict);
}
