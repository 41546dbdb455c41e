/*
 * Simulates the device's location side for the map and system services from one shared
 * DevicePosition and a gazetteer of places. Starting a service or manager records it in a registry
 * and queues a callback on the main queue; moving the device or failing it walks that registry and
 * queues more. Each location callback reads the device state when it runs, not when it was queued,
 * so it reports the latest state. Device and gazetteer positions are GCJ-02 while the map service
 * speaks BD-09, so coordinates are converted where they cross that boundary.
 */
#include "platform/services/LocationStandIn.h"

#include <cmath>
#include <limits>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

namespace sdk {
namespace {

// Scales degrees so that the BD-09 ripple repeats every 0.12 degrees. Both conversion directions
// must use the same value or their ripples would not cancel.
constexpr double kXPi = 52.35987755982988;  // pi * 3000 / 180

class StandInLocationService;
class StandInSystemLocationManager;

// Holds the running services and managers, so a device move can reach them, and the replacement
// factories. The pointers are weak: being listed keeps nothing alive, and expired entries stay
// until the next standInForget on that list.
struct StandInRegistry {
    std::vector<std::weak_ptr<StandInLocationService>> services;
    std::vector<std::weak_ptr<StandInSystemLocationManager>> managers;
    std::function<std::shared_ptr<LocationService>()> serviceFactory;
    std::function<std::shared_ptr<SystemLocationManager>()> managerFactory;
    std::function<std::shared_ptr<GeoCodeSearch>()> geocoderFactory;
};

// Built on first use, so a factory can be set even during another file's static initialisation.
StandInRegistry& standInRegistry() {
    static StandInRegistry r;
    return r;
}

// Drops the given object and, in the same pass, entries whose object has died.
template <class T>
void standInForget(std::vector<std::weak_ptr<T>>& list, const T* which) {
    std::erase_if(list, [which](const std::weak_ptr<T>& w) {
        auto s = w.lock();
        return !s || s.get() == which;
    });
}

// Positions arrive a turn of the run loop later, as from the real service.
class StandInLocationService final : public LocationService,
                                     public std::enable_shared_from_this<StandInLocationService> {
public:
    // Every call announces the start and queues a position, even while running, but only the first
    // registers. A second entry would make each move queue twice. The object must be owned by a
    // shared_ptr, as make() arranges, or weak_from_this is empty and nothing is delivered.
    void startUserLocationService() override {
        if (auto d = delegate.lock()) d->willStartLocatingUser();
        if (!running_) {
            running_ = true;
            standInRegistry().services.push_back(weak_from_this());
        }
        deliverLater(std::nullopt);
    }
    // A repeated stop does nothing, so didStopLocatingUser comes once per run. Callbacks already
    // queued find running_ false and drop out.
    void stopUserLocationService() override {
        if (!running_) return;
        running_ = false;
        standInForget(standInRegistry().services, this);
        if (auto d = delegate.lock()) d->didStopLocatingUser();
    }
    bool isRunning() const override { return running_; }

    // failure: a one-time failure; otherwise the device's state decides.
    void deliverLater(std::optional<fnd::Error> failure) {
        // Numbers each request so that only the newest position is delivered. Three moves within
        // one turn queue 1, 2 and 3; when they run, 1 and 2 are below 3 and return. This also
        // discards a position left over from before a quick stop and restart. A failure raises the
        // number too, but is itself never skipped as outdated.
        uint64_t generation = ++generation_;
        fnd::Queue::main().async([weak = weak_from_this(), failure, generation] {
            auto self = weak.lock();
            if (!self || !self->running_) return;
            if (generation < self->generation_ && !failure) return;  // a newer position is on its way
            auto d = self->delegate.lock();
            if (!d) return;
            const DevicePosition& device = DevicePosition::shared();
            if (device.silent) return;  // no fix and no failure: the service never answers
            // Only Denied or switched-off services count as refusal; NotDetermined and Restricted
            // still get a position.
            bool denied = !device.servicesEnabled || device.authorization == AuthorizationStatus::Denied;
            // The one-time failure wins over the device's standing failure, which wins over the
            // denial error.
            if (failure || device.failure || denied) {
                d->didFailToLocateUserWithError(failure          ? *failure
                                                : device.failure ? *device.failure
                                                                 : fnd::Error{"location denied", 1});
                return;
            }
            d->didUpdateUserLocation({bd09FromGcj02(device.coordinate), fnd::RunLoop::main().now()});
        });
    }

private:
    bool running_ = false;
    uint64_t generation_ = 0;
};

class StandInSystemLocationManager final : public SystemLocationManager,
                                           public std::enable_shared_from_this<StandInSystemLocationManager> {
public:
    void startUpdatingLocation() override {
        if (!updating_) {
            updating_ = true;
            standInRegistry().managers.push_back(weak_from_this());
        }
        deliverLater(std::nullopt);
    }
    void stopUpdatingLocation() override {
        updating_ = false;
        standInForget(standInRegistry().managers, this);
    }
    bool isUpdating() const override { return updating_; }

    // The failure travels with the queued call, while everything else is read from the device on
    // delivery. A silent device suppresses even an explicit failure.
    void deliverLater(std::optional<fnd::Error> failure) {
        fnd::Queue::main().async([weak = weak_from_this(), failure] {
            auto self = weak.lock();
            if (!self || !self->updating_) return;
            auto d = self->delegate.lock();
            if (!d) return;
            const DevicePosition& device = DevicePosition::shared();
            if (device.silent) return;  // no fix and no failure: the service never answers
            bool denied = !device.servicesEnabled || device.authorization == AuthorizationStatus::Denied;
            if (failure || device.failure || denied) {
                d->didFailWithError(failure          ? *failure
                                    : device.failure ? *device.failure
                                                     : fnd::Error{"kCLErrorDenied", 1});
                return;
            }
            d->didUpdateLocations({device.coordinate});
        });
    }

private:
    bool updating_ = false;
};

class StandInGeoCodeSearch final : public GeoCodeSearch, public std::enable_shared_from_this<StandInGeoCodeSearch> {
public:
    // Reachability is checked only at the time of the request: false means no callback will
    // follow. The queued answer holds the search weakly, so the caller must keep it alive until
    // the answer arrives.
    bool reverseGeoCode(Coordinate bd09) override {
        if (!DevicePosition::shared().geocoderReachable) return false;
        fnd::Queue::main().async([weak = weak_from_this(), bd09] {
            auto self = weak.lock();
            if (!self) return;
            auto d = self->delegate.lock();
            if (!d) return;
            ReverseGeoCodeResult result;
            result.location = bd09;
            // The gazetteer is in GCJ-02, so the query is converted for the lookup only; the
            // result returns the caller's BD-09 point unchanged.
            const GazetteerPlace* place = Gazetteer::shared().placeAt(gcj02FromBd09(bd09));
            if (place) {
                result.addressDetail = {place->province, place->city, place->district, place->street,
                                        place->streetNumber};
                result.address = place->province + place->city + place->district + place->street + place->streetNumber;
            }
            // With no matching place the delegate still gets an answer: error 1 with empty address
            // fields.
            d->onGetReverseGeoCodeResult(*self, result, place ? 0 : 1);
        });
        return true;
    }
};

// Great-circle distance by the haversine formula on a sphere of radius 6371 km. One degree of
// latitude along a meridian comes to about 111.2 km.
double standInDistanceKm(Coordinate a, Coordinate b) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    double dlat = (b.latitude - a.latitude) * kRad, dlon = (b.longitude - a.longitude) * kRad;
    double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
               std::cos(a.latitude * kRad) * std::cos(b.latitude * kRad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 6371.0 * 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

}  // namespace

// Treats longitude and latitude as x and y, adds a small ripple to the polar radius and angle,
// then shifts the result. For 0, 0 the radius stays 0, leaving just the shift: latitude 0.006,
// longitude 0.0065.
Coordinate bd09FromGcj02(Coordinate gcj) {
    double x = gcj.longitude, y = gcj.latitude;
    double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kXPi);
    double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

Coordinate gcj02FromWgs84(Coordinate wgs) {
    // The national survey offset, as published: Krasovsky ellipsoid, offsets in metres turned to degrees.
    constexpr double a = 6378245.0, ee = 0.00669342162296594323;
    // The series is centred on 105 E, 35 N. There every term but the constants vanishes, giving
    // -100 m north and 300 m east, which the last steps turn into about -0.0009 and +0.0033
    // degrees.
    const double x = wgs.longitude - 105.0, y = wgs.latitude - 35.0;
    double dLat = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    dLat += (20.0 * std::sin(6.0 * x * M_PI) + 20.0 * std::sin(2.0 * x * M_PI)) * 2.0 / 3.0;
    dLat += (20.0 * std::sin(y * M_PI) + 40.0 * std::sin(y / 3.0 * M_PI)) * 2.0 / 3.0;
    dLat += (160.0 * std::sin(y / 12.0 * M_PI) + 320 * std::sin(y * M_PI / 30.0)) * 2.0 / 3.0;
    double dLon = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    dLon += (20.0 * std::sin(6.0 * x * M_PI) + 20.0 * std::sin(2.0 * x * M_PI)) * 2.0 / 3.0;
    dLon += (20.0 * std::sin(x * M_PI) + 40.0 * std::sin(x / 3.0 * M_PI)) * 2.0 / 3.0;
    dLon += (150.0 * std::sin(x / 12.0 * M_PI) + 300.0 * std::sin(x / 30.0 * M_PI)) * 2.0 / 3.0;
    const double radLat = wgs.latitude / 180.0 * M_PI;
    double magic = std::sin(radLat);
    magic = 1 - ee * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // Metres become degrees through the ellipsoid's radius of curvature at this latitude: along
    // the meridian here, along the parallel on the next line, where the cosine accounts for
    // shorter degrees of longitude.
    dLat = (dLat * 180.0) / ((a * (1 - ee)) / (magic * sqrtMagic) * M_PI);
    dLon = (dLon * 180.0) / (a / sqrtMagic * std::cos(radLat) * M_PI);
    return {wgs.latitude + dLat, wgs.longitude + dLon};
}

// Removes the shift first, then the ripple. The ripple is computed from the BD-09 side, not the
// original point, so a round trip is close but not exact; don't compare it with ==.
Coordinate gcj02FromBd09(Coordinate bd) {
    double x = bd.longitude - 0.0065, y = bd.latitude - 0.006;
    double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kXPi);
    double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kXPi);
    return {z * std::sin(theta), z * std::cos(theta)};
}

