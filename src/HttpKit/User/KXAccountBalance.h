/*
 * Holds one wallet record as a plain value of optional texts, filled from JSON through a static
 * factory.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// One movement of the member's wallet balance.
class KXAccountBalance {
public:
    std::optional<std::string> tradeNumber, businessTypeName, operateTypeName, tradeOrderNumber, tradeDescription,
        tradeAmount, createdTime, operateTypeCode, iconUrl;
    static KXAccountBalance fromDictionary(const fnd::Value& dict);
};
