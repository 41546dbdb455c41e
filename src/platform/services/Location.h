#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace sdk {

// Latitude and longitude in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

// The map service keeps its own coordinates (BD-09); positions elsewhere are GCJ-02.
Coordinate bd09FromGcj02(Coordinate gcj);
Coordinate gcj02FromBd09(Coordinate bd);
// A raw device fix (WGS-84) in the national survey system (GCJ-02).
Coordinate gcj02FromWgs84(Coordinate wgs);

enum class AuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4
};

// Whether the device's location services are on, and this app's permission.
bool locationServicesEnabled();
AuthorizationStatus authorizationStatus();

// What the map service hands to a user-position view.
struct UserLocation {
    Coordinate coordinate;  // BD-09
    double timestamp = 0;
    bool operator==(const UserLocation&) const = default;
};

// The map service's continuous user location.
class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void willStartLocatingUser() {}
    virtual void didStopLocatingUser() {}
    virtual void didUpdateUserLocation(const UserLocation& location) {}
    virtual void didFailToLocateUserWithError(const fnd::Error& error) {}
};

class LocationService {
public:
    virtual ~LocationService() = default;
    std::weak_ptr<LocationServiceDelegate> delegate;
    // Keeps delivering positions until stopped.
    virtual void startUserLocationService() = 0;
    virtual void stopUserLocationService() = 0;
    virtual bool isRunning() const = 0;

    static std::shared_ptr<LocationService> make();
    // Tests and the simulator swap the implementation; nullptr restores the stand-in.
    static void setFactory(std::function<std::shared_ptr<LocationService>()> factory);
};

// The platform's own position fixes (GCJ-02 here).
class SystemLocationManagerDelegate {
public:
    virtual ~SystemLocationManagerDelegate() = default;
    virtual void didUpdateLocations(const std::vector<Coordinate>& locations) {}
    virtual void didFailWithError(const fnd::Error& error) {}
};

class SystemLocationManager {
public:
    virtual ~SystemLocationManager() = default;
    std::weak_ptr<SystemLocationManagerDelegate> delegate;
    double desiredAccuracy = 100;  // metres
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual bool isUpdating() const = 0;

    static std::shared_ptr<SystemLocationManager> make();
    static void setFactory(std::function<std::shared_ptr<SystemLocationManager>()> factory);
};

// The map service's geocoder.
struct AddressComponent {
    std::string province, city, district, streetName, streetNumber;
};

struct ReverseGeoCodeResult {
    std::string address;  // formatted
    AddressComponent addressDetail;
    Coordinate location;  // BD-09
};

struct GeoCodeResult {
    std::string address;
    Coordinate location;
};

class GeoCodeSearch;

class GeoCodeSearchDelegate {
public:
    virtual ~GeoCodeSearchDelegate() = default;
    virtual void onGetReverseGeoCodeResult(GeoCodeSearch& search, const ReverseGeoCodeResult& result, int error) {}
    virtual void onGetGeoCodeResult(GeoCodeSearch& search, const GeoCodeResult& result, int error) {}
};

class GeoCodeSearch {
public:
    virtual ~GeoCodeSearch() = default;
    std::weak_ptr<GeoCodeSearchDelegate> delegate;
    // False when the request could not be sent; the answer comes later.
    virtual bool reverseGeoCode(Coordinate bd09) = 0;

    static std::shared_ptr<GeoCodeSearch> make();
    static void setFactory(std::function<std::shared_ptr<GeoCodeSearch>()> factory);
};

}  // namespace sdk
