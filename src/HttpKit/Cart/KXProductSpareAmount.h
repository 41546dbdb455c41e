#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXSpareItem.h"

// The promotion result of a list of SKUs and quantities. Stands in until the cart lands: the
// fields the product detail reads.
class KXProductSpareAmount : public fnd::Object {
    FND_CREATE(KXProductSpareAmount)
public:
    std::optional<std::string> totalAmount, totalSpareAmount, totalPoints;
    std::vector<std::shared_ptr<KXSpareItem>> productSKUArray;
    static std::shared_ptr<KXProductSpareAmount> fromDictionary(const fnd::Value& dict);
};
