/*
 * Asks the gateway to call drivers again for an existing ride, identified by its didiOrderId, with
 * an optional car type.
 */
#include "HttpKit/Taxi/KXTaxiCallCarAgainReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXTaxiCallCarAgainReq::KXTaxiCallCarAgainReq() {
    httpkit::postToGateway(*this, "traffic/didi/callCarAgain.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXTaxiCallCarAgainReq::getDataDictionary() {
    // Created as an object so that the data is still a dictionary when neither field is set.
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "didiOrderId", didiOrderId);
    putIfSet(d, "carTypeCode", carTypeCode);
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiCallCarAgainReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiCallCarAgainResp>(dict);
}
