/*
 * Builds one flower from a reply's "data" object. initWithDictionary lifts "expandedResponse" to
 * the top level, lets readFields map the result, then walks the SKUs to gather pictures and
 * override the product's own prices.
 */
#include "HttpKit/Flower/KXFlowerDetailInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Value.h"

int64_t KXFlowerDetailInfo::pointCount() const { return points ? fnd::longLongValue(*points) : 0; }

void KXFlowerDetailInfo::readFields(httpkit::ModelReader& r) {
    KXProductDetailSummary::readFields(r);
    r.text("marketPrice", marketPrice);
    r.text("price", price);
    r.text("points", points);
    // The height is taken as text and converted here; without it the member keeps its default of
    // 0.
    std::optional<std::string> height;
    r.text("attributeHeigth", height);
    if (height) attributeHeigth = fnd::doubleValue(*height);
}

std::shared_ptr<KXFlowerDetailInfo> KXFlowerDetailInfo::initWithDictionary(const fnd::Value& data) {
    if (!data.is_object()) return nullptr;
    const fnd::Value* ex = nullptr;
    if (auto it = data.find("expandedResponse"); it != data.end() && it->is_object()) ex = &*it;
    // The merge works on a copy because data is read-only. On a shared key the expanded value
    // wins: "price" of "10" outside and "12" inside gives "12".
    fnd::Value merged = data;
    if (ex)
        for (auto it = ex->begin(); it != ex->end(); ++it) merged[it.key()] = it.value();
    merged.erase("expandedResponse");

    auto flower = KXFlowerDetailInfo::create();
    httpkit::ModelReader reader(merged);
    flower->readFields(reader);
    if (!reader.ok()) return nullptr;

    for (const auto& sku : flower->productSKUArray) {
        for (const auto& image : sku->productSKUImagArray) {
            if (!image.imageUrl || image.imageUrl->empty()) continue;
            // The same address goes into all three lists, so an index means the same picture in
            // each.
            flower->bigImgList.push_back(*image.imageUrl);
            flower->midImgList.push_back(*image.imageUrl);
            flower->smallImgList.push_back(*image.imageUrl);
        }
        // Later SKUs override earlier ones value by value, and empty texts don't count: "10" then
        // "12" gives "12", but "10" then "" stays "10". A price can therefore come from an earlier
        // SKU than currentsSUK.
        if (sku->marketPrice && !sku->marketPrice->empty()) flower->marketPrice = sku->marketPrice;
        if (sku->price && !sku->price->empty()) flower->price = sku->price;
        if (sku->points && !sku->points->empty()) flower->points = sku->points;
    }
    if (ex) {
        flower->flowerDescription = httpkit::textAt(*ex, "flowerDescription").value_or("");
        flower->flowerLanguage = httpkit::textAt(*ex, "flowerLanguage").value_or("");
        flower->flowerPicUrl = httpkit::textAt(*ex, "flowerPicUrl").value_or("");
    }
    if (!flower->productSKUArray.empty()) flower->currentsSUK = flower->productSKUArray.back();
    return flower;
}
