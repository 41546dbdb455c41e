/*
 * Posts a phone number to the gateway's sign-in SMS action and wraps the reply in a response with
 * no fields of its own.
 */
#include "HttpKit/Login/KXExuserGetCodeRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXExuserGetCodeRequest::KXExuserGetCodeRequest() {
    httpkit::postToGateway(*this, "user/experienceUserLoginSendSMS.action");
}

std::optional<fnd::Value> KXExuserGetCodeRequest::getDataDictionary() {
    // Starts as an object, so an unset number gives an empty dictionary, not nullopt.
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "mobilephone", mobilephone);
    return d;
}

std::shared_ptr<RWBaseResponse> KXExuserGetCodeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExuserGetCodeResponse>(dict);
}
