/*
 * Posts a case id to the mall portal and maps the reply's "data" into a KXMallReturnsInfo. The id
 * is sent only when it has length.
 */
#include "HttpKit/Returns/KXOrderReturnDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXOrderReturnDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    // retInfo stays null both when "data" is no dictionary and when fromJson refuses it, so
    // callers must test it even after a reply that was read.
    if (fnd::isDictionary(data)) retInfo = KXMallReturnsInfo::fromJson(*data);
}

KXOrderReturnDetailRequest::KXOrderReturnDetailRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/order/order_return_detail");
    httpMethod = "POST";
}

fnd::Value* KXOrderReturnDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "return_id", return_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXOrderReturnDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXOrderReturnDetailResponse>(dict);
}
