/*
 * Drives the hotel map screen through taps and checks what follows: pins, zoom, search requests,
 * alerts and the hand-over to other map apps. A test opens the screen with openMap, whose
 * arguments choose the coordinate system and whether the around buttons appear. An around button
 * first animates and then starts its search, so tests wait with tapAround and then with searched
 * before they read the result pins. The network status, the URL schemes and the action sheets live
 * in shared objects, which is why TearDown puts them back after a test.
 */
#include <algorithm>
#include "HotelTestEnv.h"
#include "kit/KXNavigationController.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"

namespace {

// The sandbox server uses this path as the key both for scripting an answer and for looking up
// what was sent.
constexpr const char* kPlacePath = "/map/v2/place/search";

// Keeps the order of the list, so comparing the result checks the order of the pins as well as
// their names.
std::vector<std::string> titles(const std::vector<std::shared_ptr<ui::PointAnnotation>>& list) {
    std::vector<std::string> out;
    for (const auto& a : list) out.push_back(a->title);
    return out;
}

}  // namespace

class HotelMapScreenTest : public HotelTestEnv {
protected:
    // The forced status, the schemes and the open sheets would outlast the test and change the
    // next one. They are undone before the base class tears down its own environment.
    void TearDown() override {
        net::Reachability::shared().forceStatus(std::nullopt);
        for (const char* s : {"baidumap", "iosamap", "comgooglemaps"}) ui::Application::shared().unregisterScheme(s);
        ui::ActionSheet::removeAll();
        HotelTestEnv::TearDown();
    }

    // A hotel's map pushed over a plain screen, as the hotel detail pushes it.
    std::shared_ptr<KXHotelMapViewController> openMap(int64_t coorType = 1, bool around = true) {
        // The plain screen underneath gives the map something to pop back to.
        show(KXHotelViewBaseController::create());
        auto map = KXHotelMapViewController::create();
        // The place, its title and its coordinate type are set before the push, so the screen has
        // them when it appears.
        map->location = {22.542336, 114.054524};
        map->annotationTitle = "深圳香格里拉酒店华强店";
        // Type 1 is moved once into the map's system, type 2 is taken as it is, and type 0 goes
        // through two moves. The tests below check one of each.
        map->coorType = coorType;
        map->showAroundShops = around;
        nav->pushViewController(map, true);
        // Lets the push end before a test taps or reads the screen.
        driver().wait(0.5);
        return map;
    }
    std::shared_ptr<ui::Button> around(const std::shared_ptr<KXHotelMapViewController>& map, int index) {
        // at() throws on a bad index, for example on a map opened with around false, which has no
        // such buttons.
        return map->aroundButtons.at(static_cast<size_t>(index));
    }
    // Taps an around button and lets its animations end.
    void tapAround(const std::shared_ptr<KXHotelMapViewController>& map, int index) {
        // A failed ASSERT leaves this helper but not the test that called it. The wait after the
        // tap also matters for the search, which does not start before the buttons' animation is
        // over.
        ASSERT_TRUE(driver().tap(*around(map, index)));
        driver().wait(0.3);
    }
    bool searched(const std::shared_ptr<KXHotelMapViewController>& map) {
        // nearbySearch is null once a search has been answered, but also before one has started.
        // Call this after the animation, as tapAround does, or it returns true at once without any
        // result.
        return runUntil([&] { return !map->nearbySearch; });
    }
};

TEST_F(HotelMapScreenTest, ShowsThePlacePinConvertedAndStopsDragBackWhileShown) {
    auto map = openMap();
    EXPECT_TRUE(driver().findByText("查看地图"));
    ASSERT_TRUE(map->placeAnnotation);
    EXPECT_EQ(map->placeAnnotation->title, "深圳香格里拉酒店华强店");
    // The survey coordinate moved into the map's own system.
    EXPECT_NEAR(map->placeAnnotation->coordinate.latitude, 22.5482, 0.0005);
    // The pin lies about 0.0059 degrees north and 0.0065 east of the point passed in. The
    // tolerance is 0.0005, so an unconverted coordinate fails both checks.
    EXPECT_NEAR(map->placeAnnotation->coordinate.longitude, 114.0610, 0.0005);
    EXPECT_EQ(map->mapView->zoomLevel(), 19);
    auto pin = map->mapView->viewForAnnotation(map->placeAnnotation);
    ASSERT_TRUE(pin);
    // The identifier keeps the place's pin apart from the result pins, which use their own, such
    // as "food", and do not drop in.
    EXPECT_EQ(pin->reuseIdentifier(), "hotel");
    EXPECT_TRUE(pin->animatesDrop);
    // The member's point comes from the location trace.
    EXPECT_TRUE(runUntil([&] { return map->mapView->userLocation().has_value(); }));

    // isEnable belongs to the app's own navigation controller, hence the cast. It is false while
    // the map is on top and true again after the pop, so the screen has to restore it when it
    // leaves.
    auto knav = std::dynamic_pointer_cast<KXNavigationController>(nav);
    ASSERT_TRUE(knav);
    EXPECT_FALSE(knav->isEnable);
    nav->popViewController(true);
    driver().wait(0.5);
    EXPECT_TRUE(knav->isEnable);
}

