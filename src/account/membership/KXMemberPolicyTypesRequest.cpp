/*
 * Asks the gateway for the insurance types of one application type and turns the "data" array of
 * the answer into a list of picker entries.
 */
#include "account/membership/KXMemberPolicyTypesRequest.h"

#include "core/KXConstants.h"

namespace {
// A missing key and a value that is not a string both give nullopt, so a numeric code is dropped
// rather than converted.
std::optional<std::string> memberPolicyText(const fnd::Value& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

void KXMemberPolicyTypesResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto it = dict.find("data");
    if (it == dict.end() || !it->is_array()) return;
    for (const auto& e : *it) {
        // Skipping such entries means a position in dataList can differ from the one in "data".
        if (!e.is_object()) continue;
        dataList.push_back({memberPolicyText(e, "insuranceTypeCode"), memberPolicyText(e, "insuranceTypeName"),
                            memberPolicyText(e, "insuranceProvision")});
    }
}

KXMemberPolicyTypesRequest::KXMemberPolicyTypesRequest() {
    interfaceURL = kGatewayBase() + "/insurance/getInsuranceTypeList.action";
    httpMethod = "POST";
}

std::optional<fnd::Value> KXMemberPolicyTypesRequest::getDataDictionary() {
    // With no type there is no body at all; this test also guards the dereference below.
    if (!fnd::hasLength(type)) return std::nullopt;
    return fnd::Value{{"applicationType", *type}};
}

std::shared_ptr<RWBaseResponse> KXMemberPolicyTypesRequest::getResponseWithInfo(const fnd::Value& dict) {
    auto r = KXMemberPolicyTypesResponse::create();
    r->initWithJsonDictionary(dict);
    return r;
}
