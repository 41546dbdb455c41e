/*
 * Turns one dictionary into a favourite product. Product fields come from the top level and store
 * fields from a nested dictionary; whatever cannot be read as text is left unset.
 */
#include "HttpKit/Member/KXMallFavouriteItem.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallFavouriteItem> KXMallFavouriteItem::fromDictionary(const fnd::Value& dict) {
    auto item = KXMallFavouriteItem::create();
    item->userId = httpkit::textAt(dict, "userId");
    item->productId = httpkit::textAt(dict, "productId");
    item->productName = httpkit::textAt(dict, "productName");
    item->productPicUrl = httpkit::textAt(dict, "productPicUrl");
    // Prices arrive as decimal text (numbers are read as their text) and stay exact.
    if (auto price = httpkit::textAt(dict, "price"))
        if (auto money = Money::parse(*price)) item->price = *money;
    item->points = fnd::longLongValue(dict, "points");
    // The nested part is optional: unless "expandedResponse" is a dictionary, storeId and
    // storeName stay unset and the item is still returned.
    if (const fnd::Value* expanded = fnd::child(dict, "expandedResponse"); fnd::isDictionary(expanded)) {
        item->storeId = httpkit::textAt(*expanded, "storeId");
        item->storeName = httpkit::textAt(*expanded, "storeName");
    }
    return item;
}
