/*
 * Sends a credit card payment for an existing order to the gateway, as a flight request. The
 * envelope gets the payment fields only once an order code is set, and the reply adds no fields to
 * the base response.
 */
#include "HttpKit/Flight/KXFlightCreditCardPayRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXFlightCreditCardPayRequest::KXFlightCreditCardPayRequest() {
    interfaceURL = httpkit::gatewayURL("order/creditCardPay.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlightCreditCardPayRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The order code is the one required field; without it the base envelope goes back with no
    // payment field added by this method.
    if (!fnd::hasLength(orderCode)) return env;
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "orderCode", orderCode);
    putIfLength(*env, "creditCardType", creditCardType);
    putIfLength(*env, "creditCardNumber", creditCardNumber);
    putIfLength(*env, "creditCardSeriesCode", creditCardSeriesCode);
    putIfLength(*env, "creditCardEffectiveDate", creditCardEffectiveDate);
    putIfLength(*env, "creditCardHolderName", creditCardHolderName);
    putIfLength(*env, "creditCardHolderIDCardType", creditCardHolderIDCardType);
    putIfLength(*env, "creditCardHolderIDCardNumber", creditCardHolderIDCardNumber);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightCreditCardPayRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightCreditCardPayResponse>(dict);
}
