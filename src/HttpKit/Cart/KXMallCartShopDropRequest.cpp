/*
 * Posts the removal of one SKU from the cart and reads a yes or no from the reply.
 */
#include "HttpKit/Cart/KXMallCartShopDropRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallCartShopDropResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = httpkit::textAt(dict, "data");
    // No text under "data" gives false, and the && keeps the empty optional from being read.
    isDrop = data && fnd::boolValue(*data);
}

KXMallCartShopDropRequest::KXMallCartShopDropRequest() {
    interfaceURL = httpkit::gatewayURL("cart/deleteUserCart.action");
    httpMethod = "POST";
    businessType = "01";
}

fnd::Value* KXMallCartShopDropRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The value is itself JSON text, not a nested array: the id A1 goes as the string ["A1"]. With
    // no id the key is taken out of the base's dictionary.
    if (fnd::hasLength(productSKUId))
        (*env)["productSKUId"] = fnd::json::write(fnd::Value::array({*productSKUId}));
    else
        env->erase("productSKUId");
    putIfLength(*env, "userId", userId);
    (*env)["businessType"] = businessType;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallCartShopDropRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallCartShopDropResponse>(dict);
}
