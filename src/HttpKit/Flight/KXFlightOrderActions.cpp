/*
 * Builds the POST requests that cancel a flight order, delete one or ask for a voucher's delivery,
 * and turns the replies into response objects. The caller sets the fields first; getJsonDictionary
 * then extends the base envelope, or returns it without adding these fields when a required one is
 * empty. getResponseWithInfo picks the response class for the reply.
 */
#include "HttpKit/Flight/KXFlightOrderActions.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXFlilghtCancelRequest::KXFlilghtCancelRequest() {
    interfaceURL = httpkit::gatewayURL("order/cancelOrder.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlilghtCancelRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Only the order code is required: without it the user id is not added either.
    if (!fnd::hasLength(orderCode)) return env;
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "orderCode", orderCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlilghtCancelRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlilghtCancelResponse>(dict);
}

void KXFlightDelOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Set before the checks, so an object filled a second time does not keep an earlier success,
    // and a reply without data or code counts as failed.
    succ = false;
    if (const fnd::Value* data = httpkit::dataDictionary(dict); data && data->is_object())
        if (auto code = httpkit::textAt(*data, "code")) succ = fnd::intValue(*code) == 200;
}

KXFlightDelOrderRequest::KXFlightDelOrderRequest() {
    interfaceURL = httpkit::gatewayURL("order/deleteOrder.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlightDelOrderRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Deleting goes by order_id, where cancelling goes by the order code.
    if (!fnd::hasLength(order_id)) return env;
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "orderId", order_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightDelOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightDelOrderResponse>(dict);
}

KXFlightInvoiceRequest::KXFlightInvoiceRequest() {
    interfaceURL = gatewayProxyURL(kFlightPortalBase(), "api/Order/rise_cabin/");
    httpMethod = "POST";
}

fnd::Value* KXFlightInvoiceRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The eight fields go together: if zip_code alone is empty, none is added, so no partial
    // address is built. user_id is not part of the check.
    for (const auto* field : {&order_no, &passengers, &contact, &tel, &zip_code, &province, &address, &city})
        if (!fnd::hasLength(*field)) return env;
    putIfLength(*env, "user_id", user_id);
    putIfLength(*env, "order_no", order_no);
    putIfLength(*env, "passengers", passengers);
    putIfLength(*env, "contact", contact);
    putIfLength(*env, "tel", tel);
    putIfLength(*env, "zip_code", zip_code);
    putIfLength(*env, "province", province);
    putIfLength(*env, "address", address);
    putIfLength(*env, "city", city);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightInvoiceRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightInvoiceResponse>(dict);
}
