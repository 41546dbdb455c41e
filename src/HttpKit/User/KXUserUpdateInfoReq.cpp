/*
 * Sends the member's nickname and sex to the gateway, taking the id from the stored user when the
 * body is built.
 */
#include "HttpKit/User/KXUserUpdateInfoReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/KXUserInfo.h"

KXUserUpdateInfoReq::KXUserUpdateInfoReq() { httpkit::postToGateway(*this, "user/updateUserInfo.action"); }

fnd::Value* KXUserUpdateInfoReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    // A stored user replaces the base userId, even with an empty string when it has no id; without
    // a stored user the base value is kept.
    if (auto stored = KXUserInfo::getUserInfo()) userId = stored->userId.value_or("");
    putIfLength(*env, "userId", userId);
    putIfLength(*env, "nickName", nickName);
    putIfLength(*env, "sex", sex);
    return env;
}

std::shared_ptr<RWBaseResponse> KXUserUpdateInfoReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUserUpdateInfoResponse>(dict);
}