bool locationServicesEnabled() { return DevicePosition::shared().servicesEnabled; }
AuthorizationStatus authorizationStatus() { return DevicePosition::shared().authorization; }

std::shared_ptr<LocationService> LocationService::make() {
    auto& f = standInRegistry().serviceFactory;
    return f ? f() : std::make_shared<StandInLocationService>();
}
void LocationService::setFactory(std::function<std::shared_ptr<LocationService>()> factory) {
    standInRegistry().serviceFactory = std::move(factory);
}

std::shared_ptr<SystemLocationManager> SystemLocationManager::make() {
    auto& f = standInRegistry().managerFactory;
    return f ? f() : std::make_shared<StandInSystemLocationManager>();
}
void SystemLocationManager::setFactory(std::function<std::shared_ptr<SystemLocationManager>()> factory) {
    standInRegistry().managerFactory = std::move(factory);
}

std::shared_ptr<GeoCodeSearch> GeoCodeSearch::make() {
    auto& f = standInRegistry().geocoderFactory;
    return f ? f() : std::make_shared<StandInGeoCodeSearch>();
}
void GeoCodeSearch::setFactory(std::function<std::shared_ptr<GeoCodeSearch>()> factory) {
    standInRegistry().geocoderFactory = std::move(factory);
}

DevicePosition& DevicePosition::shared() {
    static DevicePosition device;
    return device;
}

