/*
 * Asks the gateway whether a phone number is registered and turns the reply's "data" text into a
 * flag.
 */
#include "HttpKit/Login/KXExuserCheckRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXExuserCheckResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // With no "data" text the flag keeps its initial false, so an absent answer reads the same as
    // not registered.
    if (auto d = httpkit::textAt(dict, "data")) registered = fnd::boolValue(*d);
}

KXExuserCheckRequest::KXExuserCheckRequest() {
    httpkit::postToGateway(*this, "user/experienceUserRegisterCheck.action");
}

std::optional<fnd::Value> KXExuserCheckRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "mobilephone", mobilephone);
    return d;
}

std::shared_ptr<RWBaseResponse> KXExuserCheckRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExuserCheckResponse>(dict);
}
