/*
 * Sends step one of the card activation and keeps the activation record the server answers with.
 */
#include "HttpKit/Member/KXCardActiveOneRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCardActiveOneResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Without a data dictionary info stays unset, which is different from a record that is set but
    // whose fields are all missing.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) info = KXActivateInfo::fromDictionary(*data);
}

KXCardActiveOneRequest::KXCardActiveOneRequest() { httpkit::postToGateway(*this, "user/activateUserStepOne.action"); }

fnd::Value* KXCardActiveOneRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putBothOrNeither(*env, "memberCardNumber", memberCardNumber, "memberCardPassword", memberCardPassword);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveOneRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveOneResponse>(dict);
}
