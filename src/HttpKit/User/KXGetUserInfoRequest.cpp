#include "HttpKit/User/KXGetUserInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetPersonResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) userInfo = KXUserInfo::initWithDictionary(*data);
}

KXGetUserInfoRequest::KXGetUserInfoRequest() {
    interfaceURL = httpkit::gatewayURL("user/queryUserInfo.action");
    httpMethod = "POST";
}

fnd::Value* KXGetUserInfoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetUserInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetPersonResponse>(dict);
}
