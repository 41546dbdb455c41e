/*
 * Posts a real-name registration to the gateway, with its fields built as a dictionary of their
 * own and not added to the envelope here.
 */
#include "HttpKit/User/KXRealNameConfirmReq.h"

#include "HttpKit/HttpKitSupport.h"

KXRealNameConfirmReq::KXRealNameConfirmReq() { httpkit::postToGateway(*this, "user/authentication.action"); }

std::optional<fnd::Value> KXRealNameConfirmReq::getDataDictionary() {
    // An empty name, number or base userId ends in nullopt, so a partial dictionary is not
    // produced.
    if (!fnd::hasLength(certificateNumber) || !fnd::hasLength(realName) || userId.empty()) return std::nullopt;
    return fnd::Value{{"userId", userId},
                      {"certificateCode", "01"},
                      {"certificateNumber", *certificateNumber},
                      {"realName", *realName}};
}

std::shared_ptr<RWBaseResponse> KXRealNameConfirmReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXRealNameResponse>(dict);
}
