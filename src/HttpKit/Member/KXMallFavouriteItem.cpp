#include "HttpKit/Member/KXMallFavouriteItem.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallFavouriteItem> KXMallFavouriteItem::fromDictionary(const fnd::Value& dict) {
    auto item = KXMallFavouriteItem::create();
    httpkit::ModelReader r(dict);
    r.text("userId", item->userId);
    r.text("productId", item->productId);
    r.text("productName", item->productName);
    r.text("productPicUrl", item->productPicUrl);
    std::optional<Money> price;
    r.money("price", price);
    if (price) item->price = *price;
    r.integer("points", item->points);
    r.object("expandedResponse", [&item](const fnd::Value& e) {
        httpkit::ModelReader nested(e);
        nested.text("storeId", item->storeId);
        nested.text("storeName", item->storeName);
        return nested.ok();
    });
    return r.ok() ? item : nullptr;
}
