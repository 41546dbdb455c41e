/*
 * Shows merchants and the member's position as map pins and opens a callout bubble over a chosen
 * merchant. A weakly held owner supplies the count, coordinates, pictures and cards by index, and
 * that index travels as the tag of pin and callout. Selecting a pin adds a second annotation at
 * the same coordinate, for which viewForAnnotation wraps the owner's card in a bubble. The field
 * coor must be filled before setUserPosition, while beginLoad replaces the merchants' pins and
 * leaves the member's pin in place.
 */
#include "local/merchant/BMapView.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kCalloutReuseId = "CalloutView";

// The bubble's constructor and its draw both take their size from these two functions, so the
// outline fits the frame. With a 320-point screen and a margin of 80 the bubble is 240 wide.
double calloutWidth() { return MainScreen::bounds().width() - adaptiveFontSize({80, 80, 100}); }
double calloutHeight() { return adaptiveFontSize({95, 75, 75}); }
}  // namespace

BasicMapAnnotation::BasicMapAnnotation(double lat, double lon, int32_t t) : latitude(lat), longitude(lon), tag(t) {
    coordinate = {lat, lon};
}

// Keeps the three copies of the position equal. Opening a callout compares latitude and longitude,
// while closing one compares with coordinate, so a pin moved in only one of them would no longer
// match its callout.
void BasicMapAnnotation::setCoordinate(const ui::MapCoordinate& c) {
    latitude = c.latitude;
    longitude = c.longitude;
    coordinate = c;
}

CalloutMapAnnotation::CalloutMapAnnotation(double lat, double lon, int32_t t) : latitude(lat), longitude(lon), tag(t) {
    coordinate = {lat, lon};
}

// ---- the bubble ----

CallOutAnnotationView::CallOutAnnotationView(std::string reuseIdentifier,
                                             std::weak_ptr<CallOutAnnotationViewDelegate> d)
    : ui::PinAnnotationView(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    canShowCallout = false;
    selectsOnTap = false;
    for (auto& v : subviews()) v->setHidden(true);  // no pin of its own
    const double w = calloutWidth(), h = calloutHeight();
    setFrame({0, 0, w, h});
    // Its middle stands 55 points above the point, as the map service places a centre offset.
    centerOffset = {0, -55 + h / 2};
    // The recognizer is added only if the delegate is alive at this moment; assigning the public
    // delegate field later brings no tap handling with it. The lambda captures this because a
    // shared pointer would let the view keep itself alive through its own recognizer.
    if (!d.expired()) {
        delegate = std::move(d);
        auto tap = ui::TapGestureRecognizer::create();
        tap->addAction([this](ui::GestureRecognizer& g) {
            if (g.state() == ui::GestureState::Ended) tapAction();
        });
        addGestureRecognizer(tap);
    }
    // The bottom 15 points belong to the pointer drawn by getDrawPath, so the content stops above
    // them: a bubble 75 high leaves 60 for the card.
    contentView = ui::View::create(gfx::Rect{0, 0, w, h - 15});
    contentView->setBackgroundColor(gfx::Color::clear());
    addSubview(contentView);
}

std::shared_ptr<CallOutAnnotationView> CallOutAnnotationView::initWithAnnotation(
    const std::shared_ptr<ui::PointAnnotation>& annotation, const std::string& reuseIdentifier,
    std::weak_ptr<CallOutAnnotationViewDelegate> delegate) {
    auto v = std::make_shared<CallOutAnnotationView>(reuseIdentifier, std::move(delegate));
    v->annotation = annotation;
    return v;
}

void CallOutAnnotationView::tapAction() {
    if (auto d = delegate.lock()) d->didSelectAnnotationView(*this);
}

