#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXSpareItem.h"

// The price of a set of SKUs and quantities after the running promotion ("spare" is the saving).
class KXProductSpareAmount : public fnd::Object {
public:
    FND_CREATE(KXProductSpareAmount)
    std::optional<std::string> totalAmount;       // money of the whole set after the promotion
    std::optional<std::string> totalSpareAmount;  // saving of the whole set, whole yuan
    std::optional<std::string> totalPoints;       // cash coupons of the whole set after the promotion
    std::vector<std::shared_ptr<KXSpareItem>> productSKUArray;

    // From the "data" object of the spare-amount reply; list elements that are not objects are skipped.
    static std::shared_ptr<KXProductSpareAmount> initWithDictionary(const fnd::Value& dict);
};
