/*
 * Asks the mall portal for the express prices of goods from one store, sent to one address with
 * one shipping choice. The ids are added to the base envelope one by one, and the reply goes to
 * KXGetExpressPriceResponse.
 */
#include "HttpKit/Cart/KXGetExpressPriceRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXGetExpressPriceRequest::KXGetExpressPriceRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/cart/get_express_list");
    httpMethod = "POST";
}

fnd::Value* KXGetExpressPriceRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "address_id", address_id);
    putIfLength(*env, "store_id", store_id);
    putIfLength(*env, "shipping_id", shipping_id);
    putIfLength(*env, "goods_id", goods_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetExpressPriceRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetExpressPriceResponse>(dict);
}
