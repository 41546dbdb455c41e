#include "HttpKit/Cart/KXSpareItem.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXSpareItem> KXSpareItem::fromDictionary(const fnd::Value& dict) {
    auto item = KXSpareItem::create();
    httpkit::ModelReader r(dict);
    r.text("productSKUId", item->productSKUId);
    r.text("quantity", item->quantity);
    r.text("amount", item->amount);
    r.text("discountRate", item->discountRate);
    r.text("spareAmount", item->spareAmount);
    r.text("points", item->points);
    return r.ok() ? item : nullptr;
}
