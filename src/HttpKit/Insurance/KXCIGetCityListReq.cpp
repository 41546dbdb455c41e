/*
 * Asks for the regions under a parentId and reads the reply's "data" array into cityList. Elements
 * that give no region are left out, so the list can be shorter than the array, and it is empty
 * when "data" is no array.
 */
#include "HttpKit/Insurance/KXCIGetCityListReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

fnd::Value KXCIGetCityListParam::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "parentId", parentId);
    return d;
}

void KXCIGetCityListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    cityList = httpkit::recordsOf(fnd::child(dict, "data"), &KXCICityInfo::fromDictionary);
}

KXCIGetCityListReq::KXCIGetCityListReq() { httpkit::postToGateway(*this, "insurance/car/getRegionList.action"); }

std::shared_ptr<RWBaseResponse> KXCIGetCityListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIGetCityListResp>(dict);
}
