/*
 * Queries a member's record with the id held by the base layer and builds a KXUserInfo from the
 * reply.
 */
#include "HttpKit/User/KXGetUserInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetPersonResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Replaced only when the reply has a data dictionary; otherwise it stays null on a new
    // response, so callers must test it.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) userInfo = KXUserInfo::initWithDictionary(*data);
}

KXGetUserInfoRequest::KXGetUserInfoRequest() { httpkit::postToGateway(*this, "user/queryUserInfo.action"); }

fnd::Value* KXGetUserInfoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetUserInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetPersonResponse>(dict);
}
