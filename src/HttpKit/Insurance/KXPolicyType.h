#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One gift-insurance type a member can choose, with its terms as HTML.
class KXPolicyType {
public:
    std::optional<std::string> insuranceTypeCode, insuranceTypeName, insuranceTypeDescription, insuranceProvision,
        status;

    // Each field from the key of its name; a value counts only when it is a text.
    static KXPolicyType fromDictionary(const fnd::Value& dict);
    // The dictionaries of a list; other elements are skipped.
    static std::vector<KXPolicyType> listFromArray(const fnd::Value& array);
};
