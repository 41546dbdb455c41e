/*
 * Maps one hotel of a search reply into a list entry by running a reader over its dictionary, base
 * class fields first.
 */
#include "HttpKit/Hotel/KXHotelListSummary.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// Leaves the target untouched when the key is missing or the text is no strict decimal, so a
// coordinate of 0 also stands for "not given".
void readFloat(httpkit::ModelReader& r, std::string_view key, float& out) {
    std::optional<std::string> text;
    r.text(key, text);
    if (!text) return;
    if (auto v = httpkit::strictDecimal(*text)) out = static_cast<float>(*v);
}

}  // namespace

void KXHotelListSummary::readFields(httpkit::ModelReader& r) {
    KXProductListSummary::readFields(r);
    r.text("cityId", cityId);
    r.text("address", address);
    r.text("hotelStar", hotelStar);
    r.text("hotelType", hotelType);
    r.text("districtName", districtName);
    r.text("commercialName", commercialName);
    r.integer("wifi", wifi);
    r.integer("park", park);
    r.text("score", score);
    r.text("bigLogoUrl", bigLogoUrl);
    r.text("midLogoUrl", midLogoUrl);
    r.text("smallLogoUrl", smallLogoUrl);
    readFloat(r, "latitude", latitude);
    readFloat(r, "longitude", longitude);
    r.text("positionTypeCode", positionTypeCode);
}

std::shared_ptr<KXHotelListSummary> KXHotelListSummary::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto record = KXHotelListSummary::create();
    httpkit::ModelReader reader(dict);
    record->readFields(reader);
    // The reader is asked only after all fields have been read; a failed mapping discards the
    // record instead of returning it half filled.
    return reader.ok() ? record : nullptr;
}
