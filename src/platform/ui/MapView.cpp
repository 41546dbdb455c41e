/*
 * Shows annotations as pin views over a plain street grid, centered on a coordinate at a zoom
 * level. Changing the center or zoom only asks for layout and drawing; layoutSubviews() then
 * projects each coordinate, adds pins that come near the view and removes those that leave it.
 * annotations_, pins_ and pinsIn_ are parallel lists for that loop, while views_ finds a pin by
 * its annotation. Selection and pin creation go through a weakly held delegate, which may change
 * the annotations while it is being called. Removed pins with a reuse identifier are pooled for
 * dequeueReusableAnnotationView().
 */
#include "platform/ui/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

namespace {

constexpr double kPinW = 20, kPinH = 30;
// Used for latitude as it is; for longitude it is scaled by the cosine of the center's latitude.
constexpr double kMetresPerDegree = 111320;

// The default pin: a red drop with a white dot, drawn by the map itself.
class DefaultPin : public View {
public:
    explicit DefaultPin(const gfx::Rect& f) : View(f) { setBackgroundColor(gfx::Color::clear()); }
    void draw(gfx::Context& ctx, const gfx::Rect&) override {
        const gfx::Color red = gfx::Color::rgb255(224, 59, 46);
        ctx.fillPath(gfx::Path::ellipse({1.5, 1, 17, 17}), red);
        gfx::Path tip;
        // The tip ends at the bottom middle of the 20 by 30 box, the spot placeAt() puts on the
        // coordinate.
        tip.moveTo({3, 13}).lineTo({17, 13}).lineTo({10, 29.5}).close();
        ctx.fillPath(tip, red);
        ctx.fillPath(gfx::Path::ellipse({7, 6.5, 6, 6}), gfx::Color::white());
    }
};

class UserDot : public View {
public:
    explicit UserDot(const gfx::Rect& f) : View(f) { setBackgroundColor(gfx::Color::clear()); }
    void draw(gfx::Context& ctx, const gfx::Rect&) override {
        const gfx::Color blue = gfx::Color::rgb255(47, 143, 224);
        ctx.fillPath(gfx::Path::ellipse({0, 0, 20, 20}), blue.withAlpha(0.25));
        ctx.fillPath(gfx::Path::ellipse({4.5, 4.5, 11, 11}), gfx::Color::white());
        ctx.fillPath(gfx::Path::ellipse({6, 6, 8, 8}), blue);
    }
};

}  // namespace

std::shared_ptr<PinAnnotationView> PinAnnotationView::create(std::string reuseIdentifier) {
    return std::make_shared<PinAnnotationView>(std::move(reuseIdentifier));
}

PinAnnotationView::PinAnnotationView(std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, kPinW, kPinH}), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    pinView = std::make_shared<ImageView>(gfx::Rect{0, 0, kPinW, kPinH});
    calloutLabel = std::make_shared<Label>(gfx::Rect{});
    calloutLabel->setFont(gfx::Font::system(12));
    calloutLabel->setNumberOfLines(2);
    calloutLabel->setTextAlignment(gfx::TextAlignment::Center);
    calloutLabel->setBackgroundColor(gfx::Color::white());
    calloutLabel->setCornerRadius(4);
    calloutLabel->setBorder(0.5, gfx::Color::whiteLevel(0.7));
    calloutLabel->setHidden(true);
    // Has to stay the first subview, because setImage() hides subviews().front() when a picture
    // covers it.
    addSubview(std::make_shared<DefaultPin>(gfx::Rect{0, 0, kPinW, kPinH}));
    addSubview(pinView);
    addSubview(calloutLabel);
}

void PinAnnotationView::setImage(const std::optional<gfx::Image>& image) {
    image_ = image;
    pinView->setImage(image ? *image : gfx::Image());
    // The drawn default pin stays under a picture and shows without one.
    subviews().front()->setHidden(image.has_value() && !image->isNull());
    if (image && !image->isNull()) {
        gfx::Size s = image->size();
        pinView->setFrame({0, 0, s.width, s.height});
        gfx::Rect f = frame();
        setFrame({f.x(), f.y(), s.width, s.height});
    }
}

// annotation, selected and canShowCallout are plain fields, so this must be called after changing
// them for the callout to follow.
void PinAnnotationView::refresh() {
    std::string text = annotation ? annotation->title : "";
    if (annotation && !annotation->subtitle.empty()) text += "\n" + annotation->subtitle;
    calloutLabel->setText(text);
    bool shows = selected && canShowCallout && annotation && !annotation->title.empty();
    calloutLabel->setHidden(!shows);
    if (shows) {
        gfx::Size s = calloutLabel->sizeThatFits({200, 40});
        double w = s.width + 12, h = s.height + 6;
        // Centered over the pin and wholly above it: a 36-point-high callout sits at y -38,
        // leaving a gap of 2 points.
        calloutLabel->setFrame({bounds().width() / 2 - w / 2, -h - 2, w, h});
    }
}

