#pragma once
#include <memory>
#include <optional>

#include "HttpKit/Login/KXLoginResult.h"
#include "HttpKit/Login/KXThirdpartyUser.h"
#include "core/KXUserInfo.h"
#include "core/RWBaseResponse.h"

// The one layout of the phone, QQ/WeChat and binding sign-in replies. The
// member record takes the token and member id of this sign-in's login result.
class SignInResponse : public RWBaseResponse {
public:
    std::optional<KXLoginResult> loginResult;
    std::shared_ptr<KXUserInfo> userinfo;
    std::optional<KXThirdpartyUser> thirdpartyUser;

    void initWithJsonDictionary(const fnd::Value& dict) override;
};
