/*
 * Runs two separate ways of locating, the map service and the system manager, and reports through
 * blocks or registered targets. A map fix goes to the trace block, then the locate block, then the
 * targets if shouldSendAction is set; an address request adds a reverse geocoding step after the
 * fix. The methods share locateState and one slot for each kind of block, so a new request
 * replaces the block of its kind. Delegates are attached when work starts, and most entry points
 * hold a strong reference to the manager while blocks run.
 */
#include "core/KXLocationManager.h"

#include <mutex>

#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kLocationAddrInfoKey = "addrInfo";

std::shared_ptr<KXLocationManager>& locationManagerShared() {
    static std::shared_ptr<KXLocationManager> shared;
    return shared;
}

std::mutex& locationManagerSharedMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::shared_ptr<KXLocationManager> KXLocationManager::sharedManager() {
    std::lock_guard lock(locationManagerSharedMutex());
    auto& shared = locationManagerShared();
    if (!shared) shared = std::make_shared<KXLocationManager>();
    return shared;
}

void KXLocationManager::resetShared() {
    // The instance is moved out under the lock but stopped and released after it, so nothing that
    // runs then can block on the mutex by calling sharedManager().
    std::shared_ptr<KXLocationManager> old;
    {
        std::lock_guard lock(locationManagerSharedMutex());
        old = std::move(locationManagerShared());
        locationManagerShared().reset();
    }
    if (old) old->stopLocate();
}

KXLocationManager::KXLocationManager()
    : locationManager(sdk::SystemLocationManager::make()), locService(sdk::LocationService::make()) {
    locationManager->desiredAccuracy = 100;
}

KXLocationManager::~KXLocationManager() {
    if (locService) {
        locService->delegate.reset();
        locService->stopUserLocationService();
    }
    if (locationManager) locationManager->stopUpdatingLocation();
}

// Only three states have targets. Any other, such as kLocateDenied (101), gives nullptr, and
// sendAction() then calls nobody.
KXLocationManager::TargetMap* KXLocationManager::targetsFor(int state) {
    switch (state) {
        case kLocating:
            return &locatingTargets_;
        case kLocated:
            return &successTargets_;
        case kLocateFailed:
            return &failedTargets_;
        default:
            return nullptr;
    }
}

void KXLocationManager::addTargetActionState(const std::shared_ptr<fnd::Object>& target, Action action, int state) {
    TargetMap* map = targetsFor(state);
    if (!map || !target) return;
    // Dead targets are cleared out on each add. The map orders by owner, not by address, so an
    // expired key keeps its place and a new object at the same address is not mistaken for it.
    std::erase_if(*map, [](const auto& entry) { return entry.first.expired(); });
    (*map)[target] = std::move(action);
}

void KXLocationManager::removeTargetState(const std::shared_ptr<fnd::Object>& target, int state) {
    if (TargetMap* map = targetsFor(state)) map->erase(target);
}

void KXLocationManager::sendAction() {
    TargetMap* map = targetsFor(locateState);
    if (!map) return;
    auto keepAlive = self<KXLocationManager>();
    // Actions may add or remove targets while this runs, so the loop walks a copy. The find() on
    // the live map skips a target that an earlier action removed; one added meanwhile waits for
    // the next send.
    const TargetMap snapshot = *map;
    for (const auto& [weakTarget, action] : snapshot) {
        auto target = weakTarget.lock();
        if (!target || map->find(weakTarget) == map->end() || !action) continue;
        action(*target, *this);
    }
}

// Starts the map service, or reports denial at once if location is off or refused. On denial both
// blocks are dropped after one call, so a later start needs new ones.
void KXLocationManager::startLocate() {
    auto keepAlive = self<KXLocationManager>();
    if (sdk::locationServicesEnabled() && sdk::authorizationStatus() != sdk::AuthorizationStatus::Denied) {
        locService->delegate = std::weak_ptr<sdk::LocationServiceDelegate>(keepAlive);
        locService->startUserLocationService();
        locateState = kLocating;
        if (shouldSendAction) sendAction();
        return;
    }
    locateState = kLocateDenied;
    if (shouldSendAction) sendAction();
    // The slot is emptied before the block runs, so the block can set a new locationCallback
    // without having it wiped afterwards. The explicit nullptr matters because a moved-from
    // std::function has no specified content.
    auto locate = std::move(locationCallback);
    locationCallback = nullptr;
    locationCallbackOneShot_ = false;
    if (locate) locate(kLocateDenied, nullptr);
    auto trace = std::move(traceCallback);
    traceCallback = nullptr;
    if (trace) trace(kLocateDenied, std::nullopt);
}

void KXLocationManager::locateWithAction() {
    shouldSendAction = true;
    startLocate();
}

// The block stays set and runs on each fix until replaced or until a failure or denial clears it.
// An empty block restarts locating with the one already there.
void KXLocationManager::locateWithCallback(LocateBlock block) {
    if (block) {
        locationCallback = std::move(block);
        locationCallbackOneShot_ = false;
    }
    shouldSendAction = false;
    startLocate();
}

