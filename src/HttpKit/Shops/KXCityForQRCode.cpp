/*
 * Builds a city from one list element and derives its short name. An element that is no dictionary
 * still gives a city, with default fields.
 */
#include "HttpKit/Shops/KXCityForQRCode.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXCityForQRCode> KXCityForQRCode::initWithData(const fnd::Value& d) {
    auto city = create();
    if (!d.is_object()) return city;
    if (auto id = httpkit::textAt(d, "region_id")) city->region_id = fnd::longLongValue(*id);
    city->region_name = httpkit::textAt(d, "region_name");
    return city;
}

const std::string& KXCityForQRCode::region_use() const {
    // The first result is kept, so a region_name changed after this call no longer affects it.
    if (regionUse_) return *regionUse_;
    static const std::string kCitySuffix = "市";
    std::string name = region_name.value_or("");
    // The length test comes first so that the subtraction can't wrap round on a name shorter than
    // the suffix.
    if (name.size() >= kCitySuffix.size() &&
        name.compare(name.size() - kCitySuffix.size(), kCitySuffix.size(), kCitySuffix) == 0)
        name.resize(name.size() - kCitySuffix.size());
    regionUse_ = name;
    return *regionUse_;
}
