/*
 * Sends step four of the card activation alone: card number, real name and gender.
 */
#include "HttpKit/Member/KXCardActiveFourRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXCardActiveFourRequest::KXCardActiveFourRequest() {
    httpkit::postToGateway(*this, "user/activateUserStepFour.action");
}

// gender goes out as assigned; there is no setSex here, so the caller has to supply the converted
// code.
fnd::Value* KXCardActiveFourRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "memberCardNumber", memberCardNumber);
    putIfLength(*env, "realName", realName);
    putIfSet(*env, "gender", gender);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveFourRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveFourResponse>(dict);
}
