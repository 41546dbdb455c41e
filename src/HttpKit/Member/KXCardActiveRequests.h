#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXActivateInfo.h"
#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"

// Membership-card activation. Every business field travels at the top level.

// Step one: card number and the card's initial password.
class KXCardActiveOneResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveOneResponse)
    std::optional<KXActivateInfo> info;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveOneRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveOneRequest)
    KXCardActiveOneRequest();
    std::optional<std::string> memberCardNumber, memberCardPassword;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Step two: an SMS code to the member's phone. The server checks the code in
// step three; a code in the reply is carried, never compared on the client.
class KXCardActiveTwoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveTwoResponse)
    std::optional<std::string> checkCode;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveTwoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveTwoRequest)
    KXCardActiveTwoRequest();
    std::optional<std::string> memberCardNumber, mobilePhone;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Step three: the server confirms the SMS code.
class KXCardActiveThreeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveThreeResponse)
};

class KXCardActiveThreeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveThreeRequest)
    KXCardActiveThreeRequest();
    std::optional<std::string> memberCardNumber, checkCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Steps four and five in one call: personal data and the gift insurance; the
// reply carries the new member record.
class KXCardActiveFourFiveResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveFourFiveResponse)
    std::shared_ptr<KXUserInfo> userinfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveFourFiveRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveFourFiveRequest)
    KXCardActiveFourFiveRequest();
    std::optional<std::string> memberCardNumber, realName, gender, certificateNumber, birthday, password, isBuyPolicy,
        policyType, certificateCode;
    int64_t activeType = 0;
    // 1 男, 0 女, sent the way every form sends it.
    void setSex(int sex);
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// The separate steps four and five (no screen sends them).
class KXCardActiveFourResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveFourResponse)
};

class KXCardActiveFourRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveFourRequest)
    KXCardActiveFourRequest();
    std::optional<std::string> memberCardNumber, realName, gender;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXCardActiveFiveResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveFiveResponse)
    std::shared_ptr<KXUserInfo> userinfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveFiveRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveFiveRequest)
    KXCardActiveFiveRequest();
    std::optional<std::string> memberCardNumber, certificateCode, birthday, certificateNumber, password;
    int64_t activeType = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXActivateUserReponse : public RWBaseResponse {
public:
    FND_CREATE(KXActivateUserReponse)
    std::shared_ptr<KXUserInfo> info;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};
