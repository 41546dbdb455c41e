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
