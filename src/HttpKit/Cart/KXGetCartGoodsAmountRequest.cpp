/*
 * Asks the gateway for the cart's total quantity and turns the text in the reply into a number.
 */
#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetCartGoodsAmountResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Without a readable quantity the amount stays 0, so by itself it does not tell an empty cart
    // from an incomplete reply.
    if (data && data->is_object())
        if (auto q = httpkit::textAt(*data, "totalQuantity")) amount = fnd::longLongValue(*q);
}

KXGetCartGoodsAmountRequest::KXGetCartGoodsAmountRequest() {
    httpkit::postToGateway(*this, "cart/countUserCartQuantity.action");
}

std::shared_ptr<RWBaseResponse> KXGetCartGoodsAmountRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetCartGoodsAmountResponse>(dict);
}