// Starts at the pointer's right shoulder, goes down to the tip, up to the left shoulder and then
// clockwise round the body. For a 240 by 75 rect at the origin, b is 60 and m is 120: the
// shoulders are (135, 60) and (105, 60), the tip (120, 75). The width must be at least 42, twice
// 15 plus 6, or the shoulders run into the rounded corners.
void CallOutAnnotationView::getDrawPath(gfx::Path& path, const gfx::Rect& rect) {
    const double radius = 6, b = rect.maxY() - 15, m = rect.midX();
    const double minx = rect.minX(), maxx = rect.maxX(), miny = rect.minY();
    path.moveTo({m + 15, b}).lineTo({m, b + 15}).lineTo({m - 15, b});
    path.lineTo({minx + radius, b}).quadTo({minx, b}, {minx, b - radius});
    path.lineTo({minx, miny + radius}).quadTo({minx, miny}, {minx + radius, miny});
    path.lineTo({maxx - radius, miny}).quadTo({maxx, miny}, {maxx, miny + radius});
    path.lineTo({maxx, b - radius}).quadTo({maxx, b}, {maxx - radius, b});
    path.close();
}

// Draws the whole bubble whatever rect is passed in. The shadow goes down first and is cleared
// before the white fill, so the fill covers its inner part and casts none itself.
void CallOutAnnotationView::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Path outline;
    getDrawPath(outline, {0, 0, calloutWidth(), calloutHeight()});
    ctx.setShadow({0, 0}, 3, gfx::Color::black());
    ctx.drawShadowOfPath(outline);
    ctx.clearShadow();
    ctx.fillPath(outline, gfx::Color::white());
}

// ---- the merchant card ----

MapItemCell::MapItemCell(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    setCornerRadius(5);
    setClipsToBounds(true);
    const double w = frame.width(), y = frame.y();
    title = ui::Label::create(gfx::Rect{10, y + 8, w - 85, 20});
    title->setFont(gfx::Font::system(13));
    title->setTextColor(colorFromHexText("434343"));
    title->setText("商家名称");
    addSubview(title);
    addressIcon = ui::ImageView::create(
        gfx::Rect{title->frame().x(), title->frame().maxY() + adaptiveFontSize({12, 5, 5}), 13, 20});
    addressIcon->setImage(gfx::imageNamed("address"));
    addSubview(addressIcon);
    subTitle = ui::Label::create(
        gfx::Rect{addressIcon->frame().maxX() + 3, addressIcon->frame().y(), w - 30, adaptiveFontSize({75, 40, 40})});
    subTitle->setFont(gfx::Font::system(13));
    subTitle->setTextColor(colorFromHexText("272727"));
    subTitle->setNumberOfLines(3);
    subTitle->setText("商家地址");
    // The label is taller than the 20-point icon, so it is moved until their middles agree. With
    // an icon from y 33 to 53 and a label 40 high, the label shifts from 33 up to 23, and a single
    // line of address sits level with the icon.
    subTitle->setCenter({subTitle->center().x, addressIcon->center().y});
    addSubview(subTitle);
}

// ---- the tip strip ----

BusinessTipView::BusinessTipView(const gfx::Rect& frame, int64_t businessNum) : ui::View(frame) {
    setBackgroundColor(colorFromHexText("fdfcb7"));
    // Starts fully transparent, in step with isHidden being true, so nothing is seen until show is
    // called.
    setAlpha(0);
    const double w = frame.width(), h = frame.height();
    cancelBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    cancelBtn->setBackgroundImageForState(gfx::imageNamed("closered"), ui::ControlStateBit::Normal);
    cancelBtn->setFrame({w - 20 - 16, (h - 16) / 2, 16, 16});
    cancelBtn->testId = "maptip.close";
    cancelBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { dismiss(); });
    // The label ends 6 points before the close button: for a strip 320 wide it runs from 20 to 278
    // and the button from 284 to 300. Changing the button's size or margin means changing this
    // width too.
    titleLabel = ui::Label::create(gfx::Rect{20, (h - 20) / 2, w - 40 - 16 - 6, 20});
    titleLabel->setText("已为您发现" + std::to_string(businessNum) + "家省钱的消费场所");
    titleLabel->setFont(gfx::Font::system(13));
    titleLabel->adjustsFontSizeToFitWidth = true;
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel->setTextColor(colorFromHexText("b80000"));
    addSubview(titleLabel);
    addSubview(cancelBtn);
}

std::shared_ptr<BusinessTipView> BusinessTipView::initWithFrame(const gfx::Rect& frame, int64_t businessNum) {
    return std::make_shared<BusinessTipView>(frame, businessNum);
}

