/*
 * Drives the location manager against a simulated device position and geocoder, and checks the
 * state codes, the stored address and which blocks are kept. A locate sets state 1; the outcome
 * then arrives through the main run loop, so the tests spin the loop until their block has been
 * called. Refusals (101) and stored addresses (200) are answered within the call itself. A fix
 * with an address ends in 203, one without in 202. Device position, user defaults and the shared
 * manager are process-wide, so the fixture renews them for each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/KXLocationManager.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LocationStandIn.h"
#include "support/TempDir.h"

namespace {

// Keeps the last delivery and counts them all. The state starts at -1, a value no test expects, so
// a block that was never called is noticed.
struct LocationSeen {
    int state = -1;
    std::shared_ptr<KXLocateResultInfo> info;
    int calls = 0;
    // The block points back at this object, which must stay in place for as long as the block may
    // be called.
    KXLocationManager::LocateBlock block() {
        return [this](int s, std::shared_ptr<KXLocateResultInfo> i) {
            state = s;
            info = std::move(i);
            ++calls;
        };
    }
};

// Records the order in which its actions are called, for the target and action way of listening.
class LocationTargetProbe : public fnd::Object {
    FND_CREATE(LocationTargetProbe)
public:
    std::vector<std::string> heard;
    void locating(KXLocationManager&) { heard.push_back("locating"); }
    // Notes the state at the moment of the call, which shows that the manager sets it before
    // telling its targets.
    void located(KXLocationManager& m) { heard.push_back("located " + std::to_string(m.locateState)); }
    void failed(KXLocationManager&) { heard.push_back("failed"); }
};

}  // namespace

class KXLocationManagerTest : public ::testing::Test {
protected:
    // The manager is fetched last, once the folders, the defaults and the device position are
    // fresh.
    void SetUp() override {
        fnd::AppFolders::setRoot(dir_.path());
        fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
        fnd::UserDefaults::resetStandard();
        sdk::DevicePosition::reset();
        KXLocationManager::resetShared();
        manager_ = KXLocationManager::sharedManager();
    }
    void TearDown() override {
        // The fixture's own reference goes first; otherwise it would keep the old manager alive
        // past the reset.
        manager_.reset();
        KXLocationManager::resetShared();
        sdk::DevicePosition::reset();
        fnd::RunLoop::resetMain();
    }
    static bool spin(const std::function<bool()>& done) { return fnd::RunLoop::main().runUntil(done, 60); }
    // Lets posted deliveries run when nothing is expected.
    static void settle() {
        for (int i = 0; i < 5; ++i) fnd::RunLoop::main().runOnce(0);
    }
    testsupport::TempDir dir_;
    std::shared_ptr<KXLocationManager> manager_;
};

TEST_F(KXLocationManagerTest, DeniedGivesStateWithoutLocatingOrStoring) {
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::Denied;
    LocationSeen seen;
    manager_->getCacheAddressInfo(seen.block());
    EXPECT_EQ(seen.state, 101);  // at once
    EXPECT_EQ(seen.info, nullptr);
    EXPECT_FALSE(manager_->locService->isRunning());
    // A refused request leaves no block behind that a later fix could call by surprise.
    EXPECT_FALSE(manager_->locationCallback);
    EXPECT_FALSE(fnd::UserDefaults::standard().has("addrInfo"));

    // The second way to be refused: permission is still open, but location services are switched
    // off as a whole.
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::NotDetermined;
    sdk::DevicePosition::shared().servicesEnabled = false;
    bool traced = false;
    // Turns true only for state 101 without a location, and is checked without running the loop,
    // so the refusal comes during the call.
    manager_->startTrace([&](int s, const std::optional<sdk::UserLocation>& l) { traced = s == 101 && !l; });
    EXPECT_TRUE(traced);
    EXPECT_FALSE(manager_->traceCallback);
}

TEST_F(KXLocationManagerTest, FixThenAddressIsDeliveredStoredAndReadBackAtOnce) {
    LocationSeen seen;
    manager_->getCacheAddressInfo(seen.block());
    // Nothing is stored yet, so the call starts a locate and returns before the fix.
    EXPECT_EQ(manager_->locateState, 1);
    ASSERT_TRUE(spin([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.state, 203);
    ASSERT_TRUE(seen.info);
    EXPECT_EQ(seen.info->city, "深圳");
    EXPECT_EQ(seen.info->address, "广东省深圳市福田区深南大道6008号");
    EXPECT_EQ(seen.info->streetName, "深南大道");
    // Stopped at the first fix; the one-shot block is gone.
    EXPECT_FALSE(manager_->locService->isRunning());
    EXPECT_FALSE(manager_->locationCallback);
    // The device reports GCJ-02 coordinates, while the manager keeps its position in BD-09.
    auto expected = sdk::bd09FromGcj02(sdk::DevicePosition::shenzhen());
    EXPECT_DOUBLE_EQ(manager_->coor.latitude, expected.latitude);

    auto stored = manager_->getCacheAddress();
    ASSERT_TRUE(stored);
    // Compared as dictionaries, so every field that is written out must survive the storing.
    EXPECT_EQ(stored->toDictionary(), seen.info->toDictionary());

    LocationSeen again;
    manager_->getCacheAddressInfo(again.block());
    EXPECT_EQ(again.state, 200);  // before returning, without locating
    EXPECT_EQ(again.info->toDictionary(), seen.info->toDictionary());
    EXPECT_FALSE(manager_->locService->isRunning());

    manager_->clearAddressInfo();
    EXPECT_EQ(manager_->getCacheAddress(), nullptr);
    // A record that no longer reads is no answer: the caller hears of a fresh fix, which replaces it.
    fnd::UserDefaults::standard().setObject("addrInfo", fnd::Value{{"city", "深圳"}});
    // A city alone does not make a record: the other fields are missing, so it reads as no
    // address.
    EXPECT_EQ(manager_->getCacheAddress(), nullptr);
    LocationSeen fresh;
    manager_->getCacheAddressInfo(fresh.block());
    ASSERT_TRUE(spin([&] { return fresh.calls > 0; }));
    EXPECT_EQ(fresh.state, 203);
    ASSERT_TRUE(fresh.info);
    EXPECT_EQ(fresh.info->address, "广东省深圳市福田区深南大道6008号");
    // The fresh address has replaced the broken record, which could not be read a moment ago.
    ASSERT_TRUE(manager_->getCacheAddress());
    EXPECT_EQ(manager_->getCacheAddress()->streetName, "深南大道");
}

TEST_F(KXLocationManagerTest, GeocodedCityNamesAndAPlaceWithoutCity) {
    struct Row {
        sdk::Coordinate where;
        int state;
        // Null means that no address info is expected at all.
        const char* city;
    };
    const Row rows[] = {
        {{22.28189, 114.15817}, 203, "香港"},  // no trailing 市 to remove
        {{39.908657, 116.397627}, 203, "北京"},
        {{15.0, 115.0}, 202, nullptr},  // open sea: the caller still hears of it
    };
    for (const auto& row : rows) {
        sdk::DevicePosition::shared().coordinate = row.where;
        LocationSeen seen;
        // Locates anew in each round, so every row gets the city of its own coordinate.
        manager_->getAddressInfo(seen.block());
        ASSERT_TRUE(spin([&] { return seen.calls > 0; }));
        EXPECT_EQ(seen.state, row.state);
        if (row.city) {
            ASSERT_TRUE(seen.info);
            EXPECT_EQ(seen.info->city, row.city);
        } else {
            EXPECT_EQ(seen.info, nullptr);
        }
        // The geocoder block is used once and dropped, also when no address was found.
        EXPECT_FALSE(manager_->geoSearchCallback);
    }
    // The fix itself still works here and only the address lookup fails, which ends in the same
    // 202 as the open sea.
    sdk::DevicePosition::shared().geocoderReachable = false;
    sdk::DevicePosition::shared().coordinate = sdk::DevicePosition::shenzhen();
    LocationSeen unsent;
    manager_->getAddressInfo(unsent.block());
    ASSERT_TRUE(spin([&] { return unsent.calls > 0; }));
    EXPECT_EQ(unsent.state, 202);
    // Two lookups above found an address, yet no record is left. Storing is seen with
    // getCacheAddressInfo(), not with getAddressInfo(), the one used in this test.
    EXPECT_FALSE(fnd::UserDefaults::standard().has("addrInfo"));
}

TEST_F(KXLocationManagerTest, TraceFollowsMovesAndSurvivesOneShotLocates) {
    // A finished one-shot lookup comes first, to show that nothing left over from it stops the
    // trace started next.
    LocationSeen address;
    manager_->getAddressInfo(address.block());
    ASSERT_TRUE(spin([&] { return address.calls > 0; }));

    // Every delivery adds a state, but only one with a location adds a fix, so a failure lengthens
    // the first list alone.
    std::vector<int> states;
    std::vector<sdk::UserLocation> fixes;
    manager_->startTrace([&](int s, const std::optional<sdk::UserLocation>& l) {
        states.push_back(s);
        if (l) fixes.push_back(*l);
    });
    ASSERT_TRUE(spin([&] { return fixes.size() == 1; }));
    EXPECT_TRUE(manager_->locService->isRunning());  // not stopped by the earlier one-shot block

    sdk::DevicePosition::shared().moveTo({31.230416, 121.473701});
    ASSERT_TRUE(spin([&] { return fixes.size() == 2; }));
    // Traced fixes are handed over in BD-09 as well, so the expected point is converted first.
    EXPECT_EQ(fixes[1].coordinate, sdk::bd09FromGcj02({31.230416, 121.473701}));

    // A fresh address lookup while tracing leaves the trace running.
    LocationSeen during;
    manager_->getAddressInfo(during.block());
    ASSERT_TRUE(spin([&] { return during.calls > 0; }));
    EXPECT_EQ(during.state, 203);
    // The position was moved to Shanghai above, so this answer cannot come from the first lookup.
    EXPECT_EQ(during.info->city, "上海");
    EXPECT_TRUE(manager_->locService->isRunning());

    // A failure ends the trace: the block is dropped, the service stops and the kept position
    // falls back to the zero coordinate.
    sdk::DevicePosition::shared().failNow({"定位失败", 1});
    ASSERT_TRUE(spin([&] { return !states.empty() && states.back() == 100; }));
    EXPECT_FALSE(manager_->traceCallback);
    EXPECT_EQ(manager_->locateState, 100);
    EXPECT_EQ(manager_->coor, sdk::Coordinate{});
    EXPECT_FALSE(manager_->locService->isRunning());

    manager_->startTrace([&](int s, const std::optional<sdk::UserLocation>&) { states.push_back(s); });
    // The last entry is still the 100 from the failure, so this waits for a new delivery and shows
    // that a trace can start again.
    ASSERT_TRUE(spin([&] { return states.back() == 200; }));
    manager_->stopTrace();
    EXPECT_FALSE(manager_->traceCallback);
    EXPECT_FALSE(manager_->locService->isRunning());
}

TEST_F(KXLocationManagerTest, TargetsAreToldOnlyAfterLocateWithAction) {
    auto probe = LocationTargetProbe::create();
    manager_->addTargetActionState(probe, &LocationTargetProbe::locating, 1);
    manager_->addTargetActionState(probe, &LocationTargetProbe::located, 200);
    manager_->addTargetActionState(probe, &LocationTargetProbe::failed, 100);
    manager_->addTargetActionState(probe, &LocationTargetProbe::failed, 201);  // ignored

    LocationSeen seen;
    // An ordinary locate answers its block but tells no target, although three actions are
    // registered by now.
    manager_->locateWithCallback(seen.block());
    ASSERT_TRUE(spin([&] { return seen.calls > 0; }));
    manager_->stopLocate();
    EXPECT_TRUE(probe->heard.empty());
    // This differs from the address lookups, whose block is gone after one answer.
    EXPECT_TRUE(manager_->locationCallback);  // an ordinary locate block stays

    manager_->locateWithAction();
    // State 1 is announced during the call, before the loop has turned; the fix follows through
    // the loop.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"locating"}));
    ASSERT_TRUE(spin([&] { return probe->heard.size() == 2; }));
    EXPECT_EQ(probe->heard[1], "located 200");
    manager_->stopLocate();

    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::Denied;
    manager_->locateWithAction();
    // The refusal sets the state even though no action is registered for it.
    EXPECT_EQ(manager_->locateState, 101);
    EXPECT_EQ(probe->heard.size(), 2u);  // nobody listens for 101

    // A target removed for a state is not told of it, but still of the others.
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::AuthorizedWhenInUse;
    manager_->removeTargetState(probe, 1);
    manager_->locateWithAction();
    // Still two entries right after the call: the removed action for state 1 would have added a
    // third here.
    EXPECT_EQ(probe->heard.size(), 2u);
    ASSERT_TRUE(spin([&] { return probe->heard.size() == 3; }));
    EXPECT_EQ(probe->heard[2], "located 200");
    manager_->stopLocate();

    // A freed target leaves by itself: the others are still told, and the freed one is not kept alive.
    auto other = LocationTargetProbe::create();
    manager_->addTargetActionState(other, &LocationTargetProbe::located, 200);
    // Watches the probe without owning it, so it expires with the reset below unless the manager
    // holds a strong reference.
    std::weak_ptr<LocationTargetProbe> gone = probe;
    probe.reset();
    EXPECT_TRUE(gone.expired());
    manager_->locateWithAction();
    ASSERT_TRUE(spin([&] { return other->heard.size() == 1; }));
    EXPECT_EQ(other->heard[0], "located 200");
    // Gives a repeated delivery the chance to arrive; the count must still be 1 afterwards.
    settle();
    EXPECT_EQ(other->heard.size(), 1u);
    manager_->stopLocate();
}

TEST_F(KXLocationManagerTest, SystemFixOutsidePositionsAndConversion) {
    LocationSeen system;
    manager_->getLocationWithSystem(system.block());
    EXPECT_EQ(manager_->locateState, 1);
    ASSERT_TRUE(spin([&] { return system.calls > 0; }));
    EXPECT_EQ(system.state, 200);
    // The system fix is passed on in the device's own coordinates, without the BD-09 conversion
    // applied to coor.
    EXPECT_DOUBLE_EQ(system.info->lat, sdk::DevicePosition::shenzhen().latitude);
    // The system block is used once, and updating stops with it.
    EXPECT_FALSE(manager_->systemLocateCallback);
    EXPECT_FALSE(manager_->locationManager->isUpdating());

    LocationSeen outside;
    // Sets the block directly, so no locate is running and the position comes from outside alone.
    manager_->locationCallback = outside.block();
    manager_->setLocationLocation(false, {22.5, 114.0});
    // With false the block hears state 100 but still gets the position, unconverted, while coor
    // holds the converted one.
    EXPECT_EQ(outside.state, 100);
    EXPECT_DOUBLE_EQ(outside.info->lat, 22.5);
    EXPECT_EQ(manager_->coor, sdk::bd09FromGcj02({22.5, 114.0}));
    EXPECT_TRUE(manager_->locationCallback);

    // Converts the other way, from BD-09 back to GCJ-02. The tolerance is half a unit of the sixth
    // decimal, the precision of the expected numbers.
    auto gcj = KXLocationManager::getCoorFromMapService({39.915, 116.404});
    EXPECT_NEAR(gcj.latitude, 39.908657, 5e-7);
    EXPECT_NEAR(gcj.longitude, 116.397627, 5e-7);
    // These are the two offsets the conversion takes away first. What remains is the zero point,
    // where the further correction vanishes too, so the result is zero.
    auto origin = KXLocationManager::getCoorFromMapService({0.006, 0.0065});
    EXPECT_DOUBLE_EQ(origin.latitude, 0);
    EXPECT_DOUBLE_EQ(origin.longitude, 0);

    manager_->registerDefaultInfo();
    EXPECT_EQ(fnd::UserDefaults::standard().string("city"), std::optional<std::string>("深圳"));
    // The registered default is a plain city setting, not an address record, so there is still no
    // stored address to read.
    EXPECT_EQ(manager_->getCacheAddress(), nullptr);
}
