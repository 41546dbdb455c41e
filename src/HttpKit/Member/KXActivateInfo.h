#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// A membership card's activation record, handed from screen to screen.
class KXActivateInfo {
public:
    std::optional<std::string> memberCardNumber, memberCardPassword, policyType, insuranceTypeName, insuranceProvision,
        insuranceTypeCode, active_time, agency_id, company_id, deadline, Activateid, memberCardId, phone_mob, status;

    static KXActivateInfo fromDictionary(const fnd::Value& dict);
};
