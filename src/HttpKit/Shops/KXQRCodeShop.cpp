/*
 * Turns one entry of the shop list into a record, reading each field on its own so that a bad one
 * does not cost the rest. Numbers pass through two local helpers that first fetch the value as
 * text and then convert it.
 */
#include "HttpKit/Shops/KXQRCodeShop.h"

#include "HttpKit/HttpKitSupport.h"

namespace {
// A missing value becomes 0, so callers cannot tell it from a real 0.
int64_t integerAt(const fnd::Value& d, const char* key) {
    auto t = httpkit::textAt(d, key);
    return t ? fnd::longLongValue(*t) : 0;
}
// The detour through float rounds the value: between 64 and 128 degrees neighbouring floats lie
// 2^-17 apart, about 0.0000076 degrees.
double singlePrecisionAt(const fnd::Value& d, const char* key) {
    auto t = httpkit::textAt(d, key);
    return t ? static_cast<double>(static_cast<float>(fnd::doubleValue(*t))) : 0;
}
}  // namespace

std::shared_ptr<KXQRCodeShop> KXQRCodeShop::initWithData(const fnd::Value& d) {
    auto shop = create();
    // A value that is no object gives a shop with default fields, not null.
    if (!d.is_object()) return shop;
    shop->user_id = integerAt(d, "user_id");
    shop->store_id = integerAt(d, "store_id");
    shop->store_name = httpkit::textAt(d, "store_name");
    shop->region_name = httpkit::textAt(d, "region_name");
    shop->region_id = integerAt(d, "region_id");
    shop->tel = httpkit::textAt(d, "tel");
    shop->merchant_brief = httpkit::textAt(d, "merchant_brief");
    shop->merchant_description = httpkit::textAt(d, "merchant_description");
    shop->merchant_cate_name = httpkit::textAt(d, "merchant_cate_name");
    shop->business_hours_start = httpkit::textAt(d, "business_hours_start");
    shop->business_hours_end = httpkit::textAt(d, "business_hours_end");
    shop->address = httpkit::textAt(d, "address");
    shop->latitude = singlePrecisionAt(d, "latitude");
    shop->lontitude = singlePrecisionAt(d, "longitude");
    shop->distance = httpkit::textAt(d, "distance");
    // Entries that are not texts are skipped and the others keep their order.
    if (auto it = d.find("img_url"); it != d.end() && it->is_array())
        for (const auto& url : *it)
            if (url.is_string()) shop->img_url.push_back(url.get<std::string>());
    return shop;
}
