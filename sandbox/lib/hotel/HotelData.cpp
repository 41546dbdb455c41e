/*
 * Loads the city list and the hotels of a data folder into memory and answers lookups, searches
 * and distances from them. HotelData::of builds one object per folder and keeps it; the
 * constructor turns loosely typed JSON into HotelRecord through the helpers at the top. After
 * construction nothing changes the data, so the const methods need no lock and the record pointers
 * they return stay valid as long as the object.
 */
#include "sandbox/lib/hotel/HotelData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace sandbox {

namespace {

// A missing or malformed file gives an empty object instead of an exception, because parse is told
// not to throw and the discarded result is replaced.
Json readHotelJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    Json parsed = Json::parse(text.str(), nullptr, false);
    return parsed.is_discarded() ? Json::object() : parsed;
}

// Lets the data write a value as text or as a number: 4.5 and "4.5" both give "4.5". A missing
// key, null or boolean gives "".
std::string hotelText(const Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return "";
}

// Works on the digits rather than through a double, so no rounding creeps in. Text without a
// leading number makes stoll throw.
std::int64_t centsOf(const std::string& text) {
    auto dot = text.find('.');
    std::int64_t yuan = std::stoll(text.substr(0, dot));
    std::int64_t cents = 0;
    if (dot != std::string::npos) {
        // Pads and cuts the fraction to two digits: "328.5" gives "50" and so 32850, while
        // "12.345" gives "34" and so 1234.
        std::string frac = (text.substr(dot + 1) + "00").substr(0, 2);
        cents = std::stoll(frac);
    }
    return yuan * 100 + cents;
}

}  // namespace

// Haversine formula on a sphere, with the arguments in degrees. One degree of latitude comes to
// about 111.19 km.
double hotelDistanceKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthKm = 6371.0;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    double dLat = (lat2 - lat1) * kRad;
    double dLon = (lon2 - lon1) * kRad;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for points on opposite sides of the earth, where
    // asin would give NaN.
    return 2 * kEarthKm * std::asin(std::min(1.0, std::sqrt(a)));
}

const HotelData& HotelData::of(const std::filesystem::path& dataDir) {
    static std::mutex mu;
    static std::map<std::filesystem::path, std::unique_ptr<HotelData>> loaded;
    // Held during loading too, so a second thread asking for the same folder waits instead of
    // reading the files again.
    std::lock_guard lock(mu);
    // The key is the path as written, so "data" and "./data" load separately. If the constructor
    // throws, the slot stays empty and the next call tries again.
    auto& slot = loaded[dataDir];
    if (!slot) slot = std::make_unique<HotelData>(dataDir);
    return *slot;
}

HotelData::HotelData(const std::filesystem::path& dataDir) {
    cities_ = readHotelJson(dataDir / "hotel" / "cities.json");
    cities_.erase("about");
    Json hotels = readHotelJson(dataDir / "hotel" / "hotels.json");
    auto list = hotels.find("hotels");
    // Without a hotel list the object is still usable: cities are known and searches come back
    // empty.
    if (list == hotels.end() || !list->is_array()) return;
    for (const auto& h : *list) {
        HotelRecord r;
        r.id = hotelText(h, "productId");
        r.name = hotelText(h, "productName");
        r.cityId = hotelText(h, "cityId");
        r.districtId = hotelText(h, "districtId");
        r.districtName = hotelText(h, "districtName");
        r.commercialId = hotelText(h, "commercialId");
        r.commercialName = hotelText(h, "commercialName");
        r.hotelStar = hotelText(h, "hotelStar");
        r.hotelType = hotelText(h, "hotelType");
        r.score = hotelText(h, "score");
        r.address = hotelText(h, "address");
        r.positionTypeCode = hotelText(h, "positionTypeCode");
        r.color = hotelText(h, "color");
        r.star = h.value("star", 0);
        // price, latitude and longitude are required; a hotel lacking one of them makes the whole
        // constructor throw.
        r.priceCents = centsOf(hotelText(h, "price"));
        r.wifi = h.value("wifi", 0);
        r.park = h.value("park", 0);
        r.latitude = std::stod(hotelText(h, "latitude"));
        r.longitude = std::stod(hotelText(h, "longitude"));
        hotels_.push_back(std::move(r));
    }
}

