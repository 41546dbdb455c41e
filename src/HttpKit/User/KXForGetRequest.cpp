/*
 * Sends a phone number to the first password-recovery action and keeps the reply's data as raw
 * JSON for the caller.
 */
#include "HttpKit/User/KXForGetRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXForGetResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Copied, so it does not depend on the reply's lifetime. Without a data dictionary, dic keeps
    // its earlier value.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) dic = *data;
}

KXForGetRequest::KXForGetRequest() { httpkit::postToGateway(*this, "user/findPasswordFirst.action"); }

fnd::Value* KXForGetRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "mobile", phone_mob);
    return env;
}

std::shared_ptr<RWBaseResponse> KXForGetRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXForGetResponse>(dict);
}
