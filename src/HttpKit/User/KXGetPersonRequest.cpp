/*
 * Posts a member query to the gateway, adding the member id only when the base envelope is an
 * object, and parses the reply into the same response type as KXGetUserInfoRequest.
 */
#include "HttpKit/User/KXGetPersonRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXGetPersonRequest::KXGetPersonRequest() { httpkit::postToGateway(*this, "user/queryUserInfo.action"); }

fnd::Value* KXGetPersonRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (env && env->is_object()) putIfLength(*env, "userId", user_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetPersonRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetPersonResponse>(dict);
}
