/*
 * Registers a third-party account with a phone number: the account fields and the phone fields go
 * out in one dictionary, and the reply is read as a sign-in.
 */
#include "HttpKit/Login/KXThirdPartyRegisterRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXThirdPartyRegisterRequest::KXThirdPartyRegisterRequest() {
    httpkit::postToGateway(*this, "user/thirdpartyUserRegister.action");
}

std::optional<fnd::Value> KXThirdPartyRegisterRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "thirdpartyType", thirdpartyType);
    putIfSet(d, "thirdpartyToken", thirdpartyToken);
    putIfSet(d, "thirdpartyOpenId", thirdpartyOpenid);
    // From here the keys are those of the phone sign-in, except that no loginFlag is sent.
    putIfSet(d, "ip", ip);
    putIfSet(d, "checkCode", checkCode);
    putIfSet(d, "mobilephone", mobilePhone);
    putIfSet(d, "invitationCode", invitationCode);
    putIfSet(d, "promotersUserId", promotersUserId);
    putIfSet(d, "agencyId", agencyId);
    return d;
}

std::shared_ptr<RWBaseResponse> KXThirdPartyRegisterRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXThirdPartyRegisterResponse>(dict);
}
