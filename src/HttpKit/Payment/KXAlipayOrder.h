#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

// The order description a paying feature hands to the cashier.
class KXAlipayOrder : public fnd::Object {
public:
    FND_CREATE(KXAlipayOrder)
    std::string partner, seller, tradeNO, productName, productDescription, amount;

    // A money amount as the order carries it: "%0.2f" of a double.
    static std::string formatAmount(double value);
    // Partner and seller of the payment merchant (deployment settings).
    static std::shared_ptr<KXAlipayOrder> withMerchant();
};