MapView::MapView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::rgb255(238, 235, 226));
    setClipsToBounds(true);
    userDot_ = std::make_shared<UserDot>(gfx::Rect{0, 0, 20, 20});
    userDot_->setHidden(true);
    userDot_->userInteractionEnabled = false;
    addSubview(userDot_);
    auto tap = TapGestureRecognizer::create();
    tap->cancelsTouchesInView = false;
    tap->addAction([this](GestureRecognizer& g) { blankTapped(g); });
    addGestureRecognizer(tap);
}

void MapView::blankTapped(GestureRecognizer& g) {
    if (g.state() != GestureState::Ended) return;
    const gfx::Point p = g.locationInView(this);
    for (auto& [_, v] : views_)
        if (v->superview().get() == this && v->frame().contains(p)) return;  // the pin's own tap chooses it
    auto d = delegate.lock();
    // Goes through a copy, because deselectAnnotation() calls the delegate, which may add or
    // remove annotations and so change views_.
    for (auto& [_, v] : std::map<const PointAnnotation*, std::shared_ptr<PinAnnotationView>>(views_))
        if (v->selected) deselectAnnotation(v->annotation);
    if (d) d->onClickedMapBlank(*this);
}

void MapView::setRegion(const MapCoordinate& c, double latitudeMetres, double longitudeMetres, bool animated) {
    // The shorter side has to hold the longer distance, so the whole region fits. For 1280 by 640
    // metres in a 320 by 480 view that is 4 metres per point, which gives zoom 18. The lower
    // bounds of 1 keep the division and the logarithm defined for an empty view or region.
    const double side = std::max(1.0, std::min(bounds().width(), bounds().height()));
    const double metres = std::max(1.0, std::max(latitudeMetres, longitudeMetres));
    // metresPerPoint = 2 * 2^(19 - zoom) = metres / side
    setZoomLevel(19 - std::log2(metres / side / 2));
    setCenterCoordinate(c, animated);
}

void MapView::setCenterCoordinate(const MapCoordinate& c, bool) {
    center_ = c;
    setNeedsLayout();
    setNeedsDisplay();
}

void MapView::setZoomLevel(double z) {
    zoom_ = std::clamp(z, 3.0, 21.0);
    setNeedsLayout();
    setNeedsDisplay();
}

// Level 19 is 2 metres per point, and each level up halves that: 18 gives 4, 20 gives 1.
double MapView::metresPerPoint() const { return 2 * std::pow(2.0, 19 - zoom_); }

gfx::Point MapView::pointForCoordinate(const MapCoordinate& c) const {
    const double m = metresPerPoint();
    // A degree of longitude shrinks away from the equator; at latitude 60 it counts half. The
    // center's latitude serves for the whole view, and place() and layoutSubviews() use the same
    // formula, so pins and user dot agree.
    const double dx = (c.longitude - center_.longitude) * kMetresPerDegree * std::cos(center_.latitude * M_PI / 180);
    const double dy = (c.latitude - center_.latitude) * kMetresPerDegree;
    // Latitude grows northward but y grows downward, hence the minus.
    return {bounds().midX() + dx / m, bounds().midY() - dy / m};
}

void MapView::addAnnotation(const std::shared_ptr<PointAnnotation>& a) {
    // Adding the same annotation twice is ignored. The keys of views_ are raw pointers, kept valid
    // by the shared pointers in annotations_.
    if (!a || views_.count(a.get())) return;
    annotations_.push_back(a);
    // A null holds the slot, keeping the lists parallel while the delegate makes the view.
    pins_.push_back(nullptr);
    std::shared_ptr<PinAnnotationView> v;
    if (auto d = delegate.lock()) v = d->viewForAnnotation(*this, a);
    if (!v) v = PinAnnotationView::create("");
    v->annotation = a;
    v->selected = false;
    v->refresh();
    views_[a.get()] = v;
    // The delegate may have added or removed annotations during the call, so the slot is looked up
    // again instead of taking the last one. If the annotation is gone, no slot is filled.
    for (size_t i = annotations_.size(); i-- > 0;)
        if (annotations_[i] == a) {
            pins_[i] = v;
            break;
        }
    // A reused view still carries the tap made for its previous annotation, which would select the
    // wrong one.
    if (v->selectTap) v->removeGestureRecognizer(v->selectTap.get());
    v->selectTap.reset();
    insertSubviewBelow(v, userDot_.get());
    place(*v);
    if (!v->selectsOnTap) return;
    auto tap = TapGestureRecognizer::create();
    // Weak references, so a pin's recognizer keeps neither the map nor the annotation alive.
    std::weak_ptr<MapView> weakMap = std::static_pointer_cast<MapView>(self<View>());
    std::weak_ptr<PointAnnotation> weakA = a;
    tap->addTarget(v, [weakMap, weakA](GestureRecognizer& g) {
        if (g.state() != GestureState::Ended) return;
        if (auto m = weakMap.lock()) m->selectAnnotation(weakA.lock());
    });
    v->addGestureRecognizer(tap);
    v->selectTap = tap;
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& list) {
    for (const auto& a : list) addAnnotation(a);
}

