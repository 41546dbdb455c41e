/*
 * Posts one SKU and its quantity to the cart and keeps the reply's message.
 */
#include "HttpKit/Cart/KXMallAddShoppingCarReq.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallAddOrdersResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // A reply that is not an object clears msg, so textAt() is asked only about objects.
    msg = dict.is_object() ? httpkit::textAt(dict, "msg") : std::nullopt;
}

KXMallAddShoppingCarReq::KXMallAddShoppingCarReq() {
    interfaceURL = httpkit::gatewayURL("cart/addUserCart.action");
    httpMethod = "POST";
    businessType = "01";
}

// The quantity goes as text and without a test for zero: 2 is sent as "2", a quantity nobody set
// as "0".
fnd::Value* KXMallAddShoppingCarReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "productSKUId", productSKUId);
    putIfLength(*env, "userId", userId);
    (*env)["businessType"] = businessType;
    (*env)["quantity"] = std::to_string(quantity);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallAddShoppingCarReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallAddOrdersResponse>(dict);
}
