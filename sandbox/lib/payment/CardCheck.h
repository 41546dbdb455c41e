#pragma once
#include <optional>
#include <string>

#include "sandbox/lib/Context.h"

namespace sandbox {

// How a card form sends its fields: the expiry as "yyyyMM" (flights) or "MMyy" (hotel
// guarantees); the issuer code plain (flights) or encrypted like the other fields (hotels).
struct CardForm {
    enum class Expiry { YearMonth, MonthYear } expiry = Expiry::YearMonth;
    bool issuerEncrypted = false;
};

// Why the card fields of a request cannot pay or guarantee (the card processor's answer), or
// nothing when the card is good. The fields are DES-encrypted with the card key.
std::optional<std::string> cardRefusal(const Context& ctx, CardForm form);

// One card field decrypted with the card key; nothing when it is no such text.
std::optional<std::string> cardFieldText(const Context& ctx, const char* name);

}  // namespace sandbox