// Assigns over the same object, so references to it stay valid. Running services stay registered
// and are not notified.
void DevicePosition::reset() { shared() = DevicePosition(); }

void DevicePosition::moveTo(Coordinate gcj) {
    coordinate = gcj;
    // Walks a copy, so changes to the registry cannot disturb the loop. The coordinate is stored
    // beforehand because deliveries read it from the device.
    auto services = standInRegistry().services;
    for (auto& w : services)
        if (auto s = w.lock()) s->deliverLater(std::nullopt);
    auto managers = standInRegistry().managers;
    for (auto& w : managers)
        if (auto m = w.lock()) m->deliverLater(std::nullopt);
}

// Reaches only what is running now and leaves the device's own failure field alone, so the next
// move can deliver a position again.
void DevicePosition::failNow(const fnd::Error& error) {
    auto services = standInRegistry().services;
    for (auto& w : services)
        if (auto s = w.lock()) s->deliverLater(error);
    auto managers = standInRegistry().managers;
    for (auto& w : managers)
        if (auto m = w.lock()) m->deliverLater(error);
}

// Gives nullopt when the file cannot be read or parsed, or "places" is not an array. An empty
// array is a valid, empty gazetteer.
std::optional<Gazetteer> Gazetteer::load(const std::filesystem::path& file) {
    auto text = fnd::files::read(file);
    if (!text) return std::nullopt;
    auto json = fnd::json::parse(*text);
    const fnd::Value* places = json ? fnd::child(*json, "places") : nullptr;
    if (!fnd::isArray(places)) return std::nullopt;
    Gazetteer g;
    for (const auto& p : *places) {
        GazetteerPlace place;
        place.province = fnd::stringValue(p, "province");
        place.city = fnd::stringValue(p, "city");
        place.district = fnd::stringValue(p, "district");
        place.street = fnd::stringValue(p, "street");
        place.streetNumber = fnd::stringValue(p, "streetNumber");
        place.center = {fnd::doubleValue(p, "lat"), fnd::doubleValue(p, "lng")};
        // Without this key the place keeps its default radius.
        if (p.contains("radiusKm")) place.radiusKm = fnd::doubleValue(p, "radiusKm");
        g.places_.push_back(std::move(place));
    }
    return g;
}

// Loads once, on first use. If loading fails the gazetteer is empty and every lookup finds
// nothing.
const Gazetteer& Gazetteer::shared() {
    static const Gazetteer g = [] {
        auto loaded = load(fnd::AppFolders::resourceRoot() / "sandbox" / "data" / "gazetteer.json");
        return loaded ? std::move(*loaded) : Gazetteer();
    }();
    return g;
}

// Picks the nearest centre among places whose own radius covers the point. With a 50 km place 10
// km away and a 3 km place 2 km away, the second wins; were it 4 km away, the first would. Ties
// keep the earlier entry. The pointer refers into this gazetteer's list, and is null when nothing
// covers the point.
const GazetteerPlace* Gazetteer::placeAt(Coordinate gcj) const {
    const GazetteerPlace* best = nullptr;
    double bestKm = std::numeric_limits<double>::infinity();
    for (const auto& p : places_) {
        double km = standInDistanceKm(gcj, p.center);
        if (km <= p.radiusKm && km < bestKm) {
            best = &p;
            bestKm = km;
        }
    }
    return best;
}

}  // namespace sdk
