/*
 * Maps a product dictionary through one reader, whose verdict after the last field decides between
 * the record and null. Prices and counts stay texts, so a caller that calculates must convert
 * them.
 */
#include "HttpKit/Mall/KXMallChannelGoods.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallChannelGoods> KXMallChannelGoods::fromDictionary(const fnd::Value& dict) {
    auto g = create();
    httpkit::ModelReader r(dict);
    r.text("productId", g->productId);
    r.text("productName", g->productName);
    r.text("productCode", g->productCode);
    r.text("vtrPrice", g->vtrPrice);
    r.text("points", g->points);
    r.text("marketPrice", g->marketPrice);
    r.text("storeCount", g->storeCount);
    r.text("pictureUrl", g->pictureUrl);
    return r.ok() ? g : nullptr;
}
