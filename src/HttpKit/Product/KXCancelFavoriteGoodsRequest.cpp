/*
 * Asks the gateway to take a product out of the member's favourites, and reduces the reply to one
 * flag that is true only on a clear yes.
 */
#include "HttpKit/Product/KXCancelFavoriteGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXCancelFavoriteGoodsResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Null when "data" or its "result" is missing; the test below then stops at the pointer and
    // gives false. A text "true" gives false too.
    const fnd::Value* r = data ? fnd::child(*data, "result") : nullptr;
    // Replies are read with numbers as text, so only a JSON boolean is still a boolean here.
    result = r && r->is_boolean() && r->get<bool>();
}

KXCancelFavoriteGoodsRequest::KXCancelFavoriteGoodsRequest() {
    httpkit::postToGateway(*this, "collect/deleteUserCollect.action");
    businessType = kBusinessTypeMall;
}

fnd::Value* KXCancelFavoriteGoodsRequest::getJsonDictionary() {
    // The envelope belongs to the base class and is filled in place, so the base call must come
    // first.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["businessType"] = businessType;
    putIfSet(*env, "userId", userid);
    putIfSet(*env, "productId", goods_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCancelFavoriteGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCancelFavoriteGoodsResponse>(dict);
}
