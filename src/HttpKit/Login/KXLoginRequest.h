#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"

// Password sign-in reply: the member record mapped from "data" (nothing is saved here).
class KXLoginResponse : public RWBaseResponse {
public:
    FND_CREATE(KXLoginResponse)
    std::shared_ptr<KXUserInfo> userInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Password sign-in by phone number or card number; fields travel at the top level.
class KXLoginRequest : public RWBaseRequest {
public:
    FND_CREATE(KXLoginRequest)
    KXLoginRequest();
    std::optional<std::string> loginName, password, checkCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Tells the server that the member signs out.
class KXSignoutResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSignoutResponse)
    bool data = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXSignoutRequest : public RWBaseRequest {
public:
    FND_CREATE(KXSignoutRequest)
    KXSignoutRequest();
    std::optional<std::string> cardNumber;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// A random invitation code from the mall portal, through the gateway proxy.
class KXGetRandomInviteCodeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetRandomInviteCodeResponse)
    std::optional<std::string> invteCode;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXGetRandomInviteCodeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetRandomInviteCodeRequest)
    KXGetRandomInviteCodeRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
