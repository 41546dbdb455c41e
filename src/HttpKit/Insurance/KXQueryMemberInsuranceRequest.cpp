/*
 * Asks the gateway for a member's gift insurance and keeps the answer as a policy object. The user
 * id joins the envelope that the base class builds, and the reply's "data" dictionary becomes the
 * policy.
 */
#include "HttpKit/Insurance/KXQueryMemberInsuranceRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXQueryMemberInsuranceResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Without a "data" dictionary the pointer stays null, so test it before use.
    auto it = dict.find("data");
    if (it != dict.end() && it->is_object())
        insuranceResualt = std::make_shared<KXPolicy>(KXPolicy::fromDictionary(*it));
}

KXQueryMemberInsuranceRequest::KXQueryMemberInsuranceRequest() {
    httpkit::postToGateway(*this, "user/queryMemberInsurance.action");
}

fnd::Value* KXQueryMemberInsuranceRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (env && env->is_object()) putIfLength(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXQueryMemberInsuranceRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXQueryMemberInsuranceResponse>(dict);
}
