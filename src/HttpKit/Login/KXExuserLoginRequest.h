/*
 * Declares the phone sign-in, whose request holds the fields to send and whose reply uses the
 * shared sign-in layout.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Login/SignInResponse.h"
#include "core/RWBaseRequest.h"

// Parsing is inherited whole from SignInResponse, so a change there reaches this reply too.
class KXExuserLoginResponse : public SignInResponse {
public:
    FND_CREATE(KXExuserLoginResponse)
};

class KXExuserLoginRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExuserLoginRequest)
    KXExuserLoginRequest();
    std::optional<std::string> ip, checkCode, mobilePhone, invitationCode, promotersUserId, agencyId;
    int64_t loginFlag = -1;  // 1 registered, 0 not, -1 the check has not answered
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
