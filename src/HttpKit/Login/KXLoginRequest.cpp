#include "HttpKit/Login/KXLoginRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXLoginResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) userInfo = KXUserInfo::initWithDictionary(*data);
}

KXLoginRequest::KXLoginRequest() {
    interfaceURL = httpkit::gatewayURL("user/loginUser.action");
    httpMethod = "POST";
}

fnd::Value* KXLoginRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "loginName", loginName);
    httpkit::putOrErase(*env, "password", password);
    httpkit::putOrErase(*env, "checkCode", checkCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLoginRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLoginResponse>(dict);
}

void KXSignoutResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Replies read with every number as text: only a real boolean or number counts.
    const fnd::Value* d = fnd::child(dict, "data");
    if (d && d->is_boolean())
        data = d->get<bool>();
    else if (d && d->is_number())
        data = d->get<double>() != 0;
}

KXSignoutRequest::KXSignoutRequest() {
    interfaceURL = httpkit::gatewayURL("user/userLogout.action");
    httpMethod = "POST";
}

fnd::Value* KXSignoutRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "cardNumber", cardNumber);
    return env;
}

std::shared_ptr<RWBaseResponse> KXSignoutRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSignoutResponse>(dict);
}

void KXGetRandomInviteCodeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) invteCode = httpkit::textAt(*data, "code");
}

KXGetRandomInviteCodeRequest::KXGetRandomInviteCodeRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/users/rand_invitation_code");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXGetRandomInviteCodeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetRandomInviteCodeResponse>(dict);
}
