/*
 * Places pins on a MapView inside a simulated app and checks where they stand, which of them are
 * in the view tree, and how their views are recycled. Tests that read frames or superviews after a
 * change of centre first let the app's clock run for 0.1, so the map can bring its pins up to
 * date. Annotations are the data and pin views are looked up from them through the map, so a test
 * can hold an annotation while its view leaves the map and comes back.
 */
#include <gtest/gtest.h>

#include "platform/testing/App.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"

namespace ui {

namespace {

// A delegate that covers both answers the map must handle. For the title "plain" it returns null,
// which leaves the view to the map. For other titles it asks the map for a recycled "shop" view
// first and creates one if none is waiting, and reused counts the times a recycled one came back.
struct PinMaker : MapViewDelegate {
    std::shared_ptr<PinAnnotationView> viewForAnnotation(MapView& map,
                                                         const std::shared_ptr<PointAnnotation>& a) override {
        if (a->title == "plain") return nullptr;
        auto v = map.dequeueReusableAnnotationView("shop");
        reused += v ? 1 : 0;
        return v ? v : PinAnnotationView::create("shop");
    }
    int reused = 0;
};

std::shared_ptr<PointAnnotation> annotation(double lat, double lon, std::string title, std::string subtitle = "") {
    auto a = PointAnnotation::create();
    a->coordinate = {lat, lon};
    a->title = std::move(title);
    a->subtitle = std::move(subtitle);
    return a;
}

}  // namespace

TEST(MapView, PinsStandWhereTheirCoordinatesFallForTheCentreAndZoom) {
    testing::App app;
    auto map = MapView::create(gfx::Rect{0, 0, 320, 400});
    app.window().addSubview(map);
    map->setCenterCoordinate({22.5, 114.0});
    map->setZoomLevel(19);
    EXPECT_DOUBLE_EQ(map->metresPerPoint(), 2);
    // 0.001 degrees of latitude is 111.32 m: 55.66 points above the middle at two metres a point.
    gfx::Point p = map->pointForCoordinate({22.501, 114.0});
    EXPECT_NEAR(p.x, 160, 1e-9);
    EXPECT_NEAR(p.y, 200 - 55.66, 1e-6);
    // Each zoom level out doubles the metres per point, so two levels from 19 to 17 turn 2 into 2
    // * 2 * 2 = 8.
    map->setZoomLevel(17);
    EXPECT_DOUBLE_EQ(map->metresPerPoint(), 8);

    auto a = annotation(22.501, 114.0, "粤香茶餐厅", "餐饮街14号");
    map->addAnnotation(a);
    app.driver().wait(0.1);
    auto v = map->viewForAnnotation(a);
    ASSERT_TRUE(v);
    gfx::Point tip = map->pointForCoordinate(a->coordinate);
    // A pin is anchored by the middle of its bottom edge, so that point, not the centre of its
    // frame, must match the coordinate.
    EXPECT_NEAR(v->frame().midX(), tip.x, 1e-6);
    EXPECT_NEAR(v->frame().maxY(), tip.y, 1e-6);
    EXPECT_EQ(v->calloutLabel->text(), "粤香茶餐厅\n餐饮街14号");
    // The callout's label already holds its text here, but the driver must not find it until the
    // pin is selected.
    EXPECT_FALSE(app.driver().findByText("粤香茶餐厅\n餐饮街14号"));
    // A tap on the pin shows its callout.
    ASSERT_TRUE(app.driver().tap(*v));
    EXPECT_TRUE(v->selected);
    EXPECT_TRUE(app.driver().findByText("粤香茶餐厅\n餐饮街14号"));
}

// Only the pins near the view are in it; one panned into view stands where its coordinate falls
// and takes taps, and a pin out of the view does not take the blank map's taps.
TEST(MapView, OnlyPinsNearTheViewAreInItAndComeInWhenPannedTo) {
    testing::App app;
    auto map = MapView::create(gfx::Rect{0, 0, 320, 400});
    app.window().addSubview(map);
    map->setCenterCoordinate({22.5, 114.0});
    map->setZoomLevel(19);
    auto here = annotation(22.5, 114.0, "近处");
    auto far = annotation(22.52, 114.0, "远处");  // 2.2 km north: 1,113 points above the middle
    map->addAnnotation(here);
    map->addAnnotation(far);
    app.driver().wait(0.1);
    // A pin out of range still has a view that can be looked up; what shows that it is off the map
    // is its missing superview.
    ASSERT_TRUE(map->viewForAnnotation(far));
    EXPECT_EQ(map->viewForAnnotation(here)->superview(), map);
    EXPECT_FALSE(map->viewForAnnotation(far)->superview());
    EXPECT_EQ(map->annotations().size(), 2u);

    map->setCenterCoordinate({22.52, 114.0});
    app.driver().wait(0.1);
    auto v = map->viewForAnnotation(far);
    ASSERT_EQ(v->superview(), map);
    EXPECT_FALSE(map->viewForAnnotation(here)->superview());
    // The map is now centred on this pin, so its tip falls at the middle of the 320 by 400 view,
    // (160, 200).
    EXPECT_NEAR(v->frame().midX(), 160, 1e-6);
    EXPECT_NEAR(v->frame().maxY(), 200, 1e-6);
    EXPECT_TRUE(app.driver().isVisible(*v));
    ASSERT_TRUE(app.driver().tap(*v));
    EXPECT_TRUE(v->selected);
    // Panned away from both, the blank map where that pin last stood takes a blank tap, which lets
    // the chosen pin go.
    map->setCenterCoordinate({22.5, 114.01});
    app.driver().wait(0.1);
    EXPECT_FALSE(v->superview());
    EXPECT_FALSE(map->viewForAnnotation(here)->superview());
    // The pin's tip was at (160, 200), so this point lies 15 points above it, where the pin's body
    // used to be.
    app.driver().tapAt({160, 185});
    app.driver().wait(0.5);
    EXPECT_FALSE(v->selected);
}

TEST(MapView, RemovedViewsAreReusedAndTheDelegateMayLeaveTheDefault) {
    testing::App app;
    auto map = MapView::create(gfx::Rect{0, 0, 320, 400});
    auto maker = std::make_shared<PinMaker>();
    map->delegate = maker;
    app.window().addSubview(map);
    auto first = annotation(0, 0, "a");
    map->addAnnotation(first);
    auto firstView = map->viewForAnnotation(first);
    // Removal takes the view off the map and makes it available under its identifier. The next
    // "shop" request therefore gets the very same object back, which is what the comparison with
    // firstView proves.
    map->removeAnnotation(first);
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_FALSE(firstView->superview());
    auto second = annotation(0, 0, "b");
    map->addAnnotation(second);
    // The first request found nothing to recycle and the second found firstView, so the count is
    // 1.
    EXPECT_EQ(maker->reused, 1);
    EXPECT_EQ(map->viewForAnnotation(second), firstView);
    auto plain = annotation(0, 0, "plain");
    map->addAnnotation(plain);
    // The delegate gave null for this title, so the map supplied its own view, which does not
    // carry the delegate's "shop" identifier.
    EXPECT_EQ(map->viewForAnnotation(plain)->reuseIdentifier(), "");
    EXPECT_EQ(map->annotations().size(), 2u);
}

TEST(MapView, TheMembersPointShowsOnlyWhenAskedAndKnown) {
    testing::App app;
    auto map = MapView::create(gfx::Rect{0, 0, 320, 400});
    app.window().addSubview(map);
    map->setShowsUserLocation(true);
    // Asking to show the location is not enough; the value stays empty until a position has been
    // reported.
    EXPECT_FALSE(map->userLocation());
    map->updateUserLocation({22.5, 114.0});
    ASSERT_TRUE(map->userLocation());
    EXPECT_EQ(*map->userLocation(), (MapCoordinate{22.5, 114.0}));
}

}  // namespace ui
