#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Responder.h"

namespace ca {
class Layer;
}
namespace gfx {
class Context;
class TextLayout;
}  // namespace gfx

namespace ui {

class Window;
class ViewController;
class GestureRecognizer;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// How a view follows its superview's size changes (bit set).
namespace Autoresizing {
inline constexpr int None = 0, FlexibleLeftMargin = 1, FlexibleWidth = 2, FlexibleRightMargin = 4,
                     FlexibleTopMargin = 8, FlexibleHeight = 16, FlexibleBottomMargin = 32;
}

namespace AnimationOption {
inline constexpr int None = 0, AllowUserInteraction = 1 << 1, BeginFromCurrentState = 1 << 2, CurveEaseInOut = 0,
                     CurveEaseIn = 1 << 16, CurveEaseOut = 2 << 16, CurveLinear = 3 << 16;
}

// A rectangle of the screen in a tree of views. Geometry and appearance live
// in its backing layer; the view adds the tree, events, layout and drawing.
class View : public Responder {
    FND_CREATE(View)
public:
    explicit View(const gfx::Rect& frame = {});
    ~View() override;

    const std::shared_ptr<ca::Layer>& layer() const { return layer_; }

    // Geometry (frame is in the superview's bounds space).
    gfx::Rect frame() const;
    virtual void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const;
    virtual void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const;
    void setCenter(const gfx::Point& center);
    gfx::AffineTransform transform() const;
    void setTransform(const gfx::AffineTransform& t);

    // Appearance, kept in the layer.
    bool isHidden() const;
    void setHidden(bool hidden);
    double alpha() const;
    void setAlpha(double alpha);
    std::optional<gfx::Color> backgroundColor() const;
    virtual void setBackgroundColor(std::optional<gfx::Color> color);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    void setCornerRadius(double radius);
    double cornerRadius() const;
    void setBorder(double width, const gfx::Color& color);
    bool opaque = false;
    ContentMode contentMode = ContentMode::ScaleToFill;
    // Tint for template images and control accents; inherited when unset.
    std::optional<gfx::Color> tintColor;
    gfx::Color effectiveTintColor() const;

    // Identity.
    int tag = 0;
    std::string testId;
    // The view itself or the first descendant (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<View> viewWithTestId(const std::string& id);

    // Tree.
    std::shared_ptr<View> superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAt(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    virtual void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAt(size_t a, size_t b);
    bool isDescendantOf(const View* ancestor) const;
    std::shared_ptr<Window> window() const;
    // The controller whose root view this is.
    std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }
    // The nearest controller found along the responder chain.
    std::shared_ptr<ViewController> enclosingViewController() const;

    // Tree hooks.
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}

    // Coordinates; a null view means the window.
    gfx::Point convertPointTo(gfx::Point p, const View* to) const;
    gfx::Point convertPointFrom(gfx::Point p, const View* from) const;
    gfx::Rect convertRectTo(const gfx::Rect& r, const View* to) const;
    gfx::Rect convertRectFrom(const gfx::Rect& r, const View* from) const;
    gfx::Point convertPointFromWindow(gfx::Point p) const;
    gfx::Point convertPointToWindow(gfx::Point p) const;

    // Events.
    bool userInteractionEnabled = true;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    // The deepest visible, interactive descendant containing p (in bounds space).
    virtual std::shared_ptr<View> hitTest(gfx::Point p, const Event* event = nullptr);
    virtual bool pointInside(gfx::Point p, const Event* event = nullptr) const;
    std::shared_ptr<Responder> nextResponder() const override;
    // Resigns the first responder inside this view.
    bool endEditing(bool force);

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g);
    void removeGestureRecognizer(const GestureRecognizer* g);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Layout: runs after animations in the loop, or now with layoutIfNeeded.
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual void layoutSubviews();
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    void sizeToFit();
    int autoresizingMask = Autoresizing::None;
    bool autoresizesSubviews = true;

    // Drawing: draw() fills the layer's content in bounds space.
    virtual void draw(gfx::Context& ctx, const gfx::Rect& rect) {}
    // A text draw() paints itself rather than through a label or field (a picker's rows, a
    // badge's count), as read by what checks the drawn screen.
    struct PaintedText {
        std::string text;
        std::vector<gfx::Rect> lines;  // each shown line's box in bounds space
        bool cut = false;              // shortened with "…" or lines left out
    };
    // What a layout drawn with its top-left at origin shows.
    static PaintedText paintedText(const gfx::TextLayout& layout, gfx::Point origin);
    virtual std::vector<PaintedText> paintedTexts() const { return {}; }
    void setNeedsDisplay();
    // The view drawn on its own (presentation values), e.g. for a drag-back backdrop.
    gfx::Image snapshotImage(double scale = 2) const;
    // The same drawn over `reuse` when nothing else holds it and its size fits: fresh pages of a
    // whole-screen bitmap cost more to write than the drawing itself.
    gfx::Image snapshotImage(double scale, gfx::Image&& reuse) const;

    // Animates the property changes made in changes: frame, bounds, center,
    // transform, alpha and background colour. The completion gets false
    // when an animation was replaced or removed before its end.
    static void animate(double duration, double delay, int options, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = nullptr);
    static void animate(double duration, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& changes);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    // Removes the view's layer animations (their completions get false).
    void removeAllAnimations();

    // Runs pending layout of every view (the loop does this each turn).
    static void layoutPendingViews();
    // Makes sure the loop steps animations and runs layout each turn.
    static void installLoopObservers();

protected:
    // For subclasses that use a layer of their own kind.
    View(const gfx::Rect& frame, std::shared_ptr<ca::Layer> layer);

private:
    friend class ViewController;
    friend class Window;
    void setup(const gfx::Rect& frame);
    void attach(const std::shared_ptr<View>& view, size_t index);
    void detachFromSuperview();
    void notifyWillMoveToWindow(Window* w);
    void notifyDidMoveToWindow();
    void autoresize(const gfx::Size& oldSize, const gfx::Size& newSize);
    void boundsSizeChanged(const gfx::Size& oldSize);

    std::shared_ptr<ca::Layer> layer_;
    // Raw: the superview owns this view and clears the link when it goes.
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<ViewController> viewController_;
    bool needsLayout_ = false;
};

}  // namespace ui
