/*
 * Asks for the promotion price of a set of SKUs and keeps the parsed answer.
 */
#include "HttpKit/Cart/KXPromoteSellingRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/KXUserInfo.h"

void KXPromoteSellingResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Assigned in both cases, so a reply without a data object drops an earlier answer.
    spareAmount = data && data->is_object() ? KXProductSpareAmount::initWithDictionary(*data) : nullptr;
}

KXPromoteSellingRequest::KXPromoteSellingRequest() {
    interfaceURL = httpkit::gatewayURL("promotion/productSpareAmount.action");
    httpMethod = "POST";
}

std::optional<fnd::Value> KXPromoteSellingRequest::getDataDictionary() {
    fnd::Value data = fnd::Value::object();
    if (productSKUInfos) data["productSKUArray"] = *productSKUInfos;
    // The id is taken from KXUserInfo at the time of the call, not from a field of the request;
    // without a user or an id the key is left out.
    if (auto user = KXUserInfo::getUserInfo(); user && fnd::hasLength(user->userId)) data["userId"] = *user->userId;
    if (settleType > 0) data["settleType"] = settleType;
    return data;
}

std::shared_ptr<RWBaseResponse> KXPromoteSellingRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXPromoteSellingResponse>(dict);
}
