#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/LocationStandIn.h"
#include "support/TempDir.h"

namespace {

// Records what either service reports, in order of arrival. The services are handed weak pointers,
// so a test must hold the shared pointer for as long as it expects callbacks.
struct StandInListener : sdk::LocationServiceDelegate, sdk::GeoCodeSearchDelegate {
    std::vector<sdk::UserLocation> fixes;
    std::vector<fnd::Error> failures;
    std::optional<sdk::ReverseGeoCodeResult> answer;
    void didUpdateUserLocation(const sdk::UserLocation& l) override { fixes.push_back(l); }
    void didFailToLocateUserWithError(const fnd::Error& e) override { failures.push_back(e); }
    void onGetReverseGeoCodeResult(sdk::GeoCodeSearch&, const sdk::ReverseGeoCodeResult& r, int) override {
        answer = r;
    }
};

}  // namespace

class LocationStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
        sdk::DevicePosition::reset();
    }
    void TearDown() override {
        sdk::DevicePosition::reset();
        fnd::RunLoop::resetMain();
    }
    // Waits up to 60 seconds for done. It suits events that must happen; checks that nothing
    // happens run a few loop turns instead.
    static bool spin(const std::function<bool()>& done) { return fnd::RunLoop::main().runUntil(done, 60); }
};

TEST_F(LocationStandInTest, CoordinateSystemsConvertBothWays) {
    auto gcj = sdk::gcj02FromBd09({39.915, 116.404});
    // The expected values are rounded to six decimals, hence a tolerance of half the last one. The
    // shift is about 0.0063 degrees on both axes: 39.915 becomes 39.908657.
    EXPECT_NEAR(gcj.latitude, 39.908657, 5e-7);
    EXPECT_NEAR(gcj.longitude, 116.397627, 5e-7);
    auto back = sdk::bd09FromGcj02(gcj);
    // The way back gets a wider tolerance, 2e-5 degrees or roughly two metres, so the two
    // conversions need not be exact inverses.
    EXPECT_NEAR(back.latitude, 39.915, 2e-5);
    EXPECT_NEAR(back.longitude, 116.404, 2e-5);
}

TEST_F(LocationStandInTest, ServiceDeliversMovesUntilStoppedAndFailsWhenDenied) {
    auto listener = std::make_shared<StandInListener>();
    auto service = sdk::LocationService::make();
    service->delegate = std::weak_ptr<sdk::LocationServiceDelegate>(listener);
    service->startUserLocationService();
    // The first fix comes from starting alone, before the device has moved.
    ASSERT_TRUE(spin([&] { return listener->fixes.size() == 1; }));
    EXPECT_EQ(listener->fixes[0].coordinate, sdk::bd09FromGcj02(sdk::DevicePosition::shenzhen()));
    sdk::DevicePosition::shared().moveTo({30.274085, 120.155070});
    ASSERT_TRUE(spin([&] { return listener->fixes.size() == 2; }));
    service->stopUserLocationService();
    sdk::DevicePosition::shared().moveTo({31.0, 121.0});
    // A few turns give a stray update the chance to arrive, so the unchanged count below means
    // something.
    for (int i = 0; i < 5; ++i) fnd::RunLoop::main().runOnce(0);
    EXPECT_EQ(listener->fixes.size(), 2u);

    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::Denied;
    EXPECT_EQ(sdk::authorizationStatus(), sdk::AuthorizationStatus::Denied);
    service->startUserLocationService();
    // Denied access does not stop the start call itself; it is reported later, through the failure
    // callback.
    ASSERT_TRUE(spin([&] { return listener->failures.size() == 1; }));
}

TEST_F(LocationStandInTest, GeocoderAnswersFromTheGazetteer) {
    ASSERT_FALSE(sdk::Gazetteer::shared().places().empty());
    auto listener = std::make_shared<StandInListener>();
    auto geocoder = sdk::GeoCodeSearch::make();
    geocoder->delegate = std::weak_ptr<sdk::GeoCodeSearchDelegate>(listener);
    ASSERT_TRUE(geocoder->reverseGeoCode(sdk::bd09FromGcj02({30.58, 104.07})));
    ASSERT_TRUE(spin([&] { return listener->answer.has_value(); }));
    EXPECT_EQ(listener->answer->addressDetail.city, "成都市");
    EXPECT_EQ(listener->answer->addressDetail.streetName, "春熙路");
    // Cleared so that the next wait cannot be satisfied by the earlier answer.
    listener->answer.reset();
    ASSERT_TRUE(geocoder->reverseGeoCode({0, 0}));
    ASSERT_TRUE(spin([&] { return listener->answer.has_value(); }));
    // A place the gazetteer does not cover still gets an answer, with an empty city.
    EXPECT_EQ(listener->answer->addressDetail.city, "");
    sdk::DevicePosition::shared().geocoderReachable = false;
    // An unreachable geocoder refuses through the return value, so there is no callback to wait
    // for.
    EXPECT_FALSE(geocoder->reverseGeoCode({0, 0}));
}

TEST_F(LocationStandInTest, ASilentDeviceNeitherFindsNorFails) {
    auto listener = std::make_shared<StandInListener>();
    auto service = sdk::LocationService::make();
    service->delegate = std::weak_ptr<sdk::LocationServiceDelegate>(listener);
    sdk::DevicePosition::shared().silent = true;
    service->startUserLocationService();
    for (int i = 0; i < 5; ++i) fnd::RunLoop::main().runOnce(0);
    EXPECT_TRUE(listener->fixes.empty());
    EXPECT_TRUE(listener->failures.empty());
    // Heard again, it answers the next move.
    sdk::DevicePosition::shared().silent = false;
    // The service was not restarted, so this move reaches it through the start made while the
    // device was silent.
    sdk::DevicePosition::shared().moveTo({30.274085, 120.155070});
    ASSERT_TRUE(spin([&] { return listener->fixes.size() == 1; }));
}
