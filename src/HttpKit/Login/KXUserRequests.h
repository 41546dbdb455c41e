/*
 * Declares six sign-in requests together with the replies of the check and the two SMS calls. A
 * caller fills a request's fields, getDataDictionary gathers them for sending, and
 * getResponseWithInfo builds the matching response from the reply dictionary. Phone sign-in and
 * third-party accounts have separate request types, though both send the phone number under the
 * same key.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Login/SignInResponse.h"
#include "core/RWBaseRequest.h"

// The six sign-in service calls. Each sends its business fields as the JSON
// text of one dictionary in "data"; a text goes in only when it is set.

class KXExuserCheckResponse : public RWBaseResponse {
public:
    FND_CREATE(KXExuserCheckResponse)
    bool registered = false;
    // Leaves registered false unless the reply has a "data" text, so false covers both a no and a
    // missing answer.
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Replies that carry only the status and message.
class KXExuserGetCodeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXExuserGetCodeResponse)
};

// Answers the SMS step of third-party registration, and has no parser of its own.
class KXThirdpartyValidateResponse : public RWBaseResponse {
public:
    FND_CREATE(KXThirdpartyValidateResponse)
};

// Its outcome is what KXExuserLoginRequest::loginFlag expresses as 1 or 0.
class KXExuserCheckRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExuserCheckRequest)
    KXExuserCheckRequest();
    std::optional<std::string> mobilephone;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXExuserGetCodeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExuserGetCodeRequest)
    KXExuserGetCodeRequest();
    std::optional<std::string> mobilephone;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXExuserLoginRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExuserLoginRequest)
    KXExuserLoginRequest();
    // A text set to empty is still sent; reset the optional to leave its key out.
    std::optional<std::string> ip, checkCode, mobilePhone, invitationCode, promotersUserId, agencyId;
    int64_t loginFlag = -1;  // 1 registered, 0 not, -1 the check has not answered
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// The account is named by type, token and open id alone; no phone number or check code goes with
// it.
class KXThirdPartyLoginRequest : public RWBaseRequest {
public:
    FND_CREATE(KXThirdPartyLoginRequest)
    KXThirdPartyLoginRequest();
    std::optional<std::string> thirdpartyType, thirdpartyToken, thirdpartyOpenid;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXThirdpartyValidateRequest : public RWBaseRequest {
public:
    FND_CREATE(KXThirdpartyValidateRequest)
    KXThirdpartyValidateRequest();
    std::optional<std::string> mobilePhone;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXThirdPartyRegisterRequest : public RWBaseRequest {
public:
    FND_CREATE(KXThirdPartyRegisterRequest)
    KXThirdPartyRegisterRequest();
    // Two groups in one request: the account's three texts, then the six that the phone login also
    // sends.
    std::optional<std::string> thirdpartyType, thirdpartyToken, thirdpartyOpenid, ip, checkCode, mobilePhone,
        invitationCode, promotersUserId, agencyId;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
