#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// One hotel of the hotel service, as hotels.json lists it; prices in cents.
struct HotelRecord {
    std::string id, name, cityId, districtId, districtName, commercialId, commercialName;
    std::string hotelStar, hotelType, score, address, positionTypeCode, color;
    int star = 0;
    std::int64_t priceCents = 0;
    int wifi = 0, park = 0;
    double latitude = 0, longitude = 0;
};

// What a hotel search asks for.
struct HotelQuery {
    std::string cityId, keyword, districtId, commercialId;
    std::optional<std::int64_t> lowCents, highCents;
    std::vector<std::string> hotelTypes;  // star codes, any of them
    std::vector<int> stars;
    std::optional<double> distanceKm, latitude, longitude;
    std::string order, orderBy;  // "11" price, "31" name; "1" ascending, "0" descending
};

// The hotel service's data of a sandbox data folder (<data>/hotel), read once per folder and
// shared; every member may be used from any thread.
class HotelData {
public:
    static const HotelData& of(const std::filesystem::path& dataDir);
    explicit HotelData(const std::filesystem::path& dataDir);

    const Json& cityList() const { return cities_; }  // {"version", "provinceList"}
    std::int64_t cityVersion() const;
    bool knowsCity(const std::string& cityId) const;
    const HotelRecord* hotel(const std::string& id) const;
    // The matching hotels in the asked order.
    std::vector<const HotelRecord*> search(const HotelQuery& q) const;
    // Every district and commercial area of every city, as the zone and location lists give them.
    Json districts() const;
    Json commercialAreas() const;

private:
    Json cities_;
    std::vector<HotelRecord> hotels_;
};

// Kilometres between two points on the earth.
double hotelDistanceKm(double lat1, double lon1, double lat2, double lon2);

}  // namespace sandbox
