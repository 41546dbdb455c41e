/*
 * Takes the six texts of one priced SKU into an item; a dict that is not an object gives an item
 * with every field absent, not null.
 */
#include "HttpKit/Cart/KXSpareItem.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXSpareItem> KXSpareItem::initWithDictionary(const fnd::Value& dict) {
    auto item = create();
    if (!dict.is_object()) return item;
    item->productSKUId = httpkit::textAt(dict, "productSKUId");
    item->quantity = httpkit::textAt(dict, "quantity");
    item->amount = httpkit::textAt(dict, "amount");
    item->discountRate = httpkit::textAt(dict, "discountRate");
    item->spareAmount = httpkit::textAt(dict, "spareAmount");
    item->points = httpkit::textAt(dict, "points");
    return item;
}