void BusinessTipView::show() {
    // This flag flips at once while the alpha takes 0.3 seconds to follow, so it tells the
    // intended state, not the visible one.
    isHidden = false;
    ui::View::animate(0.3, [this] { setAlpha(0.85); });
}

// Only fades the strip out; it stays in its superview and can be shown again.
void BusinessTipView::dismiss() {
    isHidden = true;
    ui::View::animate(0.3, [this] { setAlpha(0); });
}

// ---- the map ----

BMapView::BMapView() : ui::View(gfx::Rect{}) {
    setBackgroundColor(gfx::Color::clear());
    const auto screen = MainScreen::bounds();
    // A provisional size, the upper half of the screen, that holds until setFrame makes the map
    // fill this view.
    mapView = ui::MapView::create(gfx::Rect{0, 0, screen.width(), screen.height() * 0.5});
    mapView->setShowsUserLocation(true);
    mapView->testId = "localmap.map";
    addSubview(mapView);
}

std::shared_ptr<BMapView> BMapView::initWithDelegate(std::weak_ptr<BMapViewDelegate> delegate) {
    auto v = std::make_shared<BMapView>();
    // The map's delegate is a shared pointer to this view, which does not exist yet inside the
    // constructor. A view made by the constructor alone therefore has neither map callbacks nor an
    // owner.
    v->mapView->delegate = std::static_pointer_cast<ui::MapViewDelegate>(v);
    v->delegate = std::move(delegate);
    return v;
}

void BMapView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    if (mapView) mapView->setFrame({0, 0, frame.width(), frame.height()});
}

void BMapView::beginLoad() {
    auto d = delegate.lock();
    // With no owner or a count of zero this returns before any removal, so the pins already shown
    // stay.
    if (!d || d->numbersWithCalloutViewForMapView() < 1) return;
    // Each search or page hands over every merchant found so far: their pins replace the last ones.
    removePins(false);
    for (int i = 0; i < d->numbersWithCalloutViewForMapView(); ++i) {
        // Must be set before addAnnotation, since viewForAnnotation reads it to choose the
        // picture.
        isOther = true;
        const ui::MapCoordinate c = d->coordinateForMapViewWithIndex(i);
        auto pin = BasicMapAnnotation::initWithLatitude(c.latitude, c.longitude, i);
        annotationArray.push_back(pin);
        mapView->addAnnotation(pin);
    }
}

void BMapView::setUserPosition() {
    // Jumps to coor without animation; the region change at the end then animates around a centre
    // that is already right.
    mapView->setCenterCoordinate(coor, false);
    isUser = true;
    // Takes off only an earlier member pin, so repeated calls leave one such pin and do not touch
    // the merchants.
    removePins(true);
    auto pin = BasicMapAnnotation::initWithLatitude(coor.latitude, coor.longitude, BasicMapAnnotation::kUserTag);
    annotationArray.push_back(pin);
    mapView->addAnnotation(pin);
    setMapRegionWithCoordinate(coor);
}

void BMapView::setMapRegionWithCoordinate(const ui::MapCoordinate& c) {
    mapView->setRegion(c, span, span, true);
    mapView->setCenterCoordinate(c, true);
}

// Removes from the map and from annotationArray in one pass, which keeps the two in step. With
// member true, a merchant pin tagged 3 gives false != true and is kept, while the member's pin
// gives true != true, which is false, and goes.
void BMapView::removePins(bool member) {
    std::erase_if(annotationArray, [this, member](const std::shared_ptr<BasicMapAnnotation>& a) {
        if ((a->tag == BasicMapAnnotation::kUserTag) != member) return false;
        mapView->removeAnnotation(a);
        return true;
    });
}

void BMapView::removeAnnotationView() {
    for (const auto& a : annotationArray) mapView->removeAnnotation(a);
    annotationArray.clear();
}

void BMapView::largenMap() { mapView->zoomIn(); }
void BMapView::reduceMap() { mapView->zoomOut(); }

