/*
 * Fills a title and a product list from one reply value, replacing earlier products; without an
 * items array the list stays empty.
 */
#include "mall/home/KXMallRecommend.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallRecommend::initWithDataInfo(const fnd::Value& info) {
    title = httpkit::textAt(info, "title");
    products.clear();
    const fnd::Value* items = fnd::child(info, "items");
    if (!fnd::isArray(items)) return;
    for (const auto& entry : *items) {
        auto p = KXMallHomeItemsInfo::create();
        p->initWithDataInfo(entry);
        products.push_back(p);
    }
}
