/*
 * Builds the stock check of one rate and reads back the amounts, points and guarantee terms. The
 * check fields are sent all together or not at all. Reply values are taken as texts from the
 * "data" dictionary, and a guarantee rule is read the same way from its own dictionary.
 */
#include "HttpKit/Hotel/KXHotelValidRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXHotelValidResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    auto text = [&](const char* key) { return httpkit::textAt(*data, key); };
    totalAmount = Money::leading(text("totalAmount"));
    // Points and the type code change only when their text is there; the fields around them are
    // assigned either way.
    if (auto p = text("points")) points = fnd::longLongValue(*p);
    if (auto t = text("productTypeCode")) productTypeCode = fnd::longLongValue(*t);
    guaranteeAmount = Money::leading(text("guaranteeAmount"));
    guaranteeDescription = text("guaranteeDescription");
    guaranteeCurrencyCode = text("guaranteeCurrencyCode");
    cancelStartTime = text("cancelStartTime");
    cancelEndTime = text("cancelEndTime");
    cancelAmount = text("cancelAmount");
    cancelCurrencyCode = text("cancelCurrencyCode");
}

KXHotelValidRequest::KXHotelValidRequest() {
    interfaceURL = httpkit::gatewayURL("product/getProductSKUStock.action");
    httpMethod = "POST";
    version = "1";
    businessType = kBusinessTypeHotel;
}

fnd::Value* KXHotelValidRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env->is_object()) return env;
    // Dropped ahead of the test, so the early return cannot pass on values already in the
    // envelope.
    env->erase("productSKUId");
    env->erase("expandedRequest");
    // The id and arrival time must be non-empty, but the two numbers need only be set.
    if (!fnd::hasLength(productSKUId) || !fnd::hasLength(latestArrivalTime) || !roomNumber || !customerNumber)
        return env;
    (*env)["productSKUId"] = *productSKUId;
    (*env)["businessType"] = businessType;
    (*env)["version"] = version;
    fnd::Value expanded = fnd::Value::object();
    expanded["latestArrivalTime"] = *latestArrivalTime;
    expanded["roomNumber"] = *roomNumber;
    expanded["customerNumber"] = *customerNumber;
    (*env)["expandedRequest"] = expanded.dump();
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelValidRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelValidResponse>(dict);
}

KXHotelGuaranteePayment KXHotelGuaranteePayment::initWithDataInfo(const fnd::Value& dict) {
    auto text = [&](const char* key) { return httpkit::textAt(dict, key); };
    // The values follow the order in which the struct declares its members; reordering one side
    // alone would silently swap texts.
    return {text("GuaranteeCode"), text("Start"), text("End"), text("Amount"), text("CurrencyCode")};
}
