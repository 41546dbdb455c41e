#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Location.h"

namespace sdk {

// The device as the stand-ins see it: its position (GCJ-02, Shenzhen unless
// set), whether locating is allowed, and a failure to report instead of fixes.
// The simulator and tests set it; running services hear of every move.
class DevicePosition {
public:
    static DevicePosition& shared();
    // Back to Shenzhen, services on, permission given, no failure.
    static void reset();

    static Coordinate shenzhen() { return {22.543096, 114.057865}; }

    Coordinate coordinate = shenzhen();
    bool servicesEnabled = true;
    AuthorizationStatus authorization = AuthorizationStatus::AuthorizedWhenInUse;
    // When set, locating fails with this error.
    std::optional<fnd::Error> failure;
    // When set, locating neither finds a fix nor fails: the services stay silent (no satellites,
    // no network), as a member indoors sees it.
    bool silent = false;
    // Whether the geocoder can be reached (false: requests are not sent).
    bool geocoderReachable = true;

    // Moves the device; running location services deliver the new position.
    void moveTo(Coordinate gcj);
    // Makes running location services fail with the error.
    void failNow(const fnd::Error& error);
};

// One place of the stand-in geocoder's gazetteer.
struct GazetteerPlace {
    std::string province, city, district, street, streetNumber;
    Coordinate center;  // GCJ-02
    double radiusKm = 50;
};

// The small gazetteer of Chinese cities the stand-in geocoder answers from
// (sandbox/data/gazetteer.json under the resource root).
class Gazetteer {
public:
    static const Gazetteer& shared();
    static std::optional<Gazetteer> load(const std::filesystem::path& file);
    // The nearest place whose radius covers the point, if any.
    const GazetteerPlace* placeAt(Coordinate gcj) const;
    const std::vector<GazetteerPlace>& places() const { return places_; }

private:
    std::vector<GazetteerPlace> places_;
};

}  // namespace sdk
