/*
 * Asks for the SMS code of card activation: the request sends card number and phone as a pair, and
 * the response takes an optional check code from the reply's "data" dictionary.
 */
#include "HttpKit/Member/KXCardActiveTwoRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCardActiveTwoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Without a "data" dictionary checkCode keeps its earlier state, while the base fields have
    // already been read.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) checkCode = httpkit::textAt(*data, "checkCode");
}

KXCardActiveTwoRequest::KXCardActiveTwoRequest() { httpkit::postToGateway(*this, "user/activateUserStepTwo.action"); }

fnd::Value* KXCardActiveTwoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putBothOrNeither(*env, "memberCardNumber", memberCardNumber, "mobilePhone", mobilePhone);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveTwoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveTwoResponse>(dict);
}
