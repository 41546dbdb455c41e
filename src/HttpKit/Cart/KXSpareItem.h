#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One priced SKU of a spare-amount answer: its unit values after the running promotion.
class KXSpareItem : public fnd::Object {
public:
    FND_CREATE(KXSpareItem)
    std::optional<std::string> productSKUId;
    std::optional<std::string> quantity;      // the quantity it was priced for
    std::optional<std::string> amount;        // unit price after the promotion, yuan
    std::optional<std::string> discountRate;  // as the server words it
    std::optional<std::string> spareAmount;   // unit saving, whole yuan
    std::optional<std::string> points;        // unit cash coupons after the promotion

    static std::shared_ptr<KXSpareItem> initWithDictionary(const fnd::Value& dict);
};
