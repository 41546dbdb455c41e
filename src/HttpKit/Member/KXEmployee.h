#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// One employee of an enterprise account.
class KXEmployee {
public:
    std::string user_id, number, real_name, phone_mob, policy_end;
    static KXEmployee initWithData(const fnd::Value& dict);
};