void KXLocationManager::startTrace(TraceBlock block) {
    if (block) traceCallback = std::move(block);
    shouldSendAction = false;
    startLocate();
}

// Only the trace block is dropped; a locate block stays set for the next start.
void KXLocationManager::stopTrace() {
    stopLocate();
    traceCallback = nullptr;
}

void KXLocationManager::stopLocate() {
    // Detaching the delegate first keeps updates from arriving during the stop. Blocks are left in
    // place, and startLocate() attaches the delegate again.
    locService->delegate.reset();
    locService->stopUserLocationService();
    if (locationManager) locationManager->stopUpdatingLocation();
}

void KXLocationManager::callLocationCallback(int state, std::shared_ptr<KXLocateResultInfo> info) {
    // The copy keeps the function alive: clearing the member below would otherwise destroy the
    // block about to run. Clearing first also lets the block install a successor.
    LocateBlock block = locationCallback;
    if (!block) return;
    if (locationCallbackOneShot_) {
        locationCallback = nullptr;
        locationCallbackOneShot_ = false;
    }
    block(state, std::move(info));
}

// Chains a fix to its address: startLocate(), didUpdateUserLocation(), this block, then
// reverseGeoCodeCallback(), which answers the caller. The block holds the manager weakly, since
// the manager owns the block and a strong reference would form a cycle.
void KXLocationManager::getAddressInfo(LocateBlock block) {
    std::weak_ptr<KXLocationManager> weak = self<KXLocationManager>();
    // One-shot: it must not linger and stop a later trace at its first fix.
    locationCallback = [weak, block](int state, std::shared_ptr<KXLocateResultInfo> info) {
        auto self = weak.lock();
        if (!self) return;
        if (!self->traceCallback) self->stopLocate();  // a running trace keeps going
        // Failure and denial reach the caller without a record, even though
        // didFailToLocateUserWithError() passes one at 0, 0.
        if (state == kLocated && info)
            self->reverseGeoCodeCallback({info->lat, info->lon}, block);
        else if (block)
            block(state, nullptr);
    };
    locationCallbackOneShot_ = true;
    shouldSendAction = false;
    startLocate();
}

// Asks the geocoder for an address. The answer comes through onGetReverseGeoCodeResult(); if the
// request is not accepted, the block gets 202 before this method returns.
void KXLocationManager::reverseGeoCodeCallback(sdk::Coordinate coordinate, LocateBlock block) {
    auto keepAlive = self<KXLocationManager>();
    if (block) geoSearchCallback = std::move(block);
    if (!geocodesearch) geocodesearch = sdk::GeoCodeSearch::make();
    geocodesearch->delegate = std::weak_ptr<sdk::GeoCodeSearchDelegate>(keepAlive);
    if (geocodesearch->reverseGeoCode(coordinate)) {
        locateState = kGeoCodeSent;
        return;
    }
    locateState = kGeoCodeNotSent;
    geocodesearch->delegate.reset();
    finishGeoSearch(kGeoCodeNotSent, nullptr);
}

void KXLocationManager::finishGeoSearch(int state, std::shared_ptr<KXLocateResultInfo> info) {
    // Emptying the slot first makes each block run at most once and lets it start another search
    // from inside.
    LocateBlock block = std::move(geoSearchCallback);
    geoSearchCallback = nullptr;
    if (block) block(state, std::move(info));
}

void KXLocationManager::onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::ReverseGeoCodeResult& result,
                                                  int) {
    auto keepAlive = self<KXLocationManager>();
    search.delegate.reset();
    // The city alone decides success: the error code is not read, and a result without a city is
    // reported as 202.
    std::string city = result.addressDetail.city;
    if (city.empty()) {
        // No place there: the caller still hears of it, as a geocoding failure.
        locateState = kGeoCodeNotSent;
        finishGeoSearch(kGeoCodeNotSent, nullptr);
        return;
    }
    locateState = kGeoCodeAnswered;
    // Cuts by bytes, not characters: in UTF-8 "深圳市" has nine bytes, the suffix three, leaving
    // "深圳".
    if (fnd::endsWith(city, "市")) city.erase(city.size() - std::string_view("市").size());
    auto info = KXLocateResultInfo::create();
    info->city = city;
    info->address = result.address;
    info->streetName = result.addressDetail.streetName;
    info->lat = result.location.latitude;
    info->lon = result.location.longitude;
    finishGeoSearch(kGeoCodeAnswered, info);
}

void KXLocationManager::onGetGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::GeoCodeResult&, int) {
    auto keepAlive = self<KXLocationManager>();
    search.delegate.reset();
    finishGeoSearch(0, nullptr);
}

void KXLocationManager::didUpdateUserLocation(const sdk::UserLocation& location) {
    auto keepAlive = self<KXLocationManager>();
    locateState = kLocated;
    coor = location.coordinate;
    // The trace runs from a copy because it may call stopTrace(), which clears the member. State
    // and coor are set beforehand, so callbacks see the new fix.
    if (TraceBlock trace = traceCallback) trace(kLocated, location);
    callLocationCallback(kLocated,
                         KXLocateResultInfo::withPosition(location.coordinate.latitude, location.coordinate.longitude));
    if (shouldSendAction) sendAction();
}