TEST_F(HotelMapScreenTest, AMapOfTheMapsOwnCoordinatesUsesThemAsTheyAre) {
    auto map = openMap(2, false);
    // Compared exactly and not with a tolerance: a conversion of even a tiny amount would fail.
    EXPECT_EQ(map->placeAnnotation->coordinate, (ui::MapCoordinate{22.542336, 114.054524}));
    EXPECT_TRUE(map->aroundButtons.empty());
}

TEST_F(HotelMapScreenTest, ADeviceFixIsMovedThroughTheSurveySystemIntoTheMaps) {
    auto map = openMap(0, false);
    // The two moves end 0.0031 degrees north and 0.0114 east of the input, where type 1 gives
    // 0.0059 and 0.0065. The gaps between the two results are wider than the tolerance of 0.001,
    // so taking the wrong path shows.
    EXPECT_NEAR(map->placeAnnotation->coordinate.latitude, 22.5454, 0.001);
    EXPECT_NEAR(map->placeAnnotation->coordinate.longitude, 114.0659, 0.001);
}

TEST_F(HotelMapScreenTest, AnAroundKindShowsItsPlacesAndASecondTapClearsThem) {
    auto map = openMap();
    ASSERT_EQ(map->aroundButtons.size(), 4u);
    // Tapped directly and not with tapAround, because the state between the tap and the end of the
    // animation is what the next checks look at.
    ASSERT_TRUE(driver().tap(*around(map, 0)));
    // The search waits for the buttons' animations.
    EXPECT_TRUE(map->aroundAnimating());
    EXPECT_FALSE(map->nearbySearch);
    driver().wait(0.3);
    EXPECT_FALSE(map->aroundAnimating());
    ASSERT_TRUE(searched(map));
    // The word searched for is not the button's title: the button reads "餐饮" and asks for "美食".
    EXPECT_EQ(sent(kPlacePath, "query"), "美食");
    EXPECT_EQ(sent(kPlacePath, "radius"), "500");
    EXPECT_EQ(sent(kPlacePath, "page_num"), "0");
    EXPECT_EQ(sent(kPlacePath, "page_size"), "50");
    EXPECT_EQ(titles(map->resultAnnotations),
              (std::vector<std::string>{"粤香茶餐厅", "老北京涮肉馆", "川味小馆", "潮汕牛肉火锅", "港式甜品屋"}));
    auto pin = map->mapView->viewForAnnotation(map->resultAnnotations[0]);
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->reuseIdentifier(), "food");
    EXPECT_FALSE(pin->animatesDrop);
    EXPECT_EQ(pin->calloutLabel->text(), "粤香茶餐厅\n餐饮街14号");
    // A chosen button widens to 62 and shows its title; the second tap below folds it back to 25
    // with an empty title.
    EXPECT_EQ(around(map, 0)->frame().width(), 62);
    EXPECT_EQ(around(map, 0)->currentTitle(), "餐饮");
    EXPECT_EQ(map->mapView->zoomLevel(), 19);
    map->mapView->selectAnnotation(map->resultAnnotations[0]);
    driver().wait(0.5);
    shot("hotel-map.png");

    // Counted before the second tap, so the equal count afterwards proves that clearing the pins
    // sends no request.
    size_t searches = requestCount(kPlacePath);
    tapAround(map, 0);
    EXPECT_TRUE(map->resultAnnotations.empty());
    EXPECT_EQ(map->mapView->annotations().size(), 1u);  // the place alone
    EXPECT_EQ(around(map, 0)->frame().width(), 25);
    EXPECT_EQ(around(map, 0)->currentTitle(), "");
    EXPECT_EQ(requestCount(kPlacePath), searches);
    EXPECT_FALSE(alertShown());
}

