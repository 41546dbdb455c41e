/*
 * Sends steps four and five of the card activation as one call and turns the reply into a member
 * record.
 */
#include "HttpKit/Member/KXCardActiveFourFiveRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCardActiveFourFiveResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    userinfo = httpkit::memberRecordOf(dict);
}

KXCardActiveFourFiveRequest::KXCardActiveFourFiveRequest() {
    httpkit::postToGateway(*this, "user/activateUserStepFourAndFive.action");
}

// The number is converted here, not when sending; assigning gender directly skips the conversion.
void KXCardActiveFourFiveRequest::setSex(int sex) { gender = httpkit::sexCode(sex); }

// Extends the base class's envelope in place. activeType is written unconditionally, 0 unless
// assigned, while the other fields go through putIfSet or putIfLength according to the kind of
// check each one gets.
fnd::Value* KXCardActiveFourFiveRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "memberCardNumber", memberCardNumber);
    putIfLength(*env, "realName", realName);
    putIfSet(*env, "gender", gender);
    putIfSet(*env, "certificateCode", certificateCode);
    putIfLength(*env, "birthday", birthday);
    (*env)["activeType"] = activeType;
    putIfSet(*env, "certificateNumber", certificateNumber);
    putIfLength(*env, "password", password);
    putIfLength(*env, "isBuyPolicy", isBuyPolicy);
    putIfLength(*env, "policyType", policyType);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveFourFiveRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveFourFiveResponse>(dict);
}