void MapView::removeAnnotation(const std::shared_ptr<PointAnnotation>& a) {
    if (!a) return;
    // Walking backwards lets an entry be erased without shifting those still to be visited. All
    // lists lose the same index to stay parallel; pinsIn_ can be shorter, as only layout grows it.
    for (size_t i = annotations_.size(); i-- > 0;)
        if (annotations_[i] == a) {
            annotations_.erase(annotations_.begin() + std::ptrdiff_t(i));
            pins_.erase(pins_.begin() + std::ptrdiff_t(i));
            if (i < pinsIn_.size()) pinsIn_.erase(pinsIn_.begin() + std::ptrdiff_t(i));
        }
    auto it = views_.find(a.get());
    if (it == views_.end()) return;
    // Keeps the view alive after its entry in views_ is erased.
    auto v = it->second;
    views_.erase(it);
    v->removeFromSuperview();
    v->annotation.reset();
    if (!v->reuseIdentifier().empty()) reusable_[v->reuseIdentifier()].push_back(v);
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& list) {
    // Copied first, so the caller may pass the map's own annotation list, which shrinks during the
    // loop.
    for (const auto& a : std::vector<std::shared_ptr<PointAnnotation>>(list)) removeAnnotation(a);
}

std::shared_ptr<PinAnnotationView> MapView::viewForAnnotation(const std::shared_ptr<PointAnnotation>& a) const {
    auto it = a ? views_.find(a.get()) : views_.end();
    return it == views_.end() ? nullptr : it->second;
}

void MapView::selectAnnotation(const std::shared_ptr<PointAnnotation>& a) {
    // Changes are collected first and reported after the loop, when views_ is no longer being
    // walked. Passing null deselects everything, and choosing the pin already selected reports
    // nothing.
    std::vector<std::shared_ptr<PinAnnotationView>> left, chosen;
    for (auto& [key, v] : views_) {
        const bool was = v->selected;
        v->selected = a && key == a.get();
        v->refresh();
        if (v->selected) bringSubviewToFront(v.get());
        if (was && !v->selected) left.push_back(v);
        if (!was && v->selected) chosen.push_back(v);
    }
    bringSubviewToFront(userDot_.get());
    // The delegate may add or remove annotations while it hears of these.
    auto d = delegate.lock();
    if (!d) return;
    for (auto& v : left) d->didDeselectAnnotationView(*this, *v);
    for (auto& v : chosen) d->didSelectAnnotationView(*this, *v);
}

void MapView::deselectAnnotation(const std::shared_ptr<PointAnnotation>& a) {
    auto v = viewForAnnotation(a);
    if (!v || !v->selected) return;
    v->selected = false;
    v->refresh();
    if (auto d = delegate.lock()) d->didDeselectAnnotationView(*this, *v);
}

std::shared_ptr<PinAnnotationView> MapView::dequeueReusableAnnotationView(const std::string& reuseIdentifier) {
    auto& pool = reusable_[reuseIdentifier];
    if (pool.empty()) return nullptr;
    auto v = pool.back();
    pool.pop_back();
    return v;
}

void MapView::setShowsUserLocation(bool shows) {
    showsUserLocation = shows;
    // The dot needs both the setting and a known position; updateUserLocation() covers the case
    // where the position comes later.
    userDot_->setHidden(!shows || !user_);
    setNeedsLayout();
}

void MapView::updateUserLocation(const MapCoordinate& c) {
    user_ = c;
    userDot_->setHidden(!showsUserLocation);
    setNeedsLayout();
}

void MapView::place(PinAnnotationView& v) {
    if (!v.annotation) return;
    const double m = metresPerPoint();
    // Both factors are points per degree. At 2 metres per point, a degree of latitude spans 55660
    // points.
    placeAt(v, kMetresPerDegree * std::cos(center_.latitude * M_PI / 180) / m, kMetresPerDegree / m);
}