TEST_F(HotelMapScreenTest, TheNearbySearchCarriesNothingOfTheMemberOrTheInstallation) {
    // Signing in first gives the request a member id that could slip into it; without one the
    // checks below would prove little.
    signIn("100861");
    auto map = openMap();
    tapAround(map, 2);
    ASSERT_TRUE(searched(map));
    auto rec = server->lastRequest(kPlacePath);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->field("query"), "景点");
    EXPECT_FALSE(map->resultAnnotations.empty());
    // Fields and headers are looked at separately, as either could carry the data.
    for (const char* key : {"token", "userId", "imei", "signature", "timestamp", "version", "clientType"})
        EXPECT_FALSE(rec->hasField(key)) << key;
    for (const char* header : {"token", "userId", "imei", "signature", "timestamp", "app-key", "Aid", "AName", "Sign"})
        EXPECT_FALSE(rec->header(header)) << header;
    EXPECT_EQ(rec->variant, sandbox::HeaderVariant::None);
    // Looks through the whole request target, so the id would be found under any parameter name.
    EXPECT_EQ(rec->target.find("100861"), std::string::npos);
}

TEST_F(HotelMapScreenTest, ASecondKindCancelsTheFirstSearchAndSightsZoomOut) {
    auto map = openMap();
    // The delay of 400 ms is longer than the 0.3 s wait in tapAround, so the first search is still
    // open when the second kind is tapped. The assertion in between makes sure of it.
    server->script(kPlacePath, sandbox::Scripted::delayed(std::chrono::milliseconds(400)), 1);
    tapAround(map, 0);
    ASSERT_TRUE(map->nearbySearch);
    tapAround(map, 2);
    ASSERT_TRUE(searched(map));
    // The sandbox records the delayed first search when it answers, which may be after the second (or
    // never, when it was cancelled before it went out).
    std::vector<std::string> queries;
    for (const auto& r : server->requestsTo(kPlacePath)) queries.push_back(r.field("query"));
    EXPECT_NE(std::find(queries.begin(), queries.end(), "景点"), queries.end());
    EXPECT_EQ(titles(map->resultAnnotations), (std::vector<std::string>{"中心公园", "城市博物馆", "滨海栈道"}));
    // Choosing a second kind folds the first button, so one kind is open at a time.
    EXPECT_EQ(around(map, 0)->frame().width(), 25);
    EXPECT_EQ(map->mapView->zoomLevel(), 17);
    // The cancelled search's late answer changes nothing.
    driver().wait(1);
    // One second is well past the delay of 400 ms. Three pins are still the sights; the food
    // search would have brought five.
    EXPECT_EQ(map->resultAnnotations.size(), 3u);
}

TEST_F(HotelMapScreenTest, EmptyOrFailedSearchesLeaveNoPins) {
    auto map = openMap();
    // A search with results comes first, so that the empty answer has pins to remove.
    tapAround(map, 1);
    ASSERT_TRUE(searched(map));
    ASSERT_FALSE(map->resultAnnotations.empty());

    server->script(kPlacePath, sandbox::Scripted::withJson({{"status", "200"}, {"results", fnd::Value::array()}}), 1);
    tapAround(map, 3);
    ASSERT_TRUE(searched(map));
    EXPECT_TRUE(map->resultAnnotations.empty());
    // The one annotation left is the place itself.
    EXPECT_EQ(map->mapView->annotations().size(), 1u);
    EXPECT_EQ(map->mapView->zoomLevel(), 19);

    server->script(kPlacePath, sandbox::Scripted::http(500), 1);
    tapAround(map, 0);
    // A failed search may leave its object in nearbySearch, so the wait also accepts one that no
    // longer runs.
    EXPECT_TRUE(runUntil([&] { return !map->nearbySearch || !map->nearbySearch->isRunning(); }));
    EXPECT_TRUE(map->resultAnnotations.empty());
    EXPECT_FALSE(alertShown());
}

TEST_F(HotelMapScreenTest, WithoutNetworkTheKindStaysChosenAndNothingIsSearched) {
    auto map = openMap();
    // Forced after the map has opened, so it is the tap that meets the missing network. The forced
    // status holds until TearDown clears it.
    net::Reachability::shared().forceStatus(net::Reachability::Status::NotReachable);
    tapAround(map, 0);
    EXPECT_EQ(alertMessage(), "网络未连接");
    EXPECT_FALSE(map->nearbySearch);
    EXPECT_EQ(requestCount(kPlacePath), 0u);
    // The button stays wide although no request went out: the choice is kept when the search
    // cannot start.
    EXPECT_EQ(around(map, 0)->frame().width(), 62);
    EXPECT_TRUE(map->resultAnnotations.empty());
}

