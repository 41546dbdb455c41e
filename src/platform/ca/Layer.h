#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ca/AnimValue.h"
#include "platform/ca/Animation.h"
#include "platform/foundation/Object.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Transform3D.h"

namespace gfx {
class Context;
}

namespace ca {

class Layer;

// Counts changes to the plain layer properties that move where a layer draws.
std::uint64_t& drawPropertyEpoch();

// Folds what a layer shows into one number, so that a frame can tell the layers that changed
// since the last one from those that did not.
class DrawDigest {
public:
    void add(std::uint64_t v) {
        v += 0x9e3779b97f4a7c15ULL;
        v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
        v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
        h_ = (h_ ^ v ^ (v >> 31)) * 0x100000001b3ULL;
    }
    void add(double v);
    void add(bool v) { add(std::uint64_t(v ? 1 : 2)); }
    void add(int v) { add(std::uint64_t(std::int64_t(v))); }
    void add(const void* p) { add(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    void add(const std::string& s);
    void add(const gfx::Color& c);
    void add(const std::optional<gfx::Color>& c);
    void add(const gfx::Point& p);
    void add(const gfx::Rect& r);
    void add(const gfx::Path& p);
    void add(const gfx::Transform3D& t);
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// Pictures of one pixel size and scale lie in the same place.
inline bool sameDrawExtent(const gfx::Image& a, const gfx::Image& b) {
    return a.isNull() == b.isNull() && a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() &&
           a.scale() == b.scale();
}
template <class T>
bool sameDrawExtent(const T& a, const T& b) {
    return a == b;
}

// A plain public layer property whose assignment tells the renderer, when it
// can move where a layer draws, to remake the extents it keeps.
template <class T>
class DrawProperty {
public:
    DrawProperty() = default;
    DrawProperty(T v) : v_(std::move(v)) {}
    DrawProperty& operator=(T v) {
        if (!sameDrawExtent(v_, v)) ++drawPropertyEpoch();
        v_ = std::move(v);
        return *this;
    }
    operator const T&() const { return v_; }
    const T& get() const { return v_; }
    const T& operator*() const { return v_; }

private:
    T v_{};
};

enum class ContentsGravity {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Resize,
    ResizeAspect,
    ResizeAspectFill
};

// Optional custom drawing; held weakly.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;
    virtual void drawLayer(Layer& layer, gfx::Context& ctx) {}
};

// A rectangle in a tree that draws a background, border, contents image,
// custom drawing and sublayers. Setters change the model value at once;
// animations change only presentation(). Inside an open Transaction with
// actions enabled, animatable setters add an implicit animation.
class Layer : public fnd::Object {
public:
    Layer();
    ~Layer() override;
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    // The properties without tree links or animations (presentation copies).
    virtual std::shared_ptr<Layer> copyProperties() const;

    std::string name;

    // Geometry: frame is derived from bounds, position, anchor and transform.
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& f);
    const gfx::Rect& bounds() const { return bounds_; }
    void setBounds(const gfx::Rect& b);
    const gfx::Point& position() const { return position_; }
    void setPosition(const gfx::Point& p);
    const gfx::Point& anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const gfx::Point& p);
    double zPosition = 0;
    const gfx::Transform3D& transform() const { return transform_; }
    void setTransform(const gfx::Transform3D& t);
    gfx::AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const gfx::AffineTransform& t) { setTransform(gfx::Transform3D::fromAffine(t)); }
    // Applied to sublayers (about this layer's centre), e.g. perspective.
    DrawProperty<gfx::Transform3D> sublayerTransform;