// Gives 0 when the list carries no version.
std::int64_t HotelData::cityVersion() const {
    std::string v = hotelText(cities_, "version");
    return v.empty() ? 0 : std::stoll(v);
}

bool HotelData::knowsCity(const std::string& cityId) const {
    auto provinces = cities_.find("provinceList");
    if (provinces == cities_.end()) return false;
    // Ids go through hotelText, so a city id may be a number or text in the data.
    for (const auto& p : *provinces)
        for (const auto& c : p.value("cityList", Json::array()))
            if (hotelText(c, "id") == cityId) return true;
    return false;
}

const HotelRecord* HotelData::hotel(const std::string& id) const {
    for (const auto& h : hotels_)
        if (h.id == id) return &h;
    return nullptr;
}

// A hotel must pass each filter that is set; an empty or unset one lets everything through, except
// cityId, which must match exactly.
std::vector<const HotelRecord*> HotelData::search(const HotelQuery& q) const {
    std::vector<const HotelRecord*> out;
    for (const auto& h : hotels_) {
        if (h.cityId != q.cityId) continue;
        // The keyword may occur in the name, address, commercial area or district, and the match
        // is case-sensitive.
        if (!q.keyword.empty() && h.name.find(q.keyword) == std::string::npos &&
            h.address.find(q.keyword) == std::string::npos && h.commercialName.find(q.keyword) == std::string::npos &&
            h.districtName.find(q.keyword) == std::string::npos)
            continue;
        // Both price bounds are inclusive.
        if (q.lowCents && h.priceCents < *q.lowCents) continue;
        if (q.highCents && h.priceCents > *q.highCents) continue;
        if (!q.hotelTypes.empty() &&
            std::find(q.hotelTypes.begin(), q.hotelTypes.end(), h.hotelType) == q.hotelTypes.end())
            continue;
        if (!q.stars.empty() && std::find(q.stars.begin(), q.stars.end(), h.star) == q.stars.end()) continue;
        if (!q.districtId.empty() && h.districtId != q.districtId) continue;
        if (!q.commercialId.empty() && h.commercialId != q.commercialId) continue;
        // Applies only when the distance and both coordinates are given.
        if (q.distanceKm && q.latitude && q.longitude &&
            hotelDistanceKm(*q.latitude, *q.longitude, h.latitude, h.longitude) > *q.distanceKm)
            continue;
        out.push_back(&h);
    }
    // Anything but "0" sorts upwards, including an empty order. With an orderBy other than "11" or
    // "31" the hotels keep their file order, and the stable sorts keep it among equals.
    bool ascending = q.order != "0";
    if (q.orderBy == "11")
        std::stable_sort(out.begin(), out.end(), [ascending](const HotelRecord* a, const HotelRecord* b) {
            return ascending ? a->priceCents < b->priceCents : a->priceCents > b->priceCents;
        });
    else if (q.orderBy == "31")
        std::stable_sort(out.begin(), out.end(), [ascending](const HotelRecord* a, const HotelRecord* b) {
            return ascending ? a->name < b->name : a->name > b->name;
        });
    return out;
}

// Flattens provinces and cities into one array of unchanged district entries. The key
// "districList" is spelled as the lookup needs it, and a city without it adds nothing.
Json HotelData::districts() const {
    Json out = Json::array();
    for (const auto& p : cities_.value("provinceList", Json::array()))
        for (const auto& c : p.value("cityList", Json::array()))
            for (const auto& d : c.value("districList", Json::array())) out.push_back(d);
    return out;
}

Json HotelData::commercialAreas() const {
    Json out = Json::array();
    for (const auto& p : cities_.value("provinceList", Json::array()))
        for (const auto& c : p.value("cityList", Json::array()))
            for (const auto& a : c.value("commercialList", Json::array())) out.push_back(a);
    return out;
}

}  // namespace sandbox
