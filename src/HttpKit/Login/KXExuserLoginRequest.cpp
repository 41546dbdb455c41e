/*
 * Signs in by phone with a check code, sending the fields as one dictionary and reading the reply
 * with the shared sign-in layout.
 */
#include "HttpKit/Login/KXExuserLoginRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXExuserLoginRequest::KXExuserLoginRequest() { httpkit::postToGateway(*this, "user/experienceUserLogin.action"); }

std::optional<fnd::Value> KXExuserLoginRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "ip", ip);
    putIfSet(d, "checkCode", checkCode);
    putIfSet(d, "mobilephone", mobilePhone);
    putIfSet(d, "invitationCode", invitationCode);
    putIfSet(d, "promotersUserId", promotersUserId);
    putIfSet(d, "agencyId", agencyId);
    // Written on every call without a presence test, so a check that has not answered goes out as
    // -1.
    d["loginFlag"] = loginFlag;
    return d;
}

std::shared_ptr<RWBaseResponse> KXExuserLoginRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExuserLoginResponse>(dict);
}
