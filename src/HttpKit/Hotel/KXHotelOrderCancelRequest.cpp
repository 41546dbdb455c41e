/*
 * Cancels a hotel order: the request adds the order id and the reason to the common envelope, and
 * the response maps the head of the cancelled order.
 */
#include "HttpKit/Hotel/KXHotelOrderCancelRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXHotelOrderCancelResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Dropped first, so order is null after any reply whose "result" is no dictionary.
    order.reset();
    if (auto it = dict.find("result"); it != dict.end() && it->is_object())
        order = KXHotelOrderBase::fromDictionary(*it);
}

KXHotelOrderCancelRequest::KXHotelOrderCancelRequest() {
    interfaceURL = httpkit::gatewayURL("order/cancelOrder.action");
    httpMethod = "POST";
    businessType = kBusinessTypeHotel;
}

fnd::Value* KXHotelOrderCancelRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Without an order id the envelope goes back as the base built it, with neither user nor
    // reason added. Otherwise the default reason is used unless the caller has replaced it.
    if (!env->is_object() || !fnd::hasLength(orderId)) return env;
    fnd::Value& e = *env;
    e["orderId"] = *orderId;
    putIfLength(e, "userId", userId);
    putIfLength(e, "reasonCode", reasonCode);
    putIfLength(e, "reasonContent", reasonContent);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelOrderCancelRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelOrderCancelResponse>(dict);
}