std::shared_ptr<ui::PinAnnotationView> BMapView::viewForAnnotation(ui::MapView& map,
                                                                   const std::shared_ptr<ui::PointAnnotation>& a) {
    auto d = delegate.lock();
    if (auto callout = std::dynamic_pointer_cast<CalloutMapAnnotation>(a)) {
        auto reused =
            std::dynamic_pointer_cast<CallOutAnnotationView>(map.dequeueReusableAnnotationView(kCalloutReuseId));
        auto v =
            reused ? reused
                   : CallOutAnnotationView::initWithAnnotation(
                         a, kCalloutReuseId, std::static_pointer_cast<CallOutAnnotationViewDelegate>(self<BMapView>()));
        // A reused bubble still holds its last card. The loop runs over a copy of the list because
        // removeFromSuperview changes the original.
        for (auto& sub : std::vector<std::shared_ptr<ui::View>>(v->contentView->subviews())) sub->removeFromSuperview();
        // Without an owner, or when it returns no card, the bubble is shown empty.
        if (d)
            if (auto content = d->mapViewCalloutContentViewWithIndex(callout->tag)) v->contentView->addSubview(content);
        return v;
    }
    if (auto pin = std::dynamic_pointer_cast<BasicMapAnnotation>(a)) {
        // Pins are not reused: each is made with the picture for its tag.
        auto v = ui::PinAnnotationView::create("");
        v->canShowCallout = false;
        v->animatesDrop = true;
        // The personal picture is used only while isUser is true and isOther false. Once beginLoad
        // has set isOther, the owner is asked for the member's pin as well, so it must cope with
        // index kUserTag, far outside its list.
        if (!isUser || isOther)
            v->setImage(d ? d->baseMKAnnotationViewImageWithIndex(pin->tag) : gfx::Image());
        else
            v->setImage(gfx::imageNamed("personalposition"));
        v->testId =
            pin->tag == BasicMapAnnotation::kUserTag ? "localmap.me" : "localmap.pin." + std::to_string(pin->tag);
        return v;
    }
    return nullptr;
}

void BMapView::didSelectAnnotationView(ui::MapView&, ui::PinAnnotationView& view) {
    auto pin = std::dynamic_pointer_cast<BasicMapAnnotation>(view.annotation);
    // The member's own pin never opens a callout, and neither does the callout's own annotation,
    // which fails the cast.
    if (!pin || pin->tag == BasicMapAnnotation::kUserTag) return;
    // Compared by position, not by tag: a pin at the exact place of the open callout counts as
    // already open.
    if (calloutAnnotation && calloutAnnotation->latitude == pin->latitude &&
        calloutAnnotation->longitude == pin->longitude)
        return;
    if (calloutAnnotation) {
        mapView->removeAnnotation(calloutAnnotation);
        calloutAnnotation.reset();
    }
    calloutAnnotation = std::make_shared<CalloutMapAnnotation>(pin->latitude, pin->longitude, pin->tag);
    mapView->addAnnotation(calloutAnnotation);
    mapView->setCenterCoordinate(calloutAnnotation->coordinate, true);
}

// Closes the callout only if it stands at the given annotation's position. When another pin has
// been chosen and the old pin's deselection arrives late, the positions differ and the new callout
// survives.
void BMapView::closeCalloutAt(const ui::PointAnnotation& annotation) {
    if (calloutAnnotation && calloutAnnotation->latitude == annotation.coordinate.latitude &&
        calloutAnnotation->longitude == annotation.coordinate.longitude) {
        // The field is cleared before the removal, so if the map answers with a deselection that
        // leads back here, there is nothing left to close. The local pointer keeps the annotation
        // alive until then.
        auto gone = calloutAnnotation;
        calloutAnnotation.reset();
        mapView->removeAnnotation(gone);
    }
}

void BMapView::didDeselectAnnotationView(ui::MapView&, ui::PinAnnotationView& view) {
    if (view.annotation) closeCalloutAt(*view.annotation);
}

void BMapView::onClickedMapBlank(ui::MapView&) {
    if (auto d = delegate.lock()) d->clickMapVieWToLargenView();
}

void BMapView::didSelectAnnotationView(CallOutAnnotationView& view) {
    auto callout = std::dynamic_pointer_cast<CalloutMapAnnotation>(view.annotation);
    if (!callout) return;
    // Holds the annotation through the owner's call, which may change the map or the view. The
    // owner hears the index first, and the callout closes afterwards.
    auto keep = view.annotation;
    if (auto d = delegate.lock()) d->calloutViewDidSelectedWithIndex(callout->tag);
    closeCalloutAt(*keep);
}
