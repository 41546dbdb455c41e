/*
 * Sends the second recovery step to the gateway: phone, code and new password join the base
 * envelope, and the reply gets the base parse alone, as its type adds no fields.
 */
#include "HttpKit/User/KXNewPassWordRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXNewPassWordRequest::KXNewPassWordRequest() { httpkit::postToGateway(*this, "user/findPasswordSecond.action"); }

fnd::Value* KXNewPassWordRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "mobile", phone_mob);
    putIfLength(*env, "checkCode", phone_code);
    putIfLength(*env, "newPassword", newpassword);
    return env;
}

std::shared_ptr<RWBaseResponse> KXNewPassWordRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXNewPassWordResponse>(dict);
}
