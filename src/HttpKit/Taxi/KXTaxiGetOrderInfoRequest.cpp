/*
 * Fetches one taxi order by its id, code and user, and parses the reply's data dictionary into a
 * KXTaxiOrder.
 */
#include "HttpKit/Taxi/KXTaxiGetOrderInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

// A null orderInfo means either that data was no dictionary or that KXTaxiOrder::fromDictionary
// refused a field.
void KXTaxiGetOrderInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (auto data = httpkit::dataDictionary(dict); data && data->is_object())
        orderInfo = KXTaxiOrder::fromDictionary(*data);
}

KXTaxiGetOrderInfoRequest::KXTaxiGetOrderInfoRequest() {
    httpkit::postToGateway(*this, "order/getOrderInfo.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXTaxiGetOrderInfoRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "orderId", orderId);
    putIfSet(d, "orderCode", orderCode);
    putIfSet(d, "userId", userUserId);
    // Sent in both cases, as the text 1 or 0, while the ids above are optional.
    d["isEnterprise"] = isEnterprise ? "1" : "0";
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiGetOrderInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiGetOrderInfoResponse>(dict);
}
