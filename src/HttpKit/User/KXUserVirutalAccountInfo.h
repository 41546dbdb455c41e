#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One of the member's virtual accounts: the cash coupons.
class KXUserVirutalAccountInfo : public fnd::Object {
public:
    FND_CREATE(KXUserVirutalAccountInfo)
    std::optional<std::string> balanceId, accountType, accountTypeName, balance, accountId;

    // The balance read exactly; zero when it is missing or not a number.
    Money balanceAmount() const;
    static std::shared_ptr<KXUserVirutalAccountInfo> initWithDictionary(const fnd::Value& dict);
};
