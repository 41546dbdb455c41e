/*
 * Maps a product's price comparison and the outside offers in it. A bad offer costs only itself,
 * while a failure of the outer reader discards the whole model.
 */
#include "HttpKit/Product/KXComparePriceModel.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXProductSKUWebPriceArrayModel> KXProductSKUWebPriceArrayModel::fromDictionary(const fnd::Value& dict) {
    auto m = KXProductSKUWebPriceArrayModel::create();
    httpkit::ModelReader r(dict);
    r.text("title", m->title);
    r.text("type", m->type);
    r.text("typeName", m->typeName);
    r.text("compareUrl", m->compareUrl);
    r.text("price", m->price);
    r.text("imageUrl", m->imageUrl);
    return r.ok() ? m : nullptr;
}

std::shared_ptr<KXComparePriceModel> KXComparePriceModel::fromDictionary(const fnd::Value& dict) {
    auto m = KXComparePriceModel::create();
    httpkit::ModelReader r(dict);
    r.text("productId", m->productId);
    r.list("productSKUWebPriceArray", [&m](const fnd::Value& e) {
        auto entry = KXProductSKUWebPriceArrayModel::fromDictionary(e);
        // An offer that does not read is left out; the others still show.
        if (entry) m->productSKUWebPriceArray.push_back(entry);
        // True even for a skipped offer, so the reader is not told of a failure. With three offers
        // and an unreadable second one, the list holds the first and third.
        return true;
    });
    return r.ok() ? m : nullptr;
}
