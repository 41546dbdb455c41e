/*
 * Asks the gateway for the partner's view of one ride and turns the reply's data dictionary into a
 * KXTaxiOrderView.
 */
#include "HttpKit/Taxi/KXTaxiGetDidiOrderInfoReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

// orderView stays null in two cases: data is no dictionary, or KXTaxiOrderView::fromDictionary
// refuses what it holds. Test it before use.
void KXTaxiGetDidiOrderInfoResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (auto data = httpkit::dataDictionary(dict); data && data->is_object())
        orderView = KXTaxiOrderView::fromDictionary(*data);
}

KXTaxiGetDidiOrderInfoReq::KXTaxiGetDidiOrderInfoReq() {
    httpkit::postToGateway(*this, "traffic/didi/getDidiOrderInfo.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXTaxiGetDidiOrderInfoReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "didiOrderId", didiOrderId);
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiGetDidiOrderInfoReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiGetDidiOrderInfoResp>(dict);
}
