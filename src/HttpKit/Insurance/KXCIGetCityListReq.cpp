#include "HttpKit/Insurance/KXCIGetCityListReq.h"

#include "HttpKit/HttpKitSupport.h"

fnd::Value KXCIGetCityListParam::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "parentId", parentId);
    return d;
}

void KXCIGetCityListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = fnd::child(dict, "data");
    if (!d || !d->is_array()) return;
    for (const auto& item : *d)
        if (auto city = KXCICityInfo::fromDictionary(item)) cityList.push_back(city);
}

KXCIGetCityListReq::KXCIGetCityListReq() { httpkit::postToGateway(*this, "insurance/car/getRegionList.action"); }

std::shared_ptr<RWBaseResponse> KXCIGetCityListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIGetCityListResp>(dict);
}
