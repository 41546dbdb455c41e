/*
 * Turns a reply's "data" dictionary into one hotel record. The extension object is laid over a
 * copy of the data and the plain fields are mapped from that merged copy, while the rate plans are
 * read from the untouched data and then grouped and mined for image names. A last step overwrites
 * some texts with the extension's values alone, so it has to follow the mapping. The record can
 * later be overlaid with the tapped list entry, and two texts have CRLF forms that are built on
 * first use and cached.
 */
#include "HttpKit/Hotel/KXHotelInfoDetail.h"

#include <map>

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"
#include "platform/foundation/Text.h"

namespace {

// A missing key or a text that strictDecimal rejects leaves the target as it was, so a coordinate
// keeps its initial 0. The narrowing to float limits precision: near 116 degrees, neighbouring
// values lie about 0.0000076 apart.
void readDetailFloat(httpkit::ModelReader& r, std::string_view key, float& out) {
    std::optional<std::string> text;
    r.text(key, text);
    if (!text) return;
    if (auto v = httpkit::strictDecimal(*text)) out = static_cast<float>(*v);
}

// Puts a carriage return before each line feed, so "a\nb" grows from 3 to 4 bytes. Going byte by
// byte cannot split a UTF-8 character, because the line feed byte never occurs inside a longer
// one. An empty source gives an empty text, a missing one gives nothing.
std::optional<std::string> crlfText(const std::optional<std::string>& source) {
    if (!source) return std::nullopt;
    std::string out;
    out.reserve(source->size());
    for (char c : *source) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// Expects the merged dictionary, so a key may stem from the top level or from the extension. The
// base class maps its own fields first, through the same reader.
void KXHotelInfoDetail::readFields(httpkit::ModelReader& r) {
    KXProductDetailSummary::readFields(r);
    r.text("address", address);
    r.text("hotelStar", hotelStar);
    r.text("hotelType", hotelType);
    r.text("score", score);
    r.text("bigLogoUrl", bigLogoUrl);
    r.text("midLogoUrl", midLogoUrl);
    r.text("smallLogoUrl", smallLogoUrl);
    readDetailFloat(r, "latitude", latitude);
    readDetailFloat(r, "longitude", longitude);
    r.text("districtName", districtName);
    r.text("commercialName", commercialName);
    r.text("currencyCode", currencyCode);
    r.text("positionTypeCode", positionTypeCode);
    r.text("cityId", cityId);
    r.text("productPicUrl", productPicUrl);
    r.integer("wifi", wifi);
    r.integer("park", park);
    // The two lists are kept as raw values and taken only when they are arrays; otherwise they
    // stay null. They are copied, since the merged dictionary dies with the load.
    if (const auto& d = r.dictionary(); d.is_object()) {
        if (auto it = d.find("pictureList"); it != d.end() && it->is_array()) pictureList = *it;
        if (auto it = d.find("roomTypeList"); it != d.end() && it->is_array()) roomTypeList = *it;
    }
}

std::shared_ptr<KXHotelInfoDetail> KXHotelInfoDetail::initWithDataInfo(const fnd::Value& data) {
    if (!data.is_object()) return nullptr;
    // Points into the caller's data and not into the merged copy, so it stays valid through the
    // erasures below and can still be read by extText at the end.
    const fnd::Value* ex = nullptr;
    if (auto it = data.find("expandedResponse"); it != data.end() && it->is_object()) ex = &*it;
    fnd::Value merged = data;
    // On a key present in both places the extension wins: a score of "4" outside and "5" inside
    // maps as "5".
    if (ex)
        for (auto it = ex->begin(); it != ex->end(); ++it) merged[it.key()] = it.value();
    merged.erase("expandedResponse");
    // The plans are read from the reply's own list below, each with its own extension lifted.
    merged.erase("productSKUArray");

    auto hotel = KXHotelInfoDetail::create();
    httpkit::ModelReader reader(merged);
    hotel->readFields(reader);
    // Checked after all fields have been read; a failed mapping drops the whole hotel before any
    // plan is looked at.
    if (!reader.ok()) return nullptr;

    hotel->hotelSKUs = httpkit::recordsOf(fnd::child(data, "productSKUArray"), &KXHotelSKU::fromDictionary);
    // Maps a room type name to its index in roomItems. An index survives the growth of the vector,
    // and the groups keep reply order although the map sorts its keys: plans named B, A, B give
    // the groups {B, B} and {A}. Plans without a name share the group of the empty name.
    std::map<std::string, size_t> groupOf;
    for (const auto& sku : hotel->hotelSKUs) {
        hotel->productSKUArray.push_back(sku);
        const std::string name = sku->roomTypeName.value_or("");
        if (auto it = groupOf.find(name); it != groupOf.end()) {
            hotel->roomItems[it->second].push_back(sku);
        } else {
            groupOf[name] = hotel->roomItems.size();
            hotel->roomItems.push_back({sku});
        }
        // Every image adds one entry to each of the three lists, so the same index means the same
        // picture in all sizes. Pictures that several plans share are listed once per plan.
        for (const auto& image : sku->productSKUImagArray) {
            const std::string url = image.imageUrl.value_or("");
            hotel->bigImgList.push_back(url + "_" + kImageSizeBig);
            hotel->midImgList.push_back(url + "_" + kImageSizeMiddle);
            hotel->smallImgList.push_back(url + "_" + kImageSizeSmall);
        }
    }
    if (!hotel->hotelSKUs.empty()) hotel->currentsSUK = hotel->hotelSKUs.back();

    // Gives nothing when there is no extension object. The assignments below are unconditional, so
    // whatever the mapping stored in these fields is replaced, even by nothing.
    auto extText = [&](const char* key) -> std::optional<std::string> {
        return ex ? httpkit::textAt(*ex, key) : std::nullopt;
    };
    // From 12 UTF-16 units on, the first 10 are kept: "2008-05-01 00:00:00" has 19 and becomes
    // "2008-05-01", while "2008年5月1日" has 9 and stays whole.
    hotel->establishmentTime = extText("establishmentTime");
    // A date-time keeps its date. Counted in characters as the app counts text, so a date written
    // with 年 and 月 is never cut inside a character.
    if (hotel->establishmentTime && fnd::u16len(*hotel->establishmentTime) >= 12)
        hotel->establishmentTime = fnd::u16substr(*hotel->establishmentTime, 0, 10);
    hotel->productName = extText("productName");
    hotel->renovationTime = extText("renovationTime");
    hotel->generalAmenities = extText("generalAmenities");
    hotel->roomAmenities = extText("roomAmenities");
    hotel->recreationAmenities = extText("recreationAmenities");
    hotel->otherAmenities = extText("otherAmenities");
    hotel->traffic = extText("traffic");
    hotel->surroundings = extText("surroundings");
    hotel->hotelDescription = extText("hotelDescription");
    return hotel;
}

// Values present in the list entry replace those of the detail, even when the text is empty;
// missing ones leave the detail's value. For the numbers 0 counts as missing, so an entry with
// wifi 0 does not clear a wifi of 1.
void KXHotelInfoDetail::setWithSummaryInfo(const KXHotelListSummary& entry) {
    auto take = [](std::optional<std::string>& mine, const std::optional<std::string>& theirs) {
        if (theirs) mine = theirs;
    };
    take(productId, entry.productId);
    take(productName, entry.productName);
    take(bigLogoUrl, entry.bigLogoUrl);
    take(hotelStar, entry.hotelStar);
    take(districtName, entry.districtName);
    take(commercialName, entry.commercialName);
    take(currencyCode, entry.currencyCode);
    take(positionTypeCode, entry.positionTypeCode);
    take(address, entry.address);
    if (entry.latitude != 0) latitude = entry.latitude;
    if (entry.longitude != 0) longitude = entry.longitude;
    if (entry.wifi != 0) wifi = entry.wifi;
    if (entry.park != 0) park = entry.park;
}

// Built on the first call and then kept, so a later change of hotelDescription does not show here.
// Without a source nothing is cached and the next call tries again. The reference lives as long as
// the record.
const std::optional<std::string>& KXHotelInfoDetail::hotelDescriptionEscaped() {
    if (!hotelDescriptionEscaped_) hotelDescriptionEscaped_ = crlfText(hotelDescription);
    return hotelDescriptionEscaped_;
}

// Cached on the same terms as the description, so traffic must be set before the first call.
const std::optional<std::string>& KXHotelInfoDetail::trafficEscaped() {
    if (!trafficEscaped_) trafficEscaped_ = crlfText(traffic);
    return trafficEscaped_;
}