    // Appearance.
    double opacity() const { return opacity_; }
    void setOpacity(double o);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    const std::optional<gfx::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> c);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w);
    const gfx::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const gfx::Color& c);
    const gfx::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const gfx::Color& c);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o);
    const gfx::Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const gfx::Size& s);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r);
    // When set, the shadow takes this shape instead of the drawn content.
    DrawProperty<std::optional<gfx::Path>> shadowPath;
    DrawProperty<bool> masksToBounds = false;
    // Its alpha masks this layer (in this layer's bounds space).
    std::shared_ptr<Layer> mask;
    // Whether the layer is drawn with antialiased edges.
    bool allowsEdgeAntialiasing = true;

    // Contents.
    DrawProperty<gfx::Image> contents;
    DrawProperty<ContentsGravity> contentsGravity = ContentsGravity::Resize;
    DrawProperty<double> contentsScale = 1.0;
    // Colour for template contents images; unset draws them as they are.
    std::optional<gfx::Color> contentsTint;
    // Own drawing (drawFn, the delegate) is kept inside the bounds, as on a
    // bounds-sized backing store, unless this is set (a label's glyphs may
    // reach past a frame shorter than their line).
    DrawProperty<bool> drawsOutsideBounds = false;
    // Custom drawing in bounds space, called on every render.
    std::function<void(gfx::Context&, const gfx::Rect& bounds)> drawFn;
    // Where the own drawing about to come will replace every pixel with an opaque one: a rect on
    // whole pixels in bounds space, asked with the context clipped as that drawing gets it. The
    // background is not filled there, since it would only be painted over.
    std::function<std::optional<gfx::Rect>(gfx::Context&)> opaqueDrawingRect;
    std::weak_ptr<LayerDelegate> delegate;
    void setNeedsDisplay() {
        needsDisplay_ = true;
        displaySerial_ = nextDisplaySerial();
    }
    // Changes at each setNeedsDisplay (and differs between layers): the own drawing of a layer
    // whose serial stayed is taken to show the same.
    std::uint64_t displaySerial() const { return displaySerial_; }
    bool needsDisplay() const { return needsDisplay_; }
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // The latest serial given out: it rises with each layer made and each setNeedsDisplay, that is
    // whenever the next frame has something new to draw.
    static std::uint64_t latestDisplaySerial();
    // Draws this layer's own content (not background or sublayers); the
    // base calls drawFn and the delegate. Subclasses add their drawing.
    virtual void drawInContext(gfx::Context& ctx) const;
    // Adds what a subclass's own drawing shows (its properties that drawInContext reads).
    virtual void addDrawnState(DrawDigest&) const {}
    // Where own drawing past the bounds can reach, in bounds space, for a layer that draws
    // outside them; unset: anywhere.
    std::function<gfx::Rect()> inkExtent;
    // Whether implicit animations apply to this layer (views turn it off
    // and animate explicitly).
    bool implicitAnimations = true;

    // Tree.
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
    void replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& with);
    void removeFromSuperlayer();
    void removeAllSublayers();
    bool isDescendantOf(const Layer* ancestor) const;

    // Coordinates: a point in this layer's bounds space to other's (or to
    // the root's superlayer space when other is null) and back.
    gfx::Point convertPointTo(gfx::Point p, const Layer* other) const;
    gfx::Point convertPointFrom(gfx::Point p, const Layer* other) const;
    gfx::Rect convertRectTo(const gfx::Rect& r, const Layer* other) const;
    // Affine map from bounds space to the superlayer's bounds space.
    gfx::AffineTransform transformToSuperlayer() const;
    // Deepest visible layer containing p (in the superlayer's space).
    std::shared_ptr<Layer> hitTest(gfx::Point p);
    bool containsPoint(gfx::Point p) const { return bounds_.contains(p); }

    // Time: local = (parent local - beginTime) * speed + timeOffset.
    double speed = 1;
    double timeOffset = 0;
    double beginTime = 0;
    // The clock's now in this layer's time.
    double localTime() const;
    // A parent-space time into this layer's time.
    double convertTimeFromParent(double parentTime) const { return (parentTime - beginTime) * speed + timeOffset; }
    // speed 0 with timeOffset at the local time.
    void pauseAnimations();
    // Continues from where pauseAnimations() stopped.
    void resumeAnimations();
    bool isPaused() const { return speed == 0; }
    // The run loop clock's now (seconds).
    static double mediaTime();

    // Animations. A copy is stored; an empty key gets a unique one. A key in
    // use replaces the old animation (which completes with false). Completions
    // are called from the run loop's animation step, never inside these calls.
    void addAnimation(const std::shared_ptr<Animation>& anim, const std::string& key = {});
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }

    // A copy with animated values applied at the current time (itself
    // copied when nothing animates). Tree links are not copied.
    std::shared_ptr<Layer> presentation() const;
    // Applies animations at the given local time onto a presentation copy.
    void applyAnimations(Layer& presentation, double localTime) const;

    // Key-path access used by animations.
    virtual std::optional<AnimValue> valueForKeyPath(const std::string& keyPath) const;
    virtual bool setValueForKeyPath(const std::string& keyPath, const AnimValue& v);

    // Steps every layer's animations to now: completions, removal.
    static void stepAnimations();
    // Number of layers with animations (for tests of cleanup).
    static size_t animatingLayerCount();

    // Where the sublayers draw, in this layer's bounds space, kept for the
    // renderer and dropped whenever a change below could move it.
    struct SublayerExtents {
        struct Entry {
            gfx::Rect rect;
            std::uint32_t index = 0;
        };
        std::vector<Entry> bounded;            // in sublayer order
        std::vector<std::uint32_t> unbounded;  // drawn wherever the clip is
        // When the bounded entries' minimum edges never decrease along an axis
        // (a list), a running maximum of their far edges finds those in view
        // by two binary searches.
        enum class Axis { None, X, Y } axis = Axis::None;
        std::vector<double> farEdge;
        gfx::Rect reach;  // all bounded entries together
        std::uint64_t epoch = 0;
    };
    // Computed when missing or out of date; valid until the next change in the tree below.
    const SublayerExtents& sublayerExtents() const;
    // Where this layer and its sublayers can draw, in its bounds space; none
    // when that cannot be told (animations, drawing past the bounds).
    std::optional<gfx::Rect> drawExtent() const;

protected:
    // Inside an open transaction: adds the implicit animation from old to new.
    void implicitChange(const char* keyPath, const AnimValue& from, const AnimValue& to);
    Layer(const Layer&) = default;
    // Drops tree links and animations of a fresh property copy, silently.
    void stripCopy();

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Animation> anim;
        bool done = false;  // completion delivered
        std::vector<int> transactions;
    };
    std::optional<AnimValue> implicitFrom(const char* keyPath) const;
    double animationTime(const Entry& e, double layerTime) const;
    void finishEntry(Entry& e, bool finished);
    // Media time when the next of this layer's animations ends (infinity if none).
    double nextAnimationEnd() const;
    static void scheduleWake();
    void step(double now);
    gfx::Rect bounds_;
    gfx::Point position_;
    gfx::Point anchorPoint_{0.5, 0.5};
    gfx::Transform3D transform_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<gfx::Color> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::Color::black();
    gfx::Color shadowColor_ = gfx::Color::black();
    double shadowOpacity_ = 0;
    gfx::Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    bool needsDisplay_ = false;
    static std::uint64_t nextDisplaySerial();
    std::uint64_t displaySerial_ = nextDisplaySerial();
    std::weak_ptr<Layer> superlayer_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::vector<Entry> animations_;
    int keySeq_ = 0;
    // Where this layer draws in its superlayer changed: the kept extents up the tree go.
    void extentChanged() const;
    mutable std::shared_ptr<SublayerExtents> extents_;
    mutable bool extentsValid_ = false;
    friend class Transaction;
};

}  // namespace ca
