/*
 * Reads the promotion's totals for a set of SKUs, together with the priced items in reply order.
 */
#include "HttpKit/Cart/KXProductSpareAmount.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXProductSpareAmount> KXProductSpareAmount::initWithDictionary(const fnd::Value& dict) {
    auto spare = create();
    // A dict that is not an object gives an answer without totals or items, not null.
    if (!dict.is_object()) return spare;
    spare->totalAmount = httpkit::textAt(dict, "totalAmount");
    spare->totalSpareAmount = httpkit::textAt(dict, "totalSpareAmount");
    spare->totalPoints = httpkit::textAt(dict, "totalPoints");
    const fnd::Value* list = fnd::child(dict, "productSKUArray");
    if (fnd::isArray(list))
        for (const auto& element : *list)
            if (element.is_object()) spare->productSKUArray.push_back(KXSpareItem::initWithDictionary(element));
    return spare;
}
