/*
 * Signs in with name and password and maps the reply's "data" straight to a member record.
 */
#include "HttpKit/Login/KXLoginRequest.h"
#include "HttpKit/HttpKitSupport.h"

void KXLoginResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // userInfo stays null when "data" is no dictionary, so test it before use.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) userInfo = KXUserInfo::initWithDictionary(*data);
}

KXLoginRequest::KXLoginRequest() { httpkit::postToGateway(*this, "user/loginUser.action"); }

fnd::Value* KXLoginRequest::getJsonDictionary() {
    // The base class's envelope is extended in place and the same pointer returned, so its own
    // keys are kept.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "loginName", loginName);
    putIfLength(*env, "password", password);
    putIfLength(*env, "checkCode", checkCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLoginRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLoginResponse>(dict);
}
