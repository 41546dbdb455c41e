#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

class GestureRecognizer;
class ImageView;
class Label;

// A point in the map's own coordinates, in degrees.
struct MapCoordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const MapCoordinate&) const = default;
};

// One place marked on the map.
class PointAnnotation {
    FND_CREATE(PointAnnotation)
public:
    PointAnnotation() = default;
    virtual ~PointAnnotation() = default;
    MapCoordinate coordinate;
    std::string title, subtitle;
};

// The view of one annotation: a pin image (the map's default pin when none is set) with a callout
// above it showing the annotation's title and subtitle.
class PinAnnotationView : public View {
public:
    static std::shared_ptr<PinAnnotationView> create(std::string reuseIdentifier);
    explicit PinAnnotationView(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<PointAnnotation> annotation;
    bool animatesDrop = false;
    bool canShowCallout = true;
    // The pin's picture; none draws the default pin.
    void setImage(const std::optional<gfx::Image>& image);
    const std::optional<gfx::Image>& image() const { return image_; }

    // Only a selected pin shows its callout.
    bool selected = false;
    // A tap on the view chooses its annotation; a view that answers taps itself turns it off.
    bool selectsOnTap = true;
    // Moves the view from where its bottom middle stands on the point.
    gfx::Point centerOffset{0, 0};
    std::shared_ptr<GestureRecognizer> selectTap;
    std::shared_ptr<ImageView> pinView;
    std::shared_ptr<Label> calloutLabel;
    // Fills the pin and callout from the annotation.
    void refresh();

private:
    std::string reuseIdentifier_;
    std::optional<gfx::Image> image_;
};

class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // Nothing gives the map's default view.
    virtual std::shared_ptr<PinAnnotationView> viewForAnnotation(MapView&, const std::shared_ptr<PointAnnotation>&) {
        return nullptr;
    }
    // A pin was chosen (a tap or selectAnnotation), or the chosen one let go.
    virtual void didSelectAnnotationView(MapView&, PinAnnotationView&) {}
    virtual void didDeselectAnnotationView(MapView&, PinAnnotationView&) {}
    // A tap on the map itself, away from every pin.
    virtual void onClickedMapBlank(MapView&) {}
};

// A drawn map stand-in: a plain area with a grid of streets, the annotations' pins and the member's
// point laid where their coordinates fall for the centre and zoom level. A zoom level is a scale:
// level 19 is two metres a point, each level lower twice as many.
class MapView : public View {
    FND_CREATE(MapView)
public:
    explicit MapView(const gfx::Rect& frame = {});

    std::weak_ptr<MapViewDelegate> delegate;

    MapCoordinate centerCoordinate() const { return center_; }
    void setCenterCoordinate(const MapCoordinate& c, bool animated = false);
    double zoomLevel() const { return zoom_; }
    void setZoomLevel(double z);
    // One level closer or farther.
    void zoomIn() { setZoomLevel(zoom_ + 1); }
    void zoomOut() { setZoomLevel(zoom_ - 1); }
    // Centres on c at the zoom level that shows that many metres across the view's shorter side.
    void setRegion(const MapCoordinate& c, double latitudeMetres, double longitudeMetres, bool animated = false);
    // Metres a point shows at the current zoom level.
    double metresPerPoint() const;
    // Where a coordinate falls in the view's own points.
    gfx::Point pointForCoordinate(const MapCoordinate& c) const;

    void addAnnotation(const std::shared_ptr<PointAnnotation>& a);
    void addAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& list);
    void removeAnnotation(const std::shared_ptr<PointAnnotation>& a);
    void removeAnnotations(const std::vector<std::shared_ptr<PointAnnotation>>& list);
    const std::vector<std::shared_ptr<PointAnnotation>>& annotations() const { return annotations_; }
    // The view shown for an annotation on the map.
    std::shared_ptr<PinAnnotationView> viewForAnnotation(const std::shared_ptr<PointAnnotation>& a) const;
    // Shows that annotation's callout (a tap on its pin does the same) and hides the others'.
    void selectAnnotation(const std::shared_ptr<PointAnnotation>& a);
    // Lets go of that annotation when it is the chosen one.
    void deselectAnnotation(const std::shared_ptr<PointAnnotation>& a);
    // A view of that reuse id taken off the map earlier, for the delegate to fill again.
    std::shared_ptr<PinAnnotationView> dequeueReusableAnnotationView(const std::string& reuseIdentifier);

    // The member's own point, once shown and told.
    bool showsUserLocation = false;
    void setShowsUserLocation(bool shows);
    void updateUserLocation(const MapCoordinate& c);
    std::optional<MapCoordinate> userLocation() const { return user_; }

    // The owner tells the map its screen comes and goes.
    void viewWillAppear() { appeared_ = true; }
    void viewWillDisappear() { appeared_ = false; }
    bool isAppeared() const { return appeared_; }

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    // Points past the view's edges within which a pin is still placed in it.
    static constexpr double kNearMargin = 64;
    // Points past the view's edges beyond which a pin's point alone tells it is out (a pin's view
    // is far smaller).
    static constexpr double kFar = 1024;
    void place(PinAnnotationView& v);
    // Points a degree of longitude and of latitude spans at the current zoom.
    void placeAt(PinAnnotationView& v, double xPerDegree, double yPerDegree);
    void blankTapped(GestureRecognizer& g);
    MapCoordinate center_;
    double zoom_ = 15;
    bool appeared_ = false;
    std::optional<MapCoordinate> user_;
    std::shared_ptr<View> userDot_;
    std::vector<std::shared_ptr<PointAnnotation>> annotations_;
    std::vector<std::shared_ptr<PinAnnotationView>> pins_;  // each annotation's view, in the same order
    std::vector<bool> pinsIn_;                              // whether that view was in the map after the last layout
    std::map<const PointAnnotation*, std::shared_ptr<PinAnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<PinAnnotationView>>> reusable_;
};

}  // namespace ui
