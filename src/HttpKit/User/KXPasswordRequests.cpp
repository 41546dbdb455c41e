/*
 * Covers the two password recovery steps, the password change and the real-name registration. Each
 * constructor sets a gateway address and POST. The password requests write their fields into the
 * base envelope, while the real-name request supplies a separate dictionary from
 * getDataDictionary(). A reply goes through getResponseWithInfo() to the matching response type.
 */
#include "HttpKit/User/KXPasswordRequests.h"

#include "HttpKit/HttpKitSupport.h"

void KXForGetResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Assigned by value and not kept as a pointer; without a data dictionary, dic stays the empty
    // object it starts as.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) dic = *data;
}

KXForGetRequest::KXForGetRequest() {
    interfaceURL = httpkit::gatewayURL("user/findPasswordFirst.action");
    httpMethod = "POST";
}

fnd::Value* KXForGetRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "mobile", phone_mob);
    return env;
}

std::shared_ptr<RWBaseResponse> KXForGetRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXForGetResponse>(dict);
}

KXNewPassWordRequest::KXNewPassWordRequest() {
    interfaceURL = httpkit::gatewayURL("user/findPasswordSecond.action");
    httpMethod = "POST";
}

fnd::Value* KXNewPassWordRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // This request carries the phone itself and takes nothing from a KXForGetRequest object, so
    // the caller must set it again for this step.
    httpkit::putOrErase(*env, "mobile", phone_mob);
    httpkit::putOrErase(*env, "checkCode", phone_code);
    httpkit::putOrErase(*env, "newPassword", newpassword);
    return env;
}

std::shared_ptr<RWBaseResponse> KXNewPassWordRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXNewPassWordResponse>(dict);
}

void KXModifyPasswordRespone::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // With no data dictionary, success stays false and msg stays empty on a new response.
    if (!data) return;
    // The code is read as text first and then as a truth value.
    if (auto c = httpkit::textAt(*data, "code")) success = fnd::boolValue(*c);
    msg = httpkit::textAt(*data, "msg").value_or("");
}

KXModifyPasswordRequest::KXModifyPasswordRequest() {
    interfaceURL = httpkit::gatewayURL("user/modifyPassword.action");
    httpMethod = "POST";
}

fnd::Value* KXModifyPasswordRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "userId", user_id);
    httpkit::putOrErase(*env, "oldPassword", password_old);
    httpkit::putOrErase(*env, "newPassword", password_new);
    return env;
}

std::shared_ptr<RWBaseResponse> KXModifyPasswordRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXModifyPasswordRespone>(dict);
}

KXRealNameConfirmReq::KXRealNameConfirmReq() {
    interfaceURL = httpkit::gatewayURL("user/authentication.action");
    httpMethod = "POST";
}

std::optional<fnd::Value> KXRealNameConfirmReq::getDataDictionary() {
    // All three values are required: a name without a number gives nullopt and not a partial
    // dictionary.
    if (!fnd::hasLength(certificateNumber) || !fnd::hasLength(realName) || userId.empty()) return std::nullopt;
    // The length test above must stay ahead of this, since it is what ensures that the two
    // optionals hold a value before they are dereferenced.
    return fnd::Value{{"userId", userId},
                      {"certificateCode", "01"},
                      {"certificateNumber", *certificateNumber},
                      {"realName", *realName}};
}

std::shared_ptr<RWBaseResponse> KXRealNameConfirmReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXRealNameResponse>(dict);
}
