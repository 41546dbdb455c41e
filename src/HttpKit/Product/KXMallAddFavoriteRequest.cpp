/*
 * Posts a product to the favourites and reduces the reply to a single flag.
 */
#include "HttpKit/Product/KXMallAddFavoriteRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXMallAddFavoriteResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* r = data ? fnd::child(*data, "result") : nullptr;
    // The kind is tested before the value is read, so a missing "result", a text "true" or the
    // number 1 all give false.
    result = r && r->is_boolean() && r->get<bool>();
}

KXMallAddFavoriteRequest::KXMallAddFavoriteRequest() {
    interfaceURL = httpkit::gatewayURL("collect/addUserCollect.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

fnd::Value* KXMallAddFavoriteRequest::getJsonDictionary() {
    // The envelope has to exist before the writes below, and "businessType" replaces any value
    // already under that key.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "productId", goodsId);
    putIfLength(*env, "userId", userid);
    (*env)["businessType"] = kBusinessTypeMall;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallAddFavoriteRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallAddFavoriteResponse>(dict);
}
