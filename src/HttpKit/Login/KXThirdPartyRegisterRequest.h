/*
 * Declares the third-party registration, whose request joins the account's texts to the phone,
 * code and invitation fields.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Login/SignInResponse.h"
#include "core/RWBaseRequest.h"

/* Uses the shared sign-in layout, so a registration reply is read for a session and member record
   as well. */
class KXThirdPartyRegisterResponse : public SignInResponse {
public:
    FND_CREATE(KXThirdPartyRegisterResponse)
};

class KXThirdPartyRegisterRequest : public RWBaseRequest {
public:
    FND_CREATE(KXThirdPartyRegisterRequest)
    KXThirdPartyRegisterRequest();
    std::optional<std::string> thirdpartyType, thirdpartyToken, thirdpartyOpenid, ip, checkCode, mobilePhone,
        invitationCode, promotersUserId, agencyId;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
