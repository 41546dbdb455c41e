#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The member's cash account: the wallet balance in yuan the cashier can spend.
class KXUserCashAccountInfo : public fnd::Object {
public:
    FND_CREATE(KXUserCashAccountInfo)
    std::optional<std::string> currencyTypeCode, balance, canExtractBalance, noExtractBalance;

    // The balance read exactly; zero when it is missing or not a number.
    Money balanceAmount() const;
    static std::shared_ptr<KXUserCashAccountInfo> initWithDictionary(const fnd::Value& dict);
};
