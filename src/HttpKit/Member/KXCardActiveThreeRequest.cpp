/*
 * Sends the last card activation step: the constructor posts to the step-three path, the body adds
 * card number and SMS code to the base envelope, and the reply is read by RWBaseResponse alone.
 */
#include "HttpKit/Member/KXCardActiveThreeRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXCardActiveThreeRequest::KXCardActiveThreeRequest() {
    httpkit::postToGateway(*this, "user/activateUserStepThree.action");
}

fnd::Value* KXCardActiveThreeRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putBothOrNeither(*env, "memberCardNumber", memberCardNumber, "checkCode", checkCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveThreeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveThreeResponse>(dict);
}
