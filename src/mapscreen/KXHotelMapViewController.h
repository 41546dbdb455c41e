#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXCustomNavItemViewController.h"
#include "mapscreen/MapNearbySearch.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/MapView.h"

namespace ui {
class Button;
}

// The one map screen: a place's pin, the member's own point, a search for food, fun, sights and
// shopping around the place, and a hand-off to a maps app for driving directions. Hotels show it
// with the around search; partner shops and merchants without.
class KXHotelMapViewController : public KXCustomNavItemViewController,
                                 public ui::MapViewDelegate,
                                 public MapNearbySearchDelegate,
                                 public ui::ActionSheetDelegate {
    FND_CREATE(KXHotelMapViewController)
public:
    KXHotelMapViewController();

    ui::MapCoordinate location;  // the place
    std::string annotationTitle;
    // 0 device GPS, 1 the national survey system, 2 the map's own (used as it is).
    int64_t coorType = 1;
    bool showAroundShops = false;
    bool canNavigate = true;

    std::shared_ptr<ui::MapView> mapView;
    std::shared_ptr<ui::PointAnnotation> placeAnnotation;
    std::vector<std::shared_ptr<ui::PointAnnotation>> resultAnnotations;
    std::shared_ptr<MapNearbySearch> nearbySearch;  // the one in flight
    std::vector<std::shared_ptr<ui::Button>> aroundButtons;
    std::weak_ptr<ui::Button> selectedButton;
    std::vector<std::string> keywords;

    // The maps apps offered, in order: "name", "url" (when it opens one) and "id".
    std::vector<fnd::Value> naviMapInfo() const;
    // The place in the map's coordinates, as its pin and the map service's own app take it.
    ui::MapCoordinate placeInMapCoordinates() const;
    // The centre of the around search: the place taken as in the survey system.
    ui::MapCoordinate searchCenter() const;

    void naviBtnAction();
    void circumBtnAction(const std::shared_ptr<ui::View>& sender);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<ui::PinAnnotationView> viewForAnnotation(ui::MapView& map,
                                                             const std::shared_ptr<ui::PointAnnotation>& a) override;
    void onGetPoiResult(MapNearbySearch& search, const MapNearbyResult& result, int errorCode) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    // Whether a tap's button animations are still running.
    bool aroundAnimating() const { return pendingAnimations_ > 0; }

private:
    void afterAroundAnimations();
    void setButtonOn(ui::Button& button, bool on);
    int pendingAnimations_ = 0;
    std::weak_ptr<ui::Button> nextSelection_;
};
