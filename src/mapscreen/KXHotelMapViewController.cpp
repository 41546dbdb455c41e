/*
 * Shows one place on a map and, when showAroundShops is set, searches its surroundings by
 * category. viewDidLoad builds the map and buttons, while viewWillAppear attaches the delegate,
 * starts tracing the user's position and drops the place's pin; viewWillDisappear undoes the
 * attachments. A category tap goes through circumBtnAction, whose button animations must all end
 * before afterAroundAnimations starts a MapNearbySearch. The reply returns through onGetPoiResult,
 * which adds the result pins that viewForAnnotation then dresses according to selectedButton.
 * Navigation takes its own path, from naviBtnAction to an action sheet and on to
 * actionSheetClickedButtonAtIndex, with naviMapInfo supplying the entries at both ends.
 */
#include "mapscreen/KXHotelMapViewController.h"

#include <cstdio>

#include "core/KXLocationManager.h"
#include "kit/KXNavigationController.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/net/Reachability.h"
#include "platform/services/Location.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {

// One category of the around search. The stem names the button's test id and its on and off
// images, and the title is what the button shows while it is on.
struct AroundKind {
    const char* stem;
    const char* title;
    const char* keyword;
    // Each category has its own reuse id, so a pin view is only reused for results of the same
    // category. It need not equal the stem: shopping uses "shop".
    const char* reuseId;
    const char* pinImage;
};

// A row's position is its button's tag minus kFirstTag, so tag 1003 means the shopping row. The
// order has to agree with the keywords list filled in viewDidLoad and with kSightsTag; the button
// loop there also expects four rows.
constexpr AroundKind kAround[] = {
    {"food", "餐饮", "美食", "food", "icon_paopao_food"},
    {"happy", "娱乐", "娱乐", "happy", "icon_paopao_happy"},
    {"view", "景点", "景点", "view", "icon_paopao_view"},
    {"shopping", "购物", "购物", "shop", "icon_paopao_shopping"},
};
constexpr int kFirstTag = 1000;
// kFirstTag plus 2, the position of the "view" row in kAround; it has to move along if the rows
// are reordered.
constexpr int kSightsTag = 1002;

// toMap and toSdk only change the struct type and leave the numbers alone. A change of coordinate
// system has to go through the sdk conversion functions.
ui::MapCoordinate toMap(const sdk::Coordinate& c) { return {c.latitude, c.longitude}; }
sdk::Coordinate toSdk(const ui::MapCoordinate& c) { return {c.latitude, c.longitude}; }

// "%f" writes six decimals, so 31.2304 becomes "31.230400". The result goes straight into the map
// URLs and the service records.
std::string coordinateText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

}  // namespace

KXHotelMapViewController::KXHotelMapViewController() {
    navbarTheme = 2;
    pageName = "PageKXHotelMapViewController";
}

// Brings the place to BD-09 by as many steps as its system needs: type 0 goes from WGS-84 through
// GCJ-02, type 1 starts at GCJ-02, and any other value passes through unchanged. Skipping a step
// would put the pin visibly off the place.
ui::MapCoordinate KXHotelMapViewController::placeInMapCoordinates() const {
    if (coorType == 0) return toMap(sdk::bd09FromGcj02(sdk::gcj02FromWgs84(toSdk(location))));
    if (coorType == 1) return toMap(sdk::bd09FromGcj02(toSdk(location)));
    return location;
}

ui::MapCoordinate KXHotelMapViewController::searchCenter() const { return toMap(sdk::bd09FromGcj02(toSdk(location))); }

void KXHotelMapViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 48});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXHotelMapViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle(localizedString("check_map"));
    mapView = ui::MapView::create(view()->bounds());
    mapView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    view()->addSubview(mapView);
    resultAnnotations.clear();
    // The button actions hold the screen weakly. The screen owns its buttons through its views, so
    // a strong capture would keep both alive in a cycle.
    std::weak_ptr<KXHotelMapViewController> weak = self<KXHotelMapViewController>();

    if (canNavigate) {
        auto navi = ui::Button::createWithType(ui::ButtonType::Custom);
        navi->setFrame({0, 0, 48, 30});
        navi->setTitleForState("导航", ui::ControlStateBit::Normal);
        navi->titleLabel()->setFont(gfx::Font::system(16));
        navi->titleEdgeInsets = {0, 12, 0, 0};
        if (auto color = navBarTitleColor()) navi->setTitleColorForState(*color, ui::ControlStateBit::Normal);
        navi->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->naviBtnAction();
        });
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(navi));
    }
    if (showAroundShops) {
        const gfx::Rect b = view()->bounds();
        for (int i = 0; i < 4; ++i) {
            auto button = ui::Button::createWithType(ui::ButtonType::Custom);
            // The four icons stack 45 points apart, with tops at 180, 135, 90 and 45 above the
            // bottom edge. Each is 25 wide and ends 10 points short of the right edge.
            button->setFrame({b.width() - 35, b.height() - 180 + 45.0 * i, 25, 25});
            // The tag is the link back to kAround and keywords; setButtonOn, the search and the
            // pin views all work out their index from it.
            button->tag = kFirstTag + i;
            button->testId = std::string("map.around.") + kAround[i].stem;
            button->setBackgroundImageForState(kitImage(std::string("btn_") + kAround[i].stem + "_off"),
                                               ui::ControlStateBit::Normal);
            // The title sits centred in the pill left of the icon: 20 pt taken off the right, which
            // moves a centred title by half of it.
            button->titleEdgeInsets = {0, 0, 0, 10};
            button->titleLabel()->setFont(gfx::Font::system(13));
            button->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
            button->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin;
            // The action is stored in the button itself, so a strong capture here would make the
            // button own itself.
            std::weak_ptr<ui::Button> weakButton = button;
            button->addAction(ui::ControlEvent::TouchUpInside, [weak, weakButton](ui::Control&) {
                if (auto s = weak.lock()) s->circumBtnAction(weakButton.lock());
            });
            view()->addSubview(button);
            aroundButtons.push_back(button);
        }
    }
    // Indexed by tag minus kFirstTag when a search starts, so these words keep the order of the
    // kAround rows.
    keywords = {"美食", "娱乐", "景点", "购物"};
}

void KXHotelMapViewController::viewWillAppear(bool animated) {
    KXCustomNavItemViewController::viewWillAppear(animated);
    mapView->viewWillAppear();
    // The delegate is set before the pin is added below, so that viewForAnnotation can be asked
    // for the pin's view. It is set on each appearance because viewWillDisappear clears it.
    mapView->delegate = std::weak_ptr<ui::MapViewDelegate>(self<KXHotelMapViewController>());

    mapView->setShowsUserLocation(true);
    std::weak_ptr<KXHotelMapViewController> weak = self<KXHotelMapViewController>();
    // The callback may arrive after the screen has gone, hence the weak pointer. States other than
    // located, failed and denied are passed over, as is a located state that carries no position.
    KXLocationManager::sharedManager()->startTrace([weak](int state, const std::optional<sdk::UserLocation>& location) {
        auto s = weak.lock();
        if (!s) return;
        if (state == KXLocationManager::kLocated && location) {
            s->mapView->updateUserLocation(toMap(location->coordinate));
        } else if (state == KXLocationManager::kLocateFailed || state == KXLocationManager::kLocateDenied) {
            ui::AlertView::createWith("定位服务被禁用", "请重启定位服务，来获取您的位置信息", {}, "知道了")->show();
        }
    });

    const ui::MapCoordinate place = placeInMapCoordinates();
    mapView->setCenterCoordinate(place);
    // The screen can appear more than once, for instance after a page above it is popped. The
    // earlier pin is taken off first, or a second one would be stacked on the same spot.
    if (placeAnnotation) mapView->removeAnnotation(placeAnnotation);
    placeAnnotation = ui::PointAnnotation::create();
    placeAnnotation->coordinate = place;
    placeAnnotation->title = annotationTitle;
    mapView->addAnnotation(placeAnnotation);
    mapView->setZoomLevel(19);

    // Switched back on in viewWillDisappear; the two calls belong together, since the navigation
    // controller is shared with other screens.
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->setEnableSwip(false);
}

