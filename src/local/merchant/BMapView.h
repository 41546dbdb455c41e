#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/MapView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// One pin: a merchant by its index in the map tab's list, or the member's own position.
class BasicMapAnnotation : public ui::PointAnnotation {
public:
    static constexpr int32_t kUserTag = 999999999;
    BasicMapAnnotation(double latitude, double longitude, int32_t tag);
    static std::shared_ptr<BasicMapAnnotation> initWithLatitude(double latitude, double longitude, int32_t tag) {
        return std::make_shared<BasicMapAnnotation>(latitude, longitude, tag);
    }
    double latitude = 0;
    double longitude = 0;
    int32_t tag = 0;
    ui::MapCoordinate getCoordinate() const { return {latitude, longitude}; }
    void setCoordinate(const ui::MapCoordinate& c);
};

// Where the one open callout stands: on the pin it belongs to.
class CalloutMapAnnotation : public ui::PointAnnotation {
public:
    CalloutMapAnnotation(double latitude, double longitude, int32_t tag);
    double latitude = 0;
    double longitude = 0;
    int32_t tag = 0;
};

class CallOutAnnotationView;

class CallOutAnnotationViewDelegate {
public:
    virtual ~CallOutAnnotationViewDelegate() = default;
    virtual void didSelectAnnotationView(CallOutAnnotationView&) {}
};

// The white bubble with a pointer under it that holds a merchant card.
class CallOutAnnotationView : public ui::PinAnnotationView {
public:
    CallOutAnnotationView(std::string reuseIdentifier, std::weak_ptr<CallOutAnnotationViewDelegate> delegate);
    static std::shared_ptr<CallOutAnnotationView> initWithAnnotation(
        const std::shared_ptr<ui::PointAnnotation>& annotation, const std::string& reuseIdentifier,
        std::weak_ptr<CallOutAnnotationViewDelegate> delegate);

    std::shared_ptr<ui::View> contentView;
    std::weak_ptr<CallOutAnnotationViewDelegate> delegate;

    void tapAction();
    static void getDrawPath(gfx::Path& path, const gfx::Rect& rect);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};

// The merchant card inside the bubble: name, and the address beside a pin.
class MapItemCell : public ui::View {
    FND_CREATE(MapItemCell)
public:
    explicit MapItemCell(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::ImageView> addressIcon;
    std::shared_ptr<ui::Label> subTitle;
};

// The yellow strip telling how many merchants were found; fades in and out.
class BusinessTipView : public ui::View {
public:
    BusinessTipView(const gfx::Rect& frame, int64_t businessNum);
    static std::shared_ptr<BusinessTipView> initWithFrame(const gfx::Rect& frame, int64_t businessNum);
    bool isHidden = true;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> cancelBtn;
    void show();
    void dismiss();
};

// What the map asks of its owner.
class BMapViewDelegate {
public:
    virtual ~BMapViewDelegate() = default;
    virtual int numbersWithCalloutViewForMapView() = 0;
    virtual ui::MapCoordinate coordinateForMapViewWithIndex(int index) = 0;
    virtual std::shared_ptr<ui::View> mapViewCalloutContentViewWithIndex(int index) = 0;
    virtual gfx::Image baseMKAnnotationViewImageWithIndex(int index) = 0;
    virtual void calloutViewDidSelectedWithIndex(int /*index*/) {}
    virtual void clickMapVieWToLargenView() {}
};

// The merchants' map: pins for the owner's merchants, the member's own pin, and one callout at a
// time over the chosen merchant.
class BMapView : public ui::View, public ui::MapViewDelegate, public CallOutAnnotationViewDelegate {
public:
    BMapView();
    static std::shared_ptr<BMapView> initWithDelegate(std::weak_ptr<BMapViewDelegate> delegate);

    std::shared_ptr<ui::MapView> mapView;
    double span = 17000;
    ui::MapCoordinate coor;
    bool isUser = false;
    bool isOther = false;
    bool isRefresh = false;
    std::weak_ptr<BMapViewDelegate> delegate;
    std::shared_ptr<CalloutMapAnnotation> calloutAnnotation;
    std::vector<std::shared_ptr<BasicMapAnnotation>> annotationArray;

    void setFrame(const gfx::Rect& frame) override;
    void beginLoad();
    void setUserPosition();
    void setMapRegionWithCoordinate(const ui::MapCoordinate& c);
    void removeAnnotationView();
    void largenMap();
    void reduceMap();

    // ui::MapViewDelegate
    std::shared_ptr<ui::PinAnnotationView> viewForAnnotation(ui::MapView&,
                                                             const std::shared_ptr<ui::PointAnnotation>&) override;
    void didSelectAnnotationView(ui::MapView&, ui::PinAnnotationView& view) override;
    void didDeselectAnnotationView(ui::MapView&, ui::PinAnnotationView& view) override;
    void onClickedMapBlank(ui::MapView&) override;
    // CallOutAnnotationViewDelegate
    void didSelectAnnotationView(CallOutAnnotationView& view) override;

private:
    void closeCalloutAt(const ui::PointAnnotation& annotation);
    // Takes the member's pin (member) or the merchants' pins off the map.
    void removePins(bool member);
};
