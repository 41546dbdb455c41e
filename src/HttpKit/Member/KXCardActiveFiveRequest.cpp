/*
 * Sends step five of the card activation, with certificate, birthday and password, and turns the
 * reply into a member record.
 */
#include "HttpKit/Member/KXCardActiveFiveRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCardActiveFiveResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    userinfo = httpkit::memberRecordOf(dict);
}

KXCardActiveFiveRequest::KXCardActiveFiveRequest() {
    httpkit::postToGateway(*this, "user/activateUserStepFive.action");
}

// The card number and activeType are written unconditionally: an unset number goes out as an empty
// text, and activeType as 0 unless assigned. The other fields depend on putIfSet or putIfLength.
fnd::Value* KXCardActiveFiveRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["memberCardNumber"] = memberCardNumber.value_or("");
    putIfSet(*env, "certificateCode", certificateCode);
    putIfLength(*env, "birthday", birthday);
    (*env)["activeType"] = activeType;
    putIfSet(*env, "certificateNumber", certificateNumber);
    putIfLength(*env, "password", password);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveFiveRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveFiveResponse>(dict);
}
