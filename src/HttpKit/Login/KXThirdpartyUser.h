#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// The QQ or WeChat account a sign-in reply names; carried, not read.
class KXThirdpartyUser {
public:
    std::optional<std::string> uid, userId, mobilephone, thirdpartyToken, thirdpartyOpenId, thirdpartyType;

    static KXThirdpartyUser fromDictionary(const fnd::Value& dict);
};
