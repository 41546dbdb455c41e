#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/KXLocateResultInfo.h"
#include "platform/foundation/Object.h"
#include "platform/services/Location.h"

// The app's location service: finds the member through the map service,
// turns positions into a city and address with its geocoder, keeps the last
// address under "addrInfo", and reports states to blocks or to targets.
class KXLocationManager : public fnd::Object,
                          public sdk::LocationServiceDelegate,
                          public sdk::SystemLocationManagerDelegate,
                          public sdk::GeoCodeSearchDelegate {
public:
    enum State {
        kLocating = 1,
        kLocateFailed = 100,
        kLocateDenied = 101,
        kLocated = 200,
        kGeoCodeSent = 201,
        kGeoCodeNotSent = 202,
        kGeoCodeAnswered = 203,
    };
    using LocateBlock = std::function<void(int state, std::shared_ptr<KXLocateResultInfo> info)>;
    using TraceBlock = std::function<void(int state, const std::optional<sdk::UserLocation>& location)>;
    // A target's action, called with the target and the manager.
    using Action = std::function<void(fnd::Object& target, KXLocationManager& manager)>;

    static std::shared_ptr<KXLocationManager> sharedManager();
    static void resetShared();  // tests

    KXLocationManager();
    ~KXLocationManager() override;

    std::shared_ptr<sdk::SystemLocationManager> locationManager;
    std::shared_ptr<sdk::LocationService> locService;
    std::shared_ptr<sdk::GeoCodeSearch> geocodesearch;
    bool shouldSendAction = false;
    int locateState = 0;
    sdk::Coordinate coor;  // last fix, in the map's coordinates
    LocateBlock locationCallback;
    TraceBlock traceCallback;
    LocateBlock geoSearchCallback;
    LocateBlock systemLocateCallback;

    // Targets for states 1, 100 and 200 (others are ignored), held weakly.
    void addTargetActionState(const std::shared_ptr<fnd::Object>& target, Action action, int state);
    template <class T>
    void addTargetActionState(const std::shared_ptr<T>& target, void (T::*action)(KXLocationManager&), int state) {
        addTargetActionState(
            std::static_pointer_cast<fnd::Object>(target),
            [action](fnd::Object& t, KXLocationManager& m) { (static_cast<T&>(t).*action)(m); }, state);
    }
    void removeTargetState(const std::shared_ptr<fnd::Object>& target, int state);
    void sendAction();

    void startLocate();
    void locateWithAction();
    void locateWithCallback(LocateBlock block);
    void startTrace(TraceBlock block);
    void stopTrace();
    void stopLocate();
    // One fix, then its address: the block gets 203 with a record, or 202, 100 or 101.
    void getAddressInfo(LocateBlock block);
    void reverseGeoCodeCallback(sdk::Coordinate coordinate, LocateBlock block);
    // The stored address (200, at once), or a fresh one that is then stored.
    void getCacheAddressInfo(LocateBlock block);
    std::shared_ptr<KXLocateResultInfo> getCacheAddress() const;
    void clearAddressInfo();
    void registerDefaultInfo();
    void getLocationWithSystem(LocateBlock block);
    // A position from outside, in GCJ-02.
    void setLocationLocation(bool located, sdk::Coordinate coordinate);
    // BD-09 to GCJ-02.
    static sdk::Coordinate getCoorFromMapService(sdk::Coordinate bd09);

    // sdk::LocationServiceDelegate
    void didUpdateUserLocation(const sdk::UserLocation& location) override;
    void didFailToLocateUserWithError(const fnd::Error& error) override;
    // sdk::SystemLocationManagerDelegate
    void didUpdateLocations(const std::vector<sdk::Coordinate>& locations) override;
    void didFailWithError(const fnd::Error& error) override;
    // sdk::GeoCodeSearchDelegate
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::ReverseGeoCodeResult& result,
                                   int error) override;
    void onGetGeoCodeResult(sdk::GeoCodeSearch& search, const sdk::GeoCodeResult& result, int error) override;

private:
    using TargetMap = std::map<std::weak_ptr<fnd::Object>, Action, std::owner_less<std::weak_ptr<fnd::Object>>>;
    TargetMap* targetsFor(int state);
    // Calls the locate block; a one-shot block is dropped before it runs.
    void callLocationCallback(int state, std::shared_ptr<KXLocateResultInfo> info);
    void finishGeoSearch(int state, std::shared_ptr<KXLocateResultInfo> info);

    TargetMap locatingTargets_, successTargets_, failedTargets_;
    bool locationCallbackOneShot_ = false;
};
