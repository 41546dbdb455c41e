/*
 * Implements six sign-in service calls on one pattern: the constructor sets address and method,
 * getDataDictionary gathers the fields, and getResponseWithInfo turns the reply into that call's
 * response type. The check, SMS and login calls serve phone users; the other three serve
 * third-party accounts. Two local helpers carry the shared steps. The calls keep no common state,
 * so nothing here enforces an order between them.
 */
#include "HttpKit/Login/KXUserRequests.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// Keeps an unset field out of the dictionary altogether. The test is for presence, not length: a
// set but empty text is still written under its key.
void signInPutIfSet(fnd::Value& d, const char* key, const std::optional<std::string>& v) {
    if (v) d[key] = *v;
}

// Runs in each constructor, so a request has its address and method as soon as it exists.
void signInPreset(RWBaseRequest& r, const char* path) {
    r.interfaceURL = httpkit::gatewayURL(path);
    r.httpMethod = "POST";
}

}  // namespace

void KXExuserCheckResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // When "data" gives no text, registered keeps its initial false.
    if (auto d = httpkit::textAt(dict, "data")) registered = fnd::boolValue(*d);
}

KXExuserCheckRequest::KXExuserCheckRequest() { signInPreset(*this, "user/experienceUserRegisterCheck.action"); }
std::optional<fnd::Value> KXExuserCheckRequest::getDataDictionary() {
    // Starts as an object, so with no number set the call returns an empty dictionary and not
    // nullopt.
    fnd::Value d = fnd::Value::object();
    signInPutIfSet(d, "mobilephone", mobilephone);
    return d;
}
std::shared_ptr<RWBaseResponse> KXExuserCheckRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExuserCheckResponse>(dict);
}

KXExuserGetCodeRequest::KXExuserGetCodeRequest() { signInPreset(*this, "user/experienceUserLoginSendSMS.action"); }
std::optional<fnd::Value> KXExuserGetCodeRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    signInPutIfSet(d, "mobilephone", mobilephone);
    return d;
}
std::shared_ptr<RWBaseResponse> KXExuserGetCodeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExuserGetCodeResponse>(dict);
}

KXExuserLoginRequest::KXExuserLoginRequest() { signInPreset(*this, "user/experienceUserLogin.action"); }
std::optional<fnd::Value> KXExuserLoginRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    signInPutIfSet(d, "ip", ip);
    signInPutIfSet(d, "checkCode", checkCode);
    // The key is all lower case although the member is mobilePhone; KXThirdpartyUser reads the
    // number under the same key.
    signInPutIfSet(d, "mobilephone", mobilePhone);
    signInPutIfSet(d, "invitationCode", invitationCode);
    signInPutIfSet(d, "promotersUserId", promotersUserId);
    signInPutIfSet(d, "agencyId", agencyId);
    // Bypasses the helper because it is a plain integer that has a value at all times: an
    // unanswered check goes out as -1, which keeps it apart from 0, not registered.
    d["loginFlag"] = loginFlag;
    return d;
}
std::shared_ptr<RWBaseResponse> KXExuserLoginRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExuserLoginResponse>(dict);
}

KXThirdPartyLoginRequest::KXThirdPartyLoginRequest() { signInPreset(*this, "user/thirdpartyUserLogin.action"); }
std::optional<fnd::Value> KXThirdPartyLoginRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    signInPutIfSet(d, "thirdpartyType", thirdpartyType);
    signInPutIfSet(d, "thirdpartyToken", thirdpartyToken);
    signInPutIfSet(d, "thirdpartyOpenId", thirdpartyOpenid);
    return d;
}
// The reply is parsed by SignInResponse, as for the phone login and the registration.
std::shared_ptr<RWBaseResponse> KXThirdPartyLoginRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXThirdPartyLoginResponse>(dict);
}

KXThirdpartyValidateRequest::KXThirdpartyValidateRequest() {
    signInPreset(*this, "user/thirdpartyUserRegisterSendSMS.action");
}
std::optional<fnd::Value> KXThirdpartyValidateRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    signInPutIfSet(d, "mobilephone", mobilePhone);
    return d;
}
std::shared_ptr<RWBaseResponse> KXThirdpartyValidateRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXThirdpartyValidateResponse>(dict);
}

KXThirdPartyRegisterRequest::KXThirdPartyRegisterRequest() {
    signInPreset(*this, "user/thirdpartyUserRegister.action");
}
std::optional<fnd::Value> KXThirdPartyRegisterRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    signInPutIfSet(d, "thirdpartyType", thirdpartyType);
    signInPutIfSet(d, "thirdpartyToken", thirdpartyToken);
    signInPutIfSet(d, "thirdpartyOpenId", thirdpartyOpenid);
    // These six texts match the phone login's, key for key; loginFlag has no counterpart here.
    signInPutIfSet(d, "ip", ip);
    signInPutIfSet(d, "checkCode", checkCode);
    signInPutIfSet(d, "mobilephone", mobilePhone);
    signInPutIfSet(d, "invitationCode", invitationCode);
    signInPutIfSet(d, "promotersUserId", promotersUserId);
    signInPutIfSet(d, "agencyId", agencyId);
    return d;
}
std::shared_ptr<RWBaseResponse> KXThirdPartyRegisterRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXThirdPartyRegisterResponse>(dict);
}
