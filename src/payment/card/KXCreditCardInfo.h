#pragma once
#include <string>

#include "platform/foundation/Object.h"

// One credit-card issuer: the name a member reads and the code the card services take.
class KXCreditCardInfo : public fnd::Object {
    FND_CREATE(KXCreditCardInfo)
public:
    std::string bankName;  // the issuer's name followed by "-信用卡"
    std::string bankId;    // the issuer code sent with a card payment
};
