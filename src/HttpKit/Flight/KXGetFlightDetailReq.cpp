/*
 * Adds flight terms to the product detail request and reads the reply into a flight record. The
 * base class builds the envelope first, then its "expandedRequest" is replaced or removed here.
 */
#include "HttpKit/Flight/KXGetFlightDetailReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetFlightDetailResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // A missing "data" is passed on as an empty object, so initWithDictionary doesn't have to
    // handle its absence.
    flightInfo = KXFlightDetailInfo::initWithDictionary(data && data->is_object() ? *data : fnd::Value::object());
}

KXGetFlightDetailReq::KXGetFlightDetailReq() { businessType = kBusinessTypeFlight; }

fnd::Value* KXGetFlightDetailReq::getJsonDictionary() {
    fnd::Value* env = KXMallGoodDetailRequest::getJsonDictionary();
    fnd::Value expanded = fnd::Value::object();
    auto put = [&expanded](const char* key, const std::optional<std::string>& v) {
        if (v && !v->empty()) expanded[key] = *v;
    };
    put("startCityId", startCityId);
    put("endCityId", endCityId);
    put("flightDate", flightDate);
    put("isSupportChild", isSupportChild);
    if (cabinType.is_array() && !cabinType.empty()) expanded["cabinType"] = cabinType;
    // With no term set, the key is erased, so nothing the base class put there goes out with this
    // request.
    if (expanded.empty())
        env->erase("expandedRequest");
    else
        (*env)["expandedRequest"] = fnd::json::write(expanded);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetFlightDetailReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetFlightDetailResp>(dict);
}
