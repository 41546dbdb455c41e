/*
 * Posts a change to one cart line and reads a yes or no from the reply.
 */
#include "HttpKit/Cart/KXMallCartShopUpdateRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallCartShopUpdateResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = httpkit::textAt(dict, "data");
    // Set on each call, so a reply without a text under "data" puts it back to false.
    isUpdate = data && fnd::boolValue(*data);
}

KXMallCartShopUpdateRequest::KXMallCartShopUpdateRequest() {
    interfaceURL = httpkit::gatewayURL("cart/editUserCart.action");
    httpMethod = "POST";
    businessType = "01";
}

// productSKUId goes as plain text here, unlike the JSON list text that KXMallCartShopDropRequest
// sends.
fnd::Value* KXMallCartShopUpdateRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "productSKUId", productSKUId);
    putIfLength(*env, "editType", editType);
    putIfLength(*env, "newProductSKUId", anotherSKUId);
    putIfLength(*env, "quantity", quantity);
    putIfLength(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallCartShopUpdateRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallCartShopUpdateResponse>(dict);
}
