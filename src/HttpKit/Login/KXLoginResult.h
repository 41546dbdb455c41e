#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// The session part of a sign-in reply.
class KXLoginResult {
public:
    std::optional<std::string> userId, memberCardNumber, token;
    int64_t loginStatus = 0;

    static KXLoginResult fromDictionary(const fnd::Value& dict);
};

// The QQ or WeChat account a sign-in reply names; carried, not read.
class KXThirdpartyUser {
public:
    std::optional<std::string> uid, userId, mobilephone, thirdpartyToken, thirdpartyOpenId, thirdpartyType;

    static KXThirdpartyUser fromDictionary(const fnd::Value& dict);
};
