/*
 * Keeps a tree of views on a screen: it swaps the root controller, routes touches and shakes, and
 * renders the layers to images. sendEvent takes status-bar touches out of the event, ties each new
 * touch to the view it hits and to recognizers on that view and its superviews, then delivers to
 * recognizers before views. A touch marked cancelledForView in the first delivery is skipped in
 * the second. The ties are kept on the touch and the recognizer, so later phases follow them
 * without another hit test.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <functional>

#include "platform/ca/Layer.h"
#include "platform/ca/Render.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

namespace ui {

Window::Window(gfx::Size screenSize, double scale) : View(gfx::Rect{{0, 0}, screenSize}), scale_(scale) {
    setBackgroundColor(gfx::Color::black());
}

Window::~Window() = default;

void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
    if (root_ == vc) return;
    bool visible = !isHidden() && isKeyWindow();
    auto old = root_;
    // Asking isViewLoaded first keeps view() from being called on a controller that has not loaded
    // a view, just to remove it.
    if (old && old->isViewLoaded()) {
        if (visible) old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
    }
    root_ = vc;
    if (!vc) return;
    auto v = vc->view();
    v->setFrame(bounds());
    v->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    // The begin and end calls bracket addSubview, so the controller hears of its appearance before
    // its view joins the tree. A root set before the window is key gets these calls from
    // makeKeyAndVisible instead.
    if (visible) vc->beginAppearanceTransition(true, false);
    addSubview(v);
    if (visible) vc->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    // Read before setKeyWindow, after which the answer would be true. Calling this again on the
    // key window therefore sends the root no second appearance.
    bool wasKey = isKeyWindow();
    setHidden(false);
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    if (!wasKey && root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

std::shared_ptr<ViewController> Window::topViewController() const {
    // Follows the chain of presented controllers to the one that presents nothing; without a root
    // the result is null.
    auto vc = root_;
    while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
    return vc;
}

void Window::dispatchMemoryWarning() {
    if (root_) root_->receiveMemoryWarning();
}

gfx::Image Window::snapshot() const {
    // Layout still pending has to run first, or the picture would show views at their old frames.
    View::layoutPendingViews();
    // The last frame's pixels are drawn over once its taker has let it go.
    lastFrame_ = ca::renderToImage(*layer(), scale_, std::move(lastFrame_));
    return lastFrame_;
}

gfx::Image Window::drawFrame(bool whole) const {
    View::layoutPendingViews();
    // Goes through frames_, which carries its state from call to call; lastFrame_ belongs to
    // snapshot alone.
    return frames_.draw(*layer(), scale_, whole);
}

bool Window::writePNG(const std::filesystem::path& path) const {
    View::layoutPendingViews();
    return ca::writePNG(*layer(), scale_, path);
}

void Window::sendShake() {
    // Holds the window for the length of the call, since a handler may drop the last other
    // reference to it.
    auto keep = self<Window>();
    Event event;
    event.type = EventType::Motion;
    event.subtype = EventSubtype::MotionShake;
    event.timestamp = fnd::RunLoop::main().now();
    std::shared_ptr<Responder> target = Responder::firstResponder();
    // Falls back from the first responder to the top controller to the window itself, so target is
    // not null below.
    if (!target) target = topViewController();
    if (!target) target = keep;
    target->motionBegan(event);
    target->motionEnded(event);
}

bool Window::isOnStatusBar(gfx::Point p) const {
    // The bar takes y from 0 up to but not including 20; a touch at y = 20 belongs to the app's
    // views.
    return !Application::shared().statusBarHidden && isKeyWindow() && p.y >= 0 && p.y < kStatusBarHeight && p.x >= 0 &&
           p.x < bounds().width();
}

void Window::statusBarTapped() {
    auto keep = self<Window>();
    // As the system does it: nothing scrolls when more than one shown scroll view would.
    std::vector<std::shared_ptr<ScrollView>> found;
    std::function<void(View&)> walk = [&](View& v) {
        // A hidden or nearly transparent view ends the walk for its whole subtree, as nothing in
        // it is shown.
        if (v.isHidden() || v.alpha() < 0.01) return;
        // The view's bounds are converted to window space, so one lying wholly outside the window
        // does not count.
        if (auto s = dynamic_cast<ScrollView*>(&v);
            s && s->scrollsToTop && !v.convertRectTo(v.bounds(), nullptr).intersection(bounds()).isEmpty())
            found.push_back(s->self<ScrollView>());
        auto subs = v.subviews();
        for (auto& c : subs) walk(*c);
    };
    walk(*this);
    if (found.size() == 1) found.front()->scrollToTopFromStatusBar();
}

void Window::sendEvent(Event& event) {
    if (Application::shared().isIgnoringInteractionEvents()) return;
    auto keep = self<Window>();
    bool statusBarTap = false;
    // The mark is set only when a touch begins and stays with it: a finger that starts on the bar
    // and slides down is still kept from the views, while one that starts below and slides up
    // still reaches them.
    for (auto& t : event.touches)
        if (t->phase == TouchPhase::Began && isOnStatusBar(t->locationInWindow)) t->onStatusBar = true;
    for (auto& t : event.touches)
        if (t->onStatusBar && t->phase == TouchPhase::Ended && isOnStatusBar(t->locationInWindow)) statusBarTap = true;
    auto mine = [](auto& t) { return t->onStatusBar; };
    // The old count tells an event emptied by the removal, which stops below, from one that came
    // without touches, which goes on.
    const size_t before = event.touches.size();
    event.touches.erase(std::remove_if(event.touches.begin(), event.touches.end(), mine), event.touches.end());
    event.allTouches.erase(std::remove_if(event.allTouches.begin(), event.allTouches.end(), mine),
                           event.allTouches.end());
    if (statusBarTap) statusBarTapped();
    if (event.touches.size() != before && event.touches.empty()) return;
    for (auto& t : event.touches) {
        // Only a beginning touch is hit-tested; its later phases stay with the view and
        // recognizers chosen here, wherever the finger goes.
        if (t->phase != TouchPhase::Began) continue;
        t->window = keep;
        auto hit = hitTest(t->locationInWindow, &event);
        // A touch that hits nothing goes to the window itself.
        if (!hit) hit = keep;
        t->view = hit;
        bool onControl = dynamic_cast<Control*>(hit.get()) != nullptr;
        for (View* v = hit.get(); v; v = v->superview().get()) {
            // A copy, because the delegate asked below may change the view's recognizers during
            // the loop.
            auto copy = v->gestureRecognizers();
            for (auto& g : copy) {
                if (!g->isEnabled()) continue;
                if (g->state() != GestureState::Possible && g->state() != GestureState::Began &&
                    g->state() != GestureState::Changed)
                    continue;
                // A recognizer on a view around a control may leave the control its touches; one
                // on the control itself is not held back by this.
                if (onControl && v != hit.get() && g->yieldsToControls()) continue;
                if (auto d = g->delegate.lock(); d && !d->gestureRecognizerShouldReceiveTouch(*g, *t)) continue;
                // Linked both ways: deliverToRecognizers finds a recognizer's touches through
                // touches_, and adding it to the arena puts it among those served.
                t->gestureRecognizers.push_back(g);
                g->touches_.push_back(t);
                GestureArena::shared().add(g);
            }
        }
    }
    GestureArena::shared().setCurrentEvent(&event);
    deliverToRecognizers(event);
    deliverToViews(event);
    // Finished touches are dropped only after both deliveries, so handlers still find them in
    // touches_. Their last point is saved first, since the touch it comes from goes next.
    for (auto& g : GestureArena::shared().active()) {
        auto& ts = g->touches_;
        for (auto& t : ts)
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled)
                g->lastWindowLocation_ = t->locationInWindow;
        ts.erase(
            std::remove_if(ts.begin(), ts.end(),
                           [](auto& t) { return t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled; }),
            ts.end());
    }
    GestureArena::shared().sweep();
    // The event belongs to the caller, so the arena must not keep a pointer to it after this call.
    GestureArena::shared().setCurrentEvent(nullptr);
}

// Sorts a recognizer's own touches by phase and makes one call for each phase that has some.
// Stationary touches travel with the moved ones.
void Window::deliverToRecognizers(Event& event) {
    for (auto& g : GestureArena::shared().active()) {
        Touches began, moved, ended, cancelled;
        for (auto& t : event.touches) {
            bool mine = std::any_of(g->touches_.begin(), g->touches_.end(), [&](auto& x) { return x == t; });
            if (!mine) continue;
            switch (t->phase) {
                case TouchPhase::Began:
                    began.push_back(t);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    moved.push_back(t);
                    break;
                case TouchPhase::Ended:
                    ended.push_back(t);
                    break;
                case TouchPhase::Cancelled:
                    cancelled.push_back(t);
                    break;
            }
        }
        // Asked anew before each call, because the call before may have finished the recognizer:
        // one that fails in touchesMoved gets no touchesEnded from the same event.
        auto live = [&] {
            auto s = g->state();
            return s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
        };
        if (!began.empty() && live()) g->touchesBegan(began, event);
        if (!moved.empty() && live()) g->touchesMoved(moved, event);
        if (!ended.empty() && live()) g->touchesEnded(ended, event);
        if (!cancelled.empty() && live()) g->touchesCancelled(cancelled, event);
    }
}

void Window::deliverToViews(Event& event) {
    // Group by view, keeping the event's order of views.
    std::vector<std::pair<std::shared_ptr<View>, Touches>> groups;
    for (auto& t : event.touches) {
        if (t->cancelledForView) continue;
        auto v = t->view.lock();
        if (!v) continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& p) { return p.first == v; });
        if (it == groups.end())
            groups.push_back({v, {t}});
        else
            it->second.push_back(t);
    }
    for (auto& [v, ts] : groups) {
        Touches began, moved, ended, cancelled;
        for (auto& t : ts) {
            // Checked a second time, since a handler of an earlier group may have set the mark
            // after the grouping.
            if (t->cancelledForView) continue;
            switch (t->phase) {
                case TouchPhase::Began:
                    began.push_back(t);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    moved.push_back(t);
                    break;
                case TouchPhase::Ended:
                    ended.push_back(t);
                    break;
                case TouchPhase::Cancelled:
                    cancelled.push_back(t);
                    break;
            }
        }
        if (!began.empty()) {
            // Set before the call, so code run from touchesBegan already sees the touch as
            // delivered.
            for (auto& t : began) t->deliveredToView = true;
            v->touchesBegan(began, event);
        }
        if (!moved.empty()) v->touchesMoved(moved, event);
        if (!ended.empty()) v->touchesEnded(ended, event);
        if (!cancelled.empty()) v->touchesCancelled(cancelled, event);
    }
}

}  // namespace ui
