/*
 * Posts a password change to the gateway and reads the outcome from the reply's data dictionary.
 */
#include "HttpKit/User/KXModifyPasswordRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXModifyPasswordRespone::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    // success changes only when a code is present, so a missing code leaves it false on a new
    // response.
    if (auto c = httpkit::textAt(*data, "code")) success = fnd::boolValue(*c);
    // msg is a plain string and not an optional, so a missing text becomes an empty one.
    msg = httpkit::textAt(*data, "msg").value_or("");
}

KXModifyPasswordRequest::KXModifyPasswordRequest() { httpkit::postToGateway(*this, "user/modifyPassword.action"); }

fnd::Value* KXModifyPasswordRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "oldPassword", password_old);
    putIfLength(*env, "newPassword", password_new);
    return env;
}

std::shared_ptr<RWBaseResponse> KXModifyPasswordRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXModifyPasswordRespone>(dict);
}