void MapView::placeAt(PinAnnotationView& v, double xPerDegree, double yPerDegree) {
    if (!v.annotation) return;
    const gfx::Rect b = bounds();
    const MapCoordinate& c = v.annotation->coordinate;
    const gfx::Point p{b.midX() + (c.longitude - center_.longitude) * xPerDegree,
                       b.midY() - (c.latitude - center_.latitude) * yPerDegree};
    // Far off without asking the view.
    if (p.x < b.x() - kFar || p.x > b.maxX() + kFar || p.y < b.y() - kFar || p.y > b.maxY() + kFar) {
        // A pin leaves only this map's view tree; it stays in pins_ and views_ and can come back
        // on a later layout.
        if (v.superview().get() == this) v.removeFromSuperview();
        return;
    }
    // Only the pins near the view are in it: a city's thousands of merchants are neither placed
    // nor drawn while the map looks at a few streets. One coming near goes over those in it.
    const gfx::Size s = v.bounds().size;
    // The frame the pin would get: a 20 by 30 pin at point (100, 200) without an offset covers x
    // 90 to 110 and y 170 to 200.
    const gfx::Rect at{p.x - s.width / 2 + v.centerOffset.x, p.y - s.height + v.centerOffset.y, s.width, s.height};
    const double e = kNearMargin;
    // An overlap test against the bounds widened by the margin, so a pin enters slightly before it
    // becomes visible.
    const bool near = at.maxX() > b.x() - e && at.x() < b.maxX() + e && at.maxY() > b.y() - e && at.y() < b.maxY() + e;
    const bool in = v.superview().get() == this;
    if (!near) {
        if (in) v.removeFromSuperview();
        return;
    }
    // Inserted under the user dot, which stays above the pins.
    if (!in) insertSubviewBelow(v.self<View>(), userDot_.get());
    // The pin's tip (its bottom middle) stands on the point.
    gfx::Rect f = v.frame();
    v.setFrame({p.x - f.width() / 2 + v.centerOffset.x, p.y - f.height() + v.centerOffset.y, f.width(), f.height()});
}

void MapView::layoutSubviews() {
    View::layoutSubviews();
    const double m = metresPerPoint();
    const double x = kMetresPerDegree * std::cos(center_.latitude * M_PI / 180) / m, y = kMetresPerDegree / m;
    const double farX = bounds().width() / 2 + kFar, farY = bounds().height() / 2 + kFar;
    // New slots start as true, so a pin added since the last layout is placed at least once
    // instead of being skipped below.
    pinsIn_.resize(pins_.size(), true);
    for (size_t i = 0; i < pins_.size(); ++i) {
        auto& v = pins_[i];
        // The slot's view is still being made by the delegate in addAnnotation().
        if (!v) continue;
        // Those far off and already out of the view cost only their point.
        const MapCoordinate& c = annotations_[i]->coordinate;
        const double px = (c.longitude - center_.longitude) * x, py = (c.latitude - center_.latitude) * y;
        // Offsets are measured from the center, so the limits are half the size plus kFar. A pin
        // last seen in the view is not skipped even when far off, since placeAt() has to remove
        // it.
        if (!pinsIn_[i] && (std::abs(px) > farX || std::abs(py) > farY)) continue;
        placeAt(*v, x, y);
        pinsIn_[i] = v->superview().get() == this;
    }
    if (user_) {
        gfx::Point p = pointForCoordinate(*user_);
        userDot_->setFrame({p.x - 10, p.y - 10, 20, 20});
    }
    bringSubviewToFront(userDot_.get());
}

void MapView::draw(gfx::Context& ctx, const gfx::Rect&) {
    // Streets every 100 metres (every 400 when zoomed out far), the blocks between them plain.
    gfx::Rect b = bounds();
    // At 2 metres per point streets are 50 points apart. At 8 the spacing would be 12.5, so it is
    // multiplied by 4 to 50 points, one street every 400 metres.
    double step = 100 / metresPerPoint();
    while (step < 24) step *= 4;
    const gfx::Point origin = pointForCoordinate(center_);
    const gfx::Color street = gfx::Color::white();
    // The remainder gives the first line such that one passes through the middle: with a width of
    // 320 and a step of 50, lines fall at 10, 60, 110, 160 and so on.
    double x0 = std::fmod(origin.x, step), y0 = std::fmod(origin.y, step);
    for (double x = x0; x < b.width(); x += step) ctx.fillRect({x - 2, 0, 4, b.height()}, street);
    for (double y = y0; y < b.height(); y += step) ctx.fillRect({0, y - 2, b.width(), 4}, street);
    // Drawn last, so this wider road covers the third horizontal street.
    ctx.fillRect({0, y0 + step * 2 - 4, b.width(), 8}, gfx::Color::rgb255(252, 214, 120));
}

}  // namespace ui
