/*
 * Declares the third-party sign-in, whose request names the account by three texts.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Login/SignInResponse.h"
#include "core/RWBaseRequest.h"

/* Adds nothing to SignInResponse, which reads the login result, the member record and the account. */
class KXThirdPartyLoginResponse : public SignInResponse {
public:
    FND_CREATE(KXThirdPartyLoginResponse)
};

class KXThirdPartyLoginRequest : public RWBaseRequest {
public:
    FND_CREATE(KXThirdPartyLoginRequest)
    KXThirdPartyLoginRequest();
    std::optional<std::string> thirdpartyType, thirdpartyToken, thirdpartyOpenid;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
