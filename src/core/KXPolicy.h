/*
 * Declares a plain record of optional texts, in which an unset field stays distinct from an empty
 * one.
 */
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// The member's gift-insurance record.
class KXPolicy {
public:
    std::optional<std::string> renewal, expiredDay, renewalFee, points, policyType, insuranceTypeCode,
        insuranceTypeName;

    static KXPolicy fromDictionary(const fnd::Value& dict);
    fnd::Value toDictionary() const;
};