void KXHotelMapViewController::viewWillDisappear(bool animated) {
    KXCustomNavItemViewController::viewWillDisappear(animated);
    mapView->viewWillDisappear();
    mapView->delegate.reset();
    // Clearing the delegate first means a late reply reaches nobody. Dropping the last reference
    // then cancels the request through the destructor of MapNearbySearch.
    if (nearbySearch) nearbySearch->delegate.reset();
    nearbySearch.reset();
    KXLocationManager::sharedManager()->stopTrace();
    if (auto nav = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) nav->setEnableSwip(true);
}

// Indexes kAround without a check, so the button's tag must lie between 1000 and 1003. Tag 1001
// switched on gives the image "btn_happy_on" with its title; switched off it gives "btn_happy_off"
// and no title.
void KXHotelMapViewController::setButtonOn(ui::Button& button, bool on) {
    const AroundKind& kind = kAround[button.tag - kFirstTag];
    button.setBackgroundImageForState(kitImage(std::string("btn_") + kind.stem + (on ? "_on" : "_off")),
                                      ui::ControlStateBit::Normal);
    button.setTitleForState(on ? std::optional<std::string>(kind.title) : std::nullopt, ui::ControlStateBit::Normal);
}

void KXHotelMapViewController::circumBtnAction(const std::shared_ptr<ui::View>& sender) {
    auto tapped = std::dynamic_pointer_cast<ui::Button>(sender);
    // Ignores anything that is not one of the four buttons, and any tap while animations are
    // running. The tag check is what allows the unchecked indexing in the later steps.
    if (!tapped || tapped->tag < kFirstTag || tapped->tag > kFirstTag + 3 || pendingAnimations_ > 0) return;
    for (auto& b : aroundButtons) b->userInteractionEnabled = false;
    std::weak_ptr<KXHotelMapViewController> weak = self<KXHotelMapViewController>();
    const double W = view()->bounds().width();

    auto previous = selectedButton.lock();
    // A category was on: its pins and its running search go at once, before the button shrinks, so
    // that no reply for the old category can arrive during the animation.
    if (previous) {
        mapView->removeAnnotations(resultAnnotations);
        resultAnnotations.clear();
        if (nearbySearch) nearbySearch->delegate.reset();
        nearbySearch.reset();
        // Counted before the animation starts, because its completion counts down again. Switching
        // from one category to another makes two, opening the first or closing the current one
        // makes one.
        ++pendingAnimations_;
        std::weak_ptr<ui::Button> weakPrev = previous;
        ui::View::animate(
            0.2,
            [weakPrev, W] {
                // Back to 25 points wide. The right edge stays at W - 10 in both sizes, as W - 35
                // + 25 and W - 72 + 62 are equal.
                if (auto b = weakPrev.lock()) b->setFrame({W - 35, b->frame().y(), 25, 25});
            },
            [weak, weakPrev](bool) {
                auto s = weak.lock();
                if (!s) return;
                // The title and the "on" image stay until the button has shrunk; only then does it
                // change back to the bare icon.
                if (auto b = weakPrev.lock()) s->setButtonOn(*b, false);
                s->afterAroundAnimations();
            });
    }
    // A tap on the category that is already on just closes it. With selectedButton empty,
    // afterAroundAnimations re-enables the buttons and stops there without searching.
    if (previous == tapped) {
        selectedButton.reset();
        nextSelection_.reset();
    } else {
        // The title and "on" image are set before the growth starts, so they are visible while the
        // button widens.
        setButtonOn(*tapped, true);
        selectedButton.reset();
        nextSelection_ = tapped;
        ++pendingAnimations_;
        std::weak_ptr<ui::Button> weakTapped = tapped;
        ui::View::animate(
            0.2,
            [weakTapped, W] {
                if (auto b = weakTapped.lock()) b->setFrame({W - 72, b->frame().y(), 62, 25});
            },
            [weak, weakTapped](bool) {
                auto s = weak.lock();
                if (!s) return;
                // The title lays out in the grown button.
                if (auto b = weakTapped.lock()) b->setNeedsLayout();
                // The selection is recorded only when the growth ends, and before the count goes
                // down. Whichever of the two animations finishes last, afterAroundAnimations then
                // finds the new button.
                s->selectedButton = weakTapped;
                s->afterAroundAnimations();
            });
    }
}

