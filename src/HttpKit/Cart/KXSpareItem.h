#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One SKU line of a promotion result. Stands in until the cart lands: the fields the product
// detail reads.
class KXSpareItem : public fnd::Object {
    FND_CREATE(KXSpareItem)
public:
    std::optional<std::string> productSKUId, quantity, amount, discountRate, spareAmount, points;
    static std::shared_ptr<KXSpareItem> fromDictionary(const fnd::Value& dict);
};
