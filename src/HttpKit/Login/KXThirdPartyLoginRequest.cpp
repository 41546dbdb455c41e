/*
 * Signs in with a third-party account's type, token and open id, and reads the reply with the
 * shared sign-in layout.
 */
#include "HttpKit/Login/KXThirdPartyLoginRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXThirdPartyLoginRequest::KXThirdPartyLoginRequest() {
    httpkit::postToGateway(*this, "user/thirdpartyUserLogin.action");
}

std::optional<fnd::Value> KXThirdPartyLoginRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "thirdpartyType", thirdpartyType);
    putIfSet(d, "thirdpartyToken", thirdpartyToken);
    // The key ends in OpenId, unlike the member; KXThirdpartyUser reads the same spelling back.
    putIfSet(d, "thirdpartyOpenId", thirdpartyOpenid);
    return d;
}

std::shared_ptr<RWBaseResponse> KXThirdPartyLoginRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXThirdPartyLoginResponse>(dict);
}