// The rest of a tap runs once both button animations have ended, from their completion.
void KXHotelMapViewController::afterAroundAnimations() {
    // With two animations the first completion takes the count from 2 to 1 and returns here; the
    // second brings it to 0 and carries on.
    if (--pendingAnimations_ > 0) return;
    pendingAnimations_ = 0;
    for (auto& b : aroundButtons) b->userInteractionEnabled = true;
    auto selected = selectedButton.lock();
    if (!selected) return;
    // Without a network the button stays selected and no search is started. The next tap on it
    // closes the category, so another try takes two taps.
    if (net::Reachability::shared().status() == net::Reachability::Status::NotReachable) {
        ui::AlertView::createWith("提示", "网络未连接", {}, "确定")->show();
        return;
    }
    // A new search object for each request; onGetPoiResult compares its address to tell the
    // current search from an earlier one.
    nearbySearch = MapNearbySearch::create();
    nearbySearch->delegate = std::weak_ptr<MapNearbySearchDelegate>(self<KXHotelMapViewController>());
    // Asks for the first page of up to 50 places within 500 metres. Tag 1002, for example, picks
    // keywords[2].
    nearbySearch->poiSearchNearBy(keywords[static_cast<size_t>(selected->tag - kFirstTag)], searchCenter(), 500, 0, 50);
}

void KXHotelMapViewController::onGetPoiResult(MapNearbySearch& search, const MapNearbyResult& result, int errorCode) {
    // A failed search leaves the map as it is, with no message. A reply from a search that is no
    // longer the current one is dropped.
    if (errorCode != MapNearbySearch::kFound || nearbySearch.get() != &search) return;
    if (placeAnnotation) mapView->setCenterCoordinate(placeAnnotation->coordinate, true);
    // The search is finished and can be let go even though it is the caller: its completion holds
    // a shared pointer to it until this method returns.
    nearbySearch->delegate.reset();
    nearbySearch.reset();
    mapView->removeAnnotations(resultAnnotations);
    resultAnnotations.clear();
    for (const MapPlaceInfo& place : result.poiInfoList) {
        auto a = ui::PointAnnotation::create();
        a->coordinate = place.pt;
        a->title = place.name;
        a->subtitle = place.address;
        // The category must still be selected at this point, because viewForAnnotation takes the
        // pin's image from selectedButton.
        mapView->addAnnotation(a);
        resultAnnotations.push_back(a);
    }
    auto selected = selectedButton.lock();
    // Sights are shown at level 17, a wider area than the 19 used for the other categories.
    mapView->setZoomLevel(selected && selected->tag == kSightsTag ? 17 : 19);
}

