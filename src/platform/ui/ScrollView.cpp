/*
 * Moves a content area by changing the bounds origin, driven by a pan, by animation or by
 * deceleration. Movement goes through setContentOffset(), whose didScroll() informs the image
 * loader, the delegate and then the observers. handlePan() follows the finger and on release
 * either rests or calls startDeceleration(); from there a repeating timer calls step() until the
 * content settles. Animated offsets share that timer and step(), and stopScrolling() ends either
 * kind of movement.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

namespace {
constexpr double kStep = 1.0 / 60;
constexpr double kAnimationDuration = 0.3;
// In points per second. Coasting ends below this speed, while a release must exceed five times it,
// 50, to start coasting.
constexpr double kStopSpeed = 10;
}  // namespace

// Lets the pan begin only along an axis the scroll view can move in.
class ScrollPanGate : public GestureRecognizerDelegate {
public:
    std::weak_ptr<ScrollView> scroll;
    bool gestureRecognizerShouldBegin(GestureRecognizer& g) override {
        auto s = scroll.lock();
        if (!s || !s->scrollEnabled_) return false;
        gfx::Point t = static_cast<PanGestureRecognizer&>(g).translationInView(nullptr);
        // The larger part of the translation picks the axis, and a tie counts as vertical. A
        // mostly sideways pan over a list that moves only up and down is thus refused.
        bool horizontal = std::abs(t.x) > std::abs(t.y);
        return horizontal ? s->canScrollX() : s->canScrollY();
    }
};

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = PanGestureRecognizer::create();
}

ScrollView::~ScrollView() {
    if (timer_) timer_->invalidate();
}

void ScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    if (pan_) pan_->setEnabled(e);
}

bool ScrollView::canScrollX() const {
    return alwaysBounceHorizontal ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() + 0.5;
}

bool ScrollView::canScrollY() const {
    return alwaysBounceVertical ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() + 0.5;
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

gfx::Point ScrollView::maximumContentOffset() const {
    gfx::Point mn = minimumContentOffset();
    gfx::Rect b = bounds();
    // Content 1000 high with a bottom inset of 44 in a view of 600 ends at 444. Shorter content
    // would give a value below the minimum; std::max then pins both limits together, which also
    // keeps the range valid for std::clamp in clamp().
    return {std::max(mn.x, contentSize_.width + contentInset_.right - b.width()),
            std::max(mn.y, contentSize_.height + contentInset_.bottom - b.height())};
}

gfx::Point ScrollView::clamp(gfx::Point p) const {
    gfx::Point mn = minimumContentOffset(), mx = maximumContentOffset();
    return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y)};
}

void ScrollView::didMoveToSuperview() { installPan(); }

// Installed once the view is shared: the gate and the action hold it weakly.
void ScrollView::installPan() {
    if (pan_ && pan_->view().get() != this) {
        auto gate = std::make_shared<ScrollPanGate>();
        gate->scroll = self<ScrollView>();
        panGate_ = gate;
        pan_->delegate = gate;
        std::weak_ptr<ScrollView> weak = self<ScrollView>();
        pan_->addAction([weak](GestureRecognizer& g) {
            if (auto me = weak.lock()) me->handlePan(g);
        });
        addGestureRecognizer(pan_);
    }
}

// Does not clamp, because drags and the spring-back need offsets beyond the edges; callers that
// want the limits clamp first. An unchanged offset returns early and sends no notices.
void ScrollView::setContentOffset(gfx::Point offset) {
    installPan();
    gfx::Rect b = bounds();
    if (b.origin == offset) return;
    setBounds({offset, b.size});
    didScroll();
}

void ScrollView::didScroll() {
    setNeedsLayout();
    // Views that come into sight take back the pictures they were left without.
    ImageLoader::shared().scrolled(*this);
    if (auto d = scrollDelegate()) d->scrollViewDidScroll(*this);
    notify(ScrollPhase::Scrolled);
}

int ScrollView::addScrollObserver(ScrollObserver fn) {
    observers_.push_back({nextObserver_, std::move(fn)});
    return nextObserver_++;
}

void ScrollView::removeScrollObserver(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](auto& o) { return o.first == id; }),
                     observers_.end());
}

void ScrollView::notify(ScrollPhase phase) {
    // Iterating over a copy lets an observer add or remove observers during the call. One removed
    // meanwhile is still called in this round.
    auto copy = observers_;
    for (auto& [id, fn] : copy) fn(*this, phase);
}

void ScrollView::setZoomView(const std::shared_ptr<View>& view) {
    zoomView_ = view;
    setZoomBaseSize(view ? view->frame().size : gfx::Size{});
}

void ScrollView::setZoomBaseSize(gfx::Size size) {
    zoomBase_ = size;
    zoomScale_ = 0;  // laid out afresh whatever the scale was
    setZoomScale(minimumZoomScale, gfx::Point{size.width / 2, size.height / 2});
}

void ScrollView::setZoomScale(double scale, std::optional<gfx::Point> about) {
    if (!zoomView_) return;
    const gfx::Size b = bounds().size;
    if (!about) {
        // The zoom view's point now in the middle of the scroll view, at scale 1.
        gfx::Rect f = zoomView_->frame();
        gfx::Point mid{contentOffset().x + b.width / 2, contentOffset().y + b.height / 2};
        // Undoes the current scale to get a point at scale 1; a scale of 0 counts as 1 to avoid
        // dividing by zero.
        double k = zoomScale_ > 0 ? zoomScale_ : 1;
        about = gfx::Point{(mid.x - f.x()) / k, (mid.y - f.y()) / k};
    }
    // The inner std::max keeps the range valid when the maximum is set below the minimum.
    zoomScale_ = std::clamp(scale, minimumZoomScale, std::max(minimumZoomScale, maximumZoomScale));
    const gfx::Size scaled{zoomBase_.width * zoomScale_, zoomBase_.height * zoomScale_};
    const gfx::Size content{std::max(scaled.width, b.width), std::max(scaled.height, b.height)};
    const gfx::Point origin{(content.width - scaled.width) / 2, (content.height - scaled.height) / 2};
    zoomView_->setFrame({origin, scaled});
    // Set before the offset, since clamp() reads the content size.
    contentSize_ = content;
    // Example: base size 300 x 200, view 300 x 600, scale 2, about (150, 100). The scaled size is
    // 600 x 400, the content 600 x 600 and the origin (0, 100), so the offset is (150, 0).
    setContentOffset(
        clamp({origin.x + about->x * zoomScale_ - b.width / 2, origin.y + about->y * zoomScale_ - b.height / 2}));
    setNeedsDisplay();
}

void ScrollView::setContentSize(gfx::Size size) {
    contentSize_ = size;
    // The offset is unchanged, so this only makes sure the pan is installed. No notice comes from
    // it, hence the explicit one below, which lets the footer move to the new end of the content.
    setContentOffset(contentOffset());
    setNeedsLayout();
    notify(ScrollPhase::Scrolled);
}

void ScrollView::setContentInset(const gfx::EdgeInsets& insets) {
    gfx::Point o = contentOffset();
    double dy = insets.top - contentInset_.top;
    contentInset_ = insets;
    // Keeps content where it was on screen, as an inset change at the top would move it.
    if (o.y <= -(insets.top - dy) + 0.5) o.y -= dy;
    setContentOffset(o);
}

void ScrollView::stopScrolling() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    animating_ = decelerating_ = toTop_ = false;
}

bool ScrollView::scrollToTopFromStatusBar() {
    auto keep = self<ScrollView>();
    if (auto d = scrollDelegate(); d && !d->scrollViewShouldScrollToTop(*this)) return false;
    setContentOffsetAnimated({contentOffset().x, -contentInset_.top}, true);
    // Set after the call above, whose stopScrolling() clears the flag.
    toTop_ = true;
    return true;
}

void ScrollView::setContentOffsetAnimated(gfx::Point offset, bool animated) {
    stopScrolling();
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    setContentOffset(contentOffset());  // installs the pan
    animating_ = true;
    animFrom_ = contentOffset();
    animTo_ = offset;
    animStart_ = fnd::RunLoop::main().now();
    // The repeating timer must not own the view, or the destructor that invalidates it would not
    // run.
    std::weak_ptr<ScrollView> weak = self<ScrollView>();
    timer_ = fnd::Timer::scheduled(kStep, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->step();
    });
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    gfx::Rect b = bounds();
    gfx::Point o = b.origin;
    if (rect.maxY() > b.maxY()) o.y = rect.maxY() - b.height();
    // Tested second, so a rectangle taller than the view shows its top. In a view of 600 at offset
    // 0, one from 100 to 900 first gives 300, then 100; one from 700 to 750 gives 150.
    if (rect.y() < o.y) o.y = rect.y();
    if (rect.maxX() > b.maxX()) o.x = rect.maxX() - b.width();
    if (rect.x() < o.x) o.x = rect.x();
    setContentOffsetAnimated(clamp(o), animated);
}

void ScrollView::handlePan(GestureRecognizer&) {
    // Delegates and observers called below may release the last outside reference to the view.
    auto keep = self<ScrollView>();
    auto d = scrollDelegate();
    switch (pan_->state()) {
        case GestureState::Began: {
            // A new drag catches content that is still moving, so dragStart_ is taken from a
            // settled offset.
            stopScrolling();
            tracking_ = dragging_ = true;
            dragStart_ = contentOffset();
            if (d) d->scrollViewWillBeginDragging(*this);
            notify(ScrollPhase::DragBegan);
            [[fallthrough]];
        }
        case GestureState::Changed: {
            // In the content's own space the translation would move with the content.
            gfx::Point t = pan_->translationInView(nullptr);
            // Computed from the start of the drag and not from the last offset, so the halving
            // below does not add up over successive events.
            gfx::Point o{canScrollX() ? dragStart_.x - t.x : dragStart_.x,
                         canScrollY() ? dragStart_.y - t.y : dragStart_.y};
            gfx::Point c = clamp(o);
            if (bounces)
                o = {c.x + (o.x - c.x) / 2, c.y + (o.y - c.y) / 2};
            else
                o = c;
            setContentOffset(o);
            break;
        }
        case GestureState::Ended:
        case GestureState::Cancelled: {
            tracking_ = false;
            // The offset moves against the finger, hence the sign change.
            gfx::Point v = pan_->velocityInView(nullptr) * -1;
            if (!canScrollX()) v.x = 0;
            if (!canScrollY()) v.y = 0;
            std::optional<gfx::Point> target;
            if (pagingEnabled) {
                gfx::Size page = bounds().size;
                gfx::Point o = contentOffset();
                auto pick = [](double off, double start, double size, double speed) {
                    if (size <= 0) return off;
                    double idx = (off - 0) / size;
                    // The page the drag started on. A flick above 300 points per second goes one
                    // page from there, however far the finger moved; a slower release takes the
                    // nearest page. With pages of 320, start 320 and offset 400, speed 500 gives
                    // 640 and speed 100 gives 320.
                    double base = std::floor((start + size / 2) / size);
                    if (speed > 300)
                        idx = base + 1;
                    else if (speed < -300)
                        idx = base - 1;
                    else
                        idx = std::round(idx);
                    return idx * size;
                };
                target = clamp({pick(o.x, dragStart_.x, page.width, v.x), pick(o.y, dragStart_.y, page.height, v.y)});
            }
            gfx::Point projected = target.value_or(clamp(contentOffset()));
            if (!target) {
                // Sums the shrinking speed over time: a rate of 0.998 gives 0.5, so 1000 points
                // per second is projected to travel 500 points.
                double k = 1.0 / (1.0 - decelerationRate) / 1000.0;  // distance per speed
                projected = clamp(contentOffset() + v * k);
            }
            gfx::Point wanted = projected;
            if (d) d->scrollViewWillEndDragging(*this, v, wanted);
            // A target the delegate leaves alone stays a mere projection and the content coasts
            // freely; a changed one is animated to.
            if (!(wanted == projected)) target = wanted;
            // Cleared before the notice so that a refresh header starting now sees no drag and
            // animates its offset.
            dragging_ = false;
            notify(ScrollPhase::DragEnded);
            // Content beyond an edge has to spring back even when released without speed.
            bool outside = !(clamp(contentOffset()) == contentOffset());
            bool decelerate = target.has_value() || outside || std::hypot(v.x, v.y) > kStopSpeed * 5;
            if (d) d->scrollViewDidEndDragging(*this, decelerate);
            if (decelerate)
                startDeceleration(v, target);
            else
                cameToRest();
            break;
        }
        default:
            break;
    }
}

void ScrollView::startDeceleration(gfx::Point velocity, std::optional<gfx::Point> target) {
    decelerating_ = true;
    velocity_ = velocity;
    target_ = target;
    animFrom_ = contentOffset();
    // lastStep_ starts at the release, so the first step covers just the time since then.
    animStart_ = lastStep_ = fnd::RunLoop::main().now();
    if (auto d = scrollDelegate()) d->scrollViewWillBeginDecelerating(*this);
    std::weak_ptr<ScrollView> weak = self<ScrollView>();
    timer_ = fnd::Timer::scheduled(kStep, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->step();
    });
}

// Pictures of views scrolled wholly out of sight go until they scroll back (not while moving: a
// drag back and forth would decode them again and again).
void ScrollView::cameToRest() {
    // The delegate, told just before, may already have begun another movement.
    if (tracking_ || dragging_ || decelerating_ || animating_) return;
    ImageLoader::shared().scrolledToRest(*this);
}

void ScrollView::step() {
    auto keep = self<ScrollView>();
    double now = fnd::RunLoop::main().now();
    if (animating_ || (decelerating_ && target_)) {
        gfx::Point to = animating_ ? animTo_ : *target_;
        double t = std::min(1.0, (now - animStart_) / kAnimationDuration);
        // Eases out: halfway through the time, e is 1 - 0.125 = 0.875, so a move from 0 to 200 is
        // already at 175.
        double e = 1 - (1 - t) * (1 - t) * (1 - t);
        const gfx::Point want = animFrom_ + (to - animFrom_) * e;
        setContentOffset(want);
        // The delegate moved the content itself (a carousel re-centring on its new page): going on
        // from where the animation started would page it again.
        if (t < 1 && contentOffset() == want) return;
        // Saved first because stopScrolling() clears them. Stopping comes before the delegate
        // calls, so a scroll the delegate starts there is not cancelled.
        bool wasAnimating = animating_, wasToTop = toTop_;
        stopScrolling();
        if (auto d = scrollDelegate()) {
            if (wasToTop)
                d->scrollViewDidScrollToTop(*this);
            else if (wasAnimating)
                d->scrollViewDidEndScrollingAnimation(*this);
            else
                d->scrollViewDidEndDecelerating(*this);
        }
        cameToRest();
        return;
    }
    if (!decelerating_) return;
    double dt = std::max(0.0, now - lastStep_);
    lastStep_ = now;
    // Decay follows elapsed time, not the number of steps: at 0.998 a step of 1/60 second keeps
    // about 0.967 of the speed, and a late step loses more.
    double keepFactor = std::pow(decelerationRate, dt * 1000);
    gfx::Point o = contentOffset() + velocity_ * dt;
    velocity_ = velocity_ * keepFactor;
    gfx::Point c = clamp(o);
    if (!(c == o)) {
        if (!bounces) {
            o = c;
            velocity_ = {};
        } else {
            // Beyond an edge: the speed dies fast and the content springs back.
            velocity_ = velocity_ * 0.5;
            o = c + (o - c) * 0.75;
            // The overshoot shrinks by a quarter a step, 20 to 15, and alone would never reach
            // zero. The snap lets the check below find the content inside its limits and stop.
            if (std::abs(o.x - c.x) < 0.5 && std::abs(o.y - c.y) < 0.5) o = c;
        }
    }
    setContentOffset(o);
    if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed && clamp(o) == o) {
        stopScrolling();
        if (auto d = scrollDelegate()) d->scrollViewDidEndDecelerating(*this);
        cameToRest();
    }
}

}  // namespace ui
