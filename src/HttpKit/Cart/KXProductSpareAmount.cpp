#include "HttpKit/Cart/KXProductSpareAmount.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXProductSpareAmount> KXProductSpareAmount::fromDictionary(const fnd::Value& dict) {
    auto s = KXProductSpareAmount::create();
    httpkit::ModelReader r(dict);
    r.text("totalAmount", s->totalAmount);
    r.text("totalSpareAmount", s->totalSpareAmount);
    r.text("totalPoints", s->totalPoints);
    r.list("productSKUArray", [&s](const fnd::Value& e) {
        auto item = KXSpareItem::fromDictionary(e);
        if (item) s->productSKUArray.push_back(item);
        return item != nullptr;
    });
    return r.ok() ? s : nullptr;
}