std::shared_ptr<ui::PinAnnotationView> KXHotelMapViewController::viewForAnnotation(
    ui::MapView& map, const std::shared_ptr<ui::PointAnnotation>& a) {
    // The place's pin is recognised by identity, not by coordinate or title, so a result at the
    // same spot is still treated as a result.
    if (a == placeAnnotation) {
        auto v = map.dequeueReusableAnnotationView("hotel");
        if (!v) v = ui::PinAnnotationView::create("hotel");
        v->animatesDrop = true;
        v->setImage(std::nullopt);
        return v;
    }
    auto selected = selectedButton.lock();
    // A result pin has no image of its own without a selected category, so no custom view is
    // given.
    if (!selected) return nullptr;
    const AroundKind& kind = kAround[selected->tag - kFirstTag];
    auto v = map.dequeueReusableAnnotationView(kind.reuseId);
    if (!v) v = ui::PinAnnotationView::create(kind.reuseId);
    v->animatesDrop = false;
    // A dequeued view may have served another place, so its annotation and image are set anew each
    // time.
    v->annotation = a;
    v->canShowCallout = true;
    v->setImage(std::nullopt);
    v->setImage(kitImage(kind.pinImage));
    return v;
}

std::vector<fnd::Value> KXHotelMapViewController::naviMapInfo() const {
    auto& app = ui::Application::shared();
    std::vector<fnd::Value> list;
    // This entry has no url; the click handler knows it by its id and passes on converted
    // coordinates.
    if (app.canOpenURL("baidumap://map")) list.push_back({{"name", "百度地图"}, {"id", "baidu"}});
    // These URLs carry the location unconverted, so this entry and the Google one are offered only
    // when it is already in the survey system (coorType 1).
    if (app.canOpenURL("iosamap://map") && coorType == 1)
        list.push_back(
            {{"name", "高德地图"},
             {"url", "iosamap://navi?sourceApplication=Vantoria&backScheme=&lat=" + coordinateText(location.latitude) +
                         "&lon=" + coordinateText(location.longitude) + "&dev=0"},
             {"id", "gaode"}});
    if (app.canOpenURL("comgooglemaps://map") && coorType == 1)
        list.push_back({{"name", "Google Maps"},
                        {"url", "comgooglemaps://?daddr=" + coordinateText(location.latitude) + "," +
                                    coordinateText(location.longitude)},
                        {"id", "google"}});
    // Present on every device and kept last: the click handler recognises it by its position at
    // the end of the list. A new entry belongs above this line.
    list.push_back({{"name", "苹果自带地图"}, {"id", "apple"}});
    return list;
}

void KXHotelMapViewController::naviBtnAction() {
    std::vector<std::string> names;
    for (const auto& entry : naviMapInfo()) names.push_back(entry.value("name", std::string()));
    auto sheet =
        ui::ActionSheet::createWith("", std::weak_ptr<ui::ActionSheetDelegate>(self<KXHotelMapViewController>()),
                                    std::nullopt, std::nullopt, names);
    // Added after the map names, so the cancel index equals their count: with four maps the
    // entries are 0 to 3 and cancel is 4.
    sheet->cancelButtonIndex = sheet->addButtonWithTitle(localizedString("cancel"));
    sheet->showInView(view());
}

void KXHotelMapViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (index == sheet.cancelButtonIndex || index < 0) return;
    // The list is built again rather than kept from when the sheet opened. The index fits because
    // both come from naviMapInfo in the same order, and the size check below covers a list that
    // has become shorter.
    const auto list = naviMapInfo();
    if (static_cast<size_t>(index) >= list.size()) return;
    const fnd::Value& entry = list[static_cast<size_t>(index)];
    const std::string id = entry.value("id", std::string());
    if (static_cast<size_t>(index) + 1 == list.size()) {
        // The system maps: driving directions from here to the place, traffic shown.
        sdk::ServiceLog::record("maps.directions to=" + coordinateText(location.latitude) + "," +
                                coordinateText(location.longitude) + " name=" + annotationTitle +
                                " mode=driving traffic=1");
    } else if (id == "baidu") {
        // The end point goes out in the same coordinates as the pin, not as the raw location that
        // the other entries use.
        const ui::MapCoordinate end = placeInMapCoordinates();
        sdk::ServiceLog::record("map.navi type=0 end=" + coordinateText(end.latitude) + "," +
                                coordinateText(end.longitude) + " appScheme=baidumapsdk://mapsdk.baidu.com");
    } else {
        ui::Application::shared().openURL(entry.value("url", std::string()));
    }
}
