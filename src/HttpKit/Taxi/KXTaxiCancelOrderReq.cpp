/*
 * Cancels a taxi order through the gateway and reads back the outcome with any fee. The request
 * sends the order code, the user id and a force flag; the response maps the reply's "data" into a
 * result record.
 */
#include "HttpKit/Taxi/KXTaxiCancelOrderReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Taxi/TaxiRecordFields.h"
#include "core/Constants.h"

std::shared_ptr<KXTaxiCancelResult> KXTaxiCancelResult::fromDictionary(const fnd::Value& dict) {
    using C = KXTaxiCancelResult;
    static const taxirecord::TextFields<C> fields = {{"cancelResult", &C::cancelResult},
                                                     {"cancelFee", &C::cancelFee},
                                                     {"cancelFeeDescription", &C::cancelFeeDescription}};
    auto result = KXTaxiCancelResult::create();
    // A failed read drops the whole record, so a result never reaches the caller half filled.
    if (!taxirecord::readTexts(dict, *result, fields)) return nullptr;
    return result;
}

void KXTaxiCancelOrderResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // cancelResult stays null both when "data" is no dictionary and when its texts cannot be read,
    // so test it before looking at the fee.
    if (auto data = httpkit::dataDictionary(dict); data && data->is_object())
        cancelResult = KXTaxiCancelResult::fromDictionary(*data);
}

KXTaxiCancelOrderReq::KXTaxiCancelOrderReq() {
    httpkit::postToGateway(*this, "order/cancelOrder.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXTaxiCancelOrderReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "orderCode", orderCode);
    if (!userId.empty()) d["userId"] = userId;
    // Sent in both cases, as the text "1" or "0", whereas an empty user id is left out.
    d["isForceCancel"] = isForceCancel ? "1" : "0";
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiCancelOrderReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiCancelOrderResp>(dict);
}
