/*
 * Asks for the insurance types of one application type and reads them into a list. The constructor
 * sets address and method itself, and getDataDictionary supplies the single parameter.
 */
#include "HttpKit/Insurance/KXGetPolicyListRequest.h"

#include "core/Constants.h"

void KXGetPolicyListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // "data" is itself the list here, so it is passed on whole, with no inner key.
    if (const fnd::Value* data = fnd::child(dict, "data")) dataList = KXPolicyType::listFromArray(*data);
}

KXGetPolicyListRequest::KXGetPolicyListRequest() {
    interfaceURL = kGatewayBase() + "/insurance/getInsuranceTypeList.action";
    httpMethod = "POST";
}

// An empty type gives no dictionary at all, rather than one with an empty "applicationType".
std::optional<fnd::Value> KXGetPolicyListRequest::getDataDictionary() {
    if (type.empty()) return std::nullopt;
    return fnd::Value{{"applicationType", type}};
}

std::shared_ptr<RWBaseResponse> KXGetPolicyListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetPolicyListResponse>(dict);
}
