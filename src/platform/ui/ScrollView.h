#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"

namespace fnd {
class Timer;
}

namespace ui {

class ScrollView;
class PanGestureRecognizer;
class GestureRecognizer;

// Optional notices of a scroll view, in the order a drag produces them.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // velocity in points per second; targetOffset may be changed.
    virtual void scrollViewWillEndDragging(ScrollView&, gfx::Point velocity, gfx::Point& targetOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // A tap on the status bar: asked first, told once the content reached its top.
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

enum class ScrollPhase { Scrolled, DragBegan, DragEnded };

// Shows a part of a larger content: contentOffset is the bounds origin. A pan
// drags the content; released with speed it decelerates on the loop clock
// (or settles on a page), bouncing back from beyond the edges.
class ScrollView : public View {
    FND_CREATE(ScrollView)
public:
    explicit ScrollView(const gfx::Rect& frame = {});
    ~ScrollView() override;

    gfx::Point contentOffset() const { return bounds().origin; }
    virtual void setContentOffset(gfx::Point offset);
    void setContentOffsetAnimated(gfx::Point offset, bool animated);
    gfx::Size contentSize() const { return contentSize_; }
    virtual void setContentSize(gfx::Size size);
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets scrollIndicatorInsets;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool scrollsToTop = true;
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e);
    // Fraction of speed kept per millisecond.
    double decelerationRate = 0.998;

    void setDelegate(const std::weak_ptr<ScrollViewDelegate>& d) { scrollDelegate_ = d; }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);
    // Stops deceleration or a scrolling animation where it is.
    void stopScrolling();
    // The status bar's tap: the delegate may refuse; else an animated scroll to the top.
    bool scrollToTopFromStatusBar();
    // Attached helpers (refresh header and footer) follow the scrolling here.
    using ScrollObserver = std::function<void(ScrollView&, ScrollPhase)>;
    int addScrollObserver(ScrollObserver fn);
    void removeScrollObserver(int id);

    // Zooming: the zoom view is shown at zoomScale() times its size at scale 1 (its frame's size
    // when it is set), centred along a side it does not fill; scaled up, it is dragged about.
    void setZoomView(const std::shared_ptr<View>& view);
    const std::shared_ptr<View>& zoomView() const { return zoomView_; }
    // The zoom view's size at scale 1 (a new picture, say); the scale goes back to the minimum.
    void setZoomBaseSize(gfx::Size size);
    double minimumZoomScale = 1;
    double maximumZoomScale = 1;
    double zoomScale() const { return zoomScale_; }
    bool isZoomed() const { return zoomScale_ > minimumZoomScale + 1e-6; }
    // Scales the zoom view (within the limits) keeping `about` (a point of the zoom view at scale 1)
    // under the middle of the scroll view as far as the edges allow; without it, what is in the
    // middle stays there.
    void setZoomScale(double scale, std::optional<gfx::Point> about = std::nullopt);

    void didMoveToSuperview() override;
    // The views this scroll view keeps out of its tree for reuse (a table's or a collection's pooled
    // cells): they belong to the screen it is in.
    virtual void eachPooledView(const std::function<void(const std::shared_ptr<View>&)>&) const {}

protected:
    virtual void didScroll();

private:
    void installPan();
    void handlePan(GestureRecognizer& g);
    void startDeceleration(gfx::Point velocity, std::optional<gfx::Point> target);
    void step();
    void cameToRest();
    gfx::Point clamp(gfx::Point p) const;
    bool canScrollX() const;
    bool canScrollY() const;
    friend class ScrollPanGate;

    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    std::shared_ptr<View> zoomView_;
    gfx::Size zoomBase_;
    double zoomScale_ = 1;
    bool scrollEnabled_ = true;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<class GestureRecognizerDelegate> panGate_;
    bool tracking_ = false, dragging_ = false, decelerating_ = false, animating_ = false, toTop_ = false;
    gfx::Point dragStart_;
    gfx::Point velocity_;
    std::optional<gfx::Point> target_;
    gfx::Point animFrom_, animTo_;
    double animStart_ = 0;
    double lastStep_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    std::vector<std::pair<int, ScrollObserver>> observers_;
    int nextObserver_ = 1;
    void notify(ScrollPhase phase);
};

}  // namespace ui
