/*
 * Turns reply items into list entries. The static factory lifts the item, picks the record type
 * from the keys present, then passes one reader to the virtual readFields, whose outcome decides
 * whether the record is returned. The picture address is settled later, when it is asked for.
 */
#include "HttpKit/Product/KXProductListSummary.h"

#include "HttpKit/Flight/KXFlightListSummary.h"
#include "HttpKit/Flower/KXFlowerListSummary.h"
#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "HttpKit/HttpKitSupport.h"

const std::string& KXProductListSummary::productPicUrl() {
    // An empty text counts as missing, so "productPicUrl": "" still falls back to the image. With
    // no image the stored result is "", and a productImage set afterwards is picked up by the next
    // call.
    if (!productPicUrl_ || productPicUrl_->empty()) productPicUrl_ = productImage ? productImage->defaultURL() : "";
    return *productPicUrl_;
}

void KXProductListSummary::readFields(httpkit::ModelReader& r) {
    r.text("productId", productId);
    r.text("productName", productName);
    r.text("productPicUrl", productPicUrl_);
    r.text("productVideoUrl", productVideoUrl);
    r.text("currencyCode", currencyCode);
    std::optional<Money> p;
    r.money("price", p);
    // Without a value in p, price keeps what it had.
    if (p) price = *p;
    r.integer("points", points);
    r.integer("stock", stock);
    r.text("returnAmount", returnAmount);
    r.object("productImage", [this](const fnd::Value& v) {
        productImage = KXImageInfo::fromDictionary(v);
        return true;
    });
}

std::shared_ptr<KXProductListSummary> KXProductListSummary::initWithJsonData(
    const fnd::Value& item, const std::function<std::shared_ptr<KXProductListSummary>()>& receiver) {
    if (!item.is_object()) return nullptr;
    fnd::Value copy = httpkit::liftExpandedResponse(item);
    // A null value counts as absent: "hotelType": null does not choose the hotel variant.
    auto has = [&copy](const char* key) {
        auto it = copy.find(key);
        return it != copy.end() && !it->is_null();
    };
    std::shared_ptr<KXProductListSummary> record;
    if (has("flowerLanguage"))
        record = KXFlowerListSummary::create();
    else if (has("hotelType"))
        record = KXHotelListSummary::create();
    else if (has("flightNo"))
        record = KXFlightListSummary::create();
    else
        record = receiver ? receiver() : KXProductListSummary::create();
    // The caller's receiver may return null.
    if (!record) return nullptr;
    httpkit::ModelReader reader(copy);
    record->readFields(reader);
    return reader.ok() ? record : nullptr;
}