void KXLocationManager::didFailToLocateUserWithError(const fnd::Error&) {
    auto keepAlive = self<KXLocationManager>();
    // Locating stops before anyone is told, so a callback that starts it again is not undone.
    // Targets hear first, then the locate block with a record at 0, 0, then the trace block with
    // no location; both blocks are dropped.
    stopLocate();
    coor = {};
    locateState = kLocateFailed;
    if (shouldSendAction) sendAction();
    auto locate = std::move(locationCallback);
    locationCallback = nullptr;
    locationCallbackOneShot_ = false;
    if (locate) locate(kLocateFailed, KXLocateResultInfo::withPosition(0, 0));
    auto trace = std::move(traceCallback);
    traceCallback = nullptr;
    if (trace) trace(kLocateFailed, std::nullopt);
}

// The state tells the source: 200 with a record came from storage, 203 was just geocoded.
void KXLocationManager::getCacheAddressInfo(LocateBlock block) {
    auto stored = fnd::UserDefaults::standard().object(kLocationAddrInfoKey);
    // A stored address that no longer reads (an older or damaged record) counts as none: locate afresh
    // rather than leave the caller waiting.
    std::shared_ptr<KXLocateResultInfo> cached =
        stored && stored->is_object() ? KXLocateResultInfo::fromDictionary(*stored) : nullptr;
    if (!cached) {
        getAddressInfo([block](int state, std::shared_ptr<KXLocateResultInfo> info) {
            if (state == kGeoCodeAnswered && info) {
                // The block runs before the address is stored, so getCacheAddress() called inside
                // it does not yet return the new one.
                if (block) block(state, info);
                fnd::UserDefaults::standard().setObject(kLocationAddrInfoKey, info->toDictionary());
            } else if (block) {
                block(state, nullptr);
            }
        });
        return;
    }
    if (block) block(kLocated, cached);
}

// Reads storage only and never starts locating; gives nullptr when the record is absent or
// incomplete.
std::shared_ptr<KXLocateResultInfo> KXLocationManager::getCacheAddress() const {
    auto stored = fnd::UserDefaults::standard().object(kLocationAddrInfoKey);
    return stored ? KXLocateResultInfo::fromDictionary(*stored) : nullptr;
}

void KXLocationManager::clearAddressInfo() { fnd::UserDefaults::standard().remove(kLocationAddrInfoKey); }

void KXLocationManager::registerDefaultInfo() {
    fnd::UserDefaults::standard().registerDefaults(
        fnd::Value{{"city", "深圳"}, {"address", ""}, {"lat", 0}, {"lon", 0}});
}

// Uses the system manager with its own block slot, so neither targets nor the locate and trace
// blocks are called. Either delegate answer ends the run after one report.
void KXLocationManager::getLocationWithSystem(LocateBlock block) {
    systemLocateCallback = std::move(block);
    if (!locationManager) locationManager = sdk::SystemLocationManager::make();
    locationManager->delegate = std::weak_ptr<sdk::SystemLocationManagerDelegate>(self<KXLocationManager>());
    locationManager->startUpdatingLocation();
    locateState = kLocating;
}

void KXLocationManager::didUpdateLocations(const std::vector<sdk::Coordinate>& locations) {
    auto keepAlive = self<KXLocationManager>();
    if (locationManager) locationManager->stopUpdatingLocation();
    locateState = kLocated;
    sdk::Coordinate last = locations.empty() ? sdk::Coordinate{} : locations.back();
    LocateBlock block = std::move(systemLocateCallback);
    systemLocateCallback = nullptr;
    if (block) block(kLocated, KXLocateResultInfo::withPosition(last.latitude, last.longitude));
}

void KXLocationManager::didFailWithError(const fnd::Error&) {
    auto keepAlive = self<KXLocationManager>();
    if (locationManager) locationManager->stopUpdatingLocation();
    locateState = kLocateFailed;
    LocateBlock block = std::move(systemLocateCallback);
    systemLocateCallback = nullptr;
    if (block) block(kLocateFailed, nullptr);
}

void KXLocationManager::setLocationLocation(bool located, sdk::Coordinate coordinate) {
    auto keepAlive = self<KXLocationManager>();
    // coor is kept in BD-09, but the record handed to the block carries the GCJ-02 position as
    // given. Here targets are called before the block, the reverse of didUpdateUserLocation().
    coor = sdk::bd09FromGcj02(coordinate);
    locateState = located ? kLocated : kLocateFailed;
    if (shouldSendAction) sendAction();
    callLocationCallback(locateState, KXLocateResultInfo::withPosition(coordinate.latitude, coordinate.longitude));
}

sdk::Coordinate KXLocationManager::getCoorFromMapService(sdk::Coordinate bd09) { return sdk::gcj02FromBd09(bd09); }
