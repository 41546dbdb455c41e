/*
 * Has the SMS for a third-party registration sent, posting the phone number alone.
 */
#include "HttpKit/Login/KXThirdpartyValidateRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXThirdpartyValidateRequest::KXThirdpartyValidateRequest() {
    httpkit::postToGateway(*this, "user/thirdpartyUserRegisterSendSMS.action");
}

std::optional<fnd::Value> KXThirdpartyValidateRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    // The key is all lower case, unlike the member; the other sign-in calls send the number under
    // the same key.
    putIfSet(d, "mobilephone", mobilePhone);
    return d;
}

std::shared_ptr<RWBaseResponse> KXThirdpartyValidateRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXThirdpartyValidateResponse>(dict);
}
