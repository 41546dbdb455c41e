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
