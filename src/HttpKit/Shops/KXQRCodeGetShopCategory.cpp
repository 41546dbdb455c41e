/*
 * Maps a JSON category node and, by recursion, its children into a tree of shared nodes.
 */
#include "HttpKit/Shops/KXQRCodeGetShopCategory.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXQRCodeGetShopCategory> KXQRCodeGetShopCategory::fromJson(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto node = create();
    httpkit::ModelReader r(dict);
    r.text("cate_id", node->cate_id);
    r.text("category_name", node->category_name);
    r.text("merchantNumber", node->merchantNumber);
    // Each child goes through this same function; one that does not map is not added, and false
    // tells the reader so.
    r.list("items", [&](const fnd::Value& child) {
        auto c = fromJson(child);
        if (c) node->items.push_back(c);
        return c != nullptr;
    });
    return r.ok() ? node : nullptr;
}
