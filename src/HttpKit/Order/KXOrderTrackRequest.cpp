/*
 * Fetches the parcel trace of the order named by order_code. The reply's data dictionary goes to
 * KXMallLogisticsInfo, which does the parsing.
 */
#include "HttpKit/Order/KXOrderTrackRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXOrderTrackResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Null means the reply had no data dictionary. A trackInfo that is present can still have no
    // trace lines or address, so check those separately.
    trackInfo = data && data->is_object() ? KXMallLogisticsInfo::initWithDictionary(*data) : nullptr;
}

// No version is set here, so the base class's value stands.
KXOrderTrackRequest::KXOrderTrackRequest() {
    interfaceURL = httpkit::gatewayURL("order/getOrderExpress.action");
    httpMethod = "POST";
    businessType = "01";
}

fnd::Value* KXOrderTrackRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "userId", httpkit::signedInMemberId());
    putIfLength(*env, "orderCode", order_code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXOrderTrackRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXOrderTrackResponse>(dict);
}