TEST_F(HotelMapScreenTest, ARefusedLocationIsTold) {
    sdk::DevicePosition::shared().servicesEnabled = false;
    // The alert comes without any tap, as the screen asks for the position by itself. The service
    // must therefore be off before the map opens.
    openMap();
    EXPECT_TRUE(runUntil([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "请重启定位服务，来获取您的位置信息");
    EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "定位服务被禁用");
}

TEST_F(HotelMapScreenTest, TheNavigationSheetOffersTheInstalledAppsByCoordinateSystem) {
    struct Row {
        int64_t coorType;
        bool installed;
        std::vector<std::string> offered;
    };
    // An app counts as installed when its URL scheme is registered. With all three registered,
    // type 1 offers every map, but type 2 loses "高德地图" and "Google Maps". With none registered,
    // the built-in map is still offered.
    for (const Row& row :
         {Row{1, true, {"百度地图", "高德地图", "Google Maps", "苹果自带地图", "取消"}},
          Row{2, true, {"百度地图", "苹果自带地图", "取消"}}, Row{1, false, {"苹果自带地图", "取消"}}}) {
        // Set anew for each row, since the registrations of the row before are still in place.
        for (const char* s : {"baidumap", "iosamap", "comgooglemaps"})
            row.installed ? ui::Application::shared().registerScheme(s) : ui::Application::shared().unregisterScheme(s);
        openMap(row.coorType);
        ASSERT_TRUE(driver().tap("导航"));
        driver().wait(0.5);
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_EQ(sheets.size(), 1u);
        std::vector<std::string> offered;
        for (int i = 0; i < sheets[0]->numberOfButtons(); ++i) offered.push_back(sheets[0]->buttonTitleAtIndex(i));
        EXPECT_EQ(offered, row.offered) << row.coorType;
        // Cancel comes last: five titles give index 4.
        EXPECT_EQ(sheets[0]->cancelButtonIndex, static_cast<int>(row.offered.size()) - 1);
        // The next row expects exactly one visible sheet, so this one has to go first.
        ui::ActionSheet::removeAll();
    }
}

TEST_F(HotelMapScreenTest, EachMapsAppGetsThePlaceInItsOwnForm) {
    // Registered before the sheet opens, as its buttons depend on the installed apps.
    for (const char* s : {"baidumap", "iosamap", "comgooglemaps"}) ui::Application::shared().registerScheme(s);
    auto map = openMap();
    // Drops what opening the map may have logged, so the entries read below come from the choices.
    sdk::ServiceLog::clear();
    // Each choice opens the sheet again. The waits let it appear before its button is tapped and
    // close before the next round.
    auto choose = [&](const std::string& name) {
        ASSERT_TRUE(driver().tap("导航"));
        driver().wait(0.5);
        ASSERT_TRUE(driver().tap(name));
        driver().wait(0.5);
    };
    // This app and the next two receive the coordinate as it was passed in, not the converted one
    // of the pin.
    choose("高德地图");
    EXPECT_EQ(ui::Application::shared().openedURLs().back(),
              "iosamap://navi?sourceApplication=Vantoria&backScheme=&lat=22.542336&lon=114.054524&dev=0");
    choose("Google Maps");
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "comgooglemaps://?daddr=22.542336,114.054524");
    // The built-in map is not opened through a URL, so the service log is checked here in place of
    // openedURLs.
    choose("苹果自带地图");
    ASSERT_FALSE(sdk::ServiceLog::entries().empty());
    EXPECT_EQ(sdk::ServiceLog::entries().back(),
              "maps.directions to=22.542336,114.054524 name=深圳香格里拉酒店华强店 mode=driving traffic=1");
    choose("百度地图");
    // This app gets the converted point, the one the pin stands on. rfind from position 0 tests
    // for a prefix, which leaves the remaining decimals open.
    EXPECT_EQ(sdk::ServiceLog::entries().back().rfind("map.navi type=0 end=22.548", 0), 0u)
        << sdk::ServiceLog::entries().back();
    size_t opened = ui::Application::shared().openedURLs().size();
    choose("取消");
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);
}
