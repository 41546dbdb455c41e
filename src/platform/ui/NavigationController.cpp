/*
 * Keeps a stack of screens and moves between them. Push, pop and replace first finish any slide
 * still running, then change the stack, then hand over to transition, which updates the bar,
 * places the views and stores the closing work in finishTransition_. That closure runs at once
 * without animation, or when the slide ends, or early when another move begins. While it is set
 * the controller counts as transitioning, which holds back the edge drag and the layout of the top
 * view. Before the view is loaded, moves change only the stack, the bar and the parent links, and
 * loadView later shows whatever is on top.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kEdgeWidth = 20;

// The edge pan starts only near the left edge and when there is something to pop.
class EdgePanGate : public GestureRecognizerDelegate {
public:
    // Weak because the controller owns the recognizer, whose action owns this gate; a strong
    // pointer would close the circle and none of them would be freed.
    std::weak_ptr<NavigationController> nav;
    bool gestureRecognizerShouldBegin(GestureRecognizer& g) override {
        auto n = nav.lock();
        if (!n || n->viewControllers().size() < 2 || n->isTransitioning()) return false;
        auto* pan = static_cast<PanGestureRecognizer*>(&g);
        // Subtracting the distance moved gives the point where the finger went down. A finger now
        // at x 30 that has moved 14 started at 16, within the 20-point edge, so the pan may begin
        // if it moves to the right.
        gfx::Point start = pan->locationInView(n->view().get()) - pan->translationInView(n->view().get());
        return start.x <= kEdgeWidth && pan->translationInView(nullptr).x > 0;
    }
};
}  // namespace

NavigationController::NavigationController() = default;
NavigationController::~NavigationController() = default;

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = NavigationBar::create();
        std::weak_ptr<NavigationController> weak = self<NavigationController>();
        bar_->onBack = [weak] {
            if (auto me = weak.lock()) me->popViewController(true);
        };
    }
    return bar_;
}

const std::shared_ptr<PanGestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
    if (!edgePan_) {
        edgePan_ = PanGestureRecognizer::create();
        auto gate = std::make_shared<EdgePanGate>();
        gate->nav = self<NavigationController>();
        // The recognizer keeps its gate alive through an owned action.
        edgePan_->delegate = gate;
        std::weak_ptr<NavigationController> weak = self<NavigationController>();
        edgePan_->addAction([weak, gate](GestureRecognizer&) {
            if (auto me = weak.lock()) me->handleEdgePan();
        });
    }
    return edgePan_;
}

// The views do not follow the finger; only the end of the drag counts. In a view 320 wide, a drag
// of more than about 106.7 points or a speed over 500 to the right pops with the normal animation.
void NavigationController::handleEdgePan() {
    auto& pan = *edgePan_;
    if (pan.state() != GestureState::Ended) return;
    double dx = pan.translationInView(nullptr).x;
    double vx = pan.velocityInView(nullptr).x;
    if (dx > view()->bounds().width() / 3 || vx > 500) popViewController(true);
}

void NavigationController::loadView() {
    ViewController::loadView();
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    auto& bar = navigationBar();
    bar->setFrame({0, 0, v->bounds().width(), NavigationBar::kStatusBarHeight + NavigationBar::kBarHeight});
    bar->setHidden(barHidden_);
    v->addSubview(bar);
    v->addGestureRecognizer(interactivePopGestureRecognizer());
    // Screens put on the stack before this view existed were not given a place in it, so the top
    // one is inserted here, under the bar.
    if (auto top = topViewController()) {
        auto tv = top->view();
        tv->setFrame(contentFrame(*top));
        v->insertSubviewBelow(tv, bar.get());
    }
    updateBar();
}

// A screen fills the whole view when the bar is hidden, or when the bar is translucent and the
// screen extends under its top edge. Otherwise it starts 64 points down: a view 568 high leaves
// 504.
gfx::Rect NavigationController::contentFrame(ViewController& vc) const {
    gfx::Rect b = const_cast<NavigationController*>(this)->view()->bounds();
    bool under = barHidden_ || (bar_ && bar_->translucent && (vc.edgesForExtendedLayout & RectEdge::Top));
    double top = under ? 0 : NavigationBar::kStatusBarHeight + NavigationBar::kBarHeight;
    return {0, top, b.width(), b.height() - top};
}

void NavigationController::viewDidLayoutSubviews() {
    auto v = view();
    auto& bar = navigationBar();
    bar->setFrame({0, 0, v->bounds().width(), NavigationBar::kStatusBarHeight + NavigationBar::kBarHeight});
    // During a slide the frames belong to the animation, so they are left alone; the closing step
    // sets the final frame from the bounds of that time.
    if (!isTransitioning())
        if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(contentFrame(*top));
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() {
    if (auto top = topViewController()) return {top};
    return {};
}

void NavigationController::updateBar() {
    auto& bar = navigationBar();
    std::shared_ptr<NavigationItem> item, back;
    if (!stack_.empty()) item = stack_.back()->navigationItem();
    // The back item comes from the screen just under the top. With a single screen it stays null,
    // and the bar shows no back button.
    if (stack_.size() >= 2) back = stack_[stack_.size() - 2]->navigationItem();
    bar->setItems(item, back);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Stored before the loaded check so that loadView can apply it later, and before contentFrame,
    // which reads it.
    barHidden_ = hidden;
    if (!isViewLoaded()) return;
    auto& bar = navigationBar();
    bar->setHidden(hidden);
    if (auto top = topViewController(); top && top->isViewLoaded()) {
        auto tv = top->view();
        gfx::Rect f = contentFrame(*top);
        if (animated)
            View::animate(kTransitionDuration * 0.66, [tv, f] { tv->setFrame(f); });
        else
            tv->setFrame(f);
    }
}

void NavigationController::completePendingTransition() {
    if (!finishTransition_) return;
    // The member is emptied before the call, so isTransitioning() is already false for the
    // callbacks, and one that pushes or pops does not run this closure a second time. The explicit
    // null is needed because a moved-from std::function may still hold something.
    auto fn = std::move(finishTransition_);
    finishTransition_ = nullptr;
    fn();
}

// Expects the caller to have changed the stack already. The screens in removed are off the stack
// but stay children until the closing step, so their views can still slide out. With forward the
// new view comes in from the right, otherwise from the left.
void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool forward, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> removed, Completion completion) {
    // Delegate and appearance callbacks below may drop the last outside reference to this
    // controller; this one keeps it alive until the method returns.
    auto keep = self<NavigationController>();
    // A screen leaving the stack takes its overlays with it at once, not after the slide.
    for (auto& r : removed) removeOverlays(*r);
    updateBar();
    bool loaded = isViewLoaded();
    bool visible = isViewVisible();
    // With no view loaded, or the same screen on top as before, there is nothing to slide. The
    // parent calls and the completion run right away, without delegate or appearance calls.
    if (!loaded || from == to) {
        for (auto& r : removed) {
            r->willMoveToParentViewController(nullptr);
            r->removeFromParentViewController();
        }
        if (to) to->didMoveToParentViewController(this);
        if (completion) completion();
        return;
    }
    // Outside a window nobody would see the slide, so the move is finished at once.
    animated = animated && view()->window() != nullptr;
    auto container = view();
    auto toView = to ? to->view() : nullptr;
    auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    gfx::Rect w = container->bounds();
    if (toView) {
        gfx::Rect f = contentFrame(*to);
        // In a view 320 wide, a push starts the new view at 320 and a pop starts the uncovered one
        // at -96. The shorter way makes the lower screen seem to move more slowly.
        toView->setFrame(animated ? f.offset(forward ? w.width() : -w.width() * 0.3, 0) : f);
        // On a pop the new view goes beneath the leaving one, which slides away and uncovers it.
        // In both cases the bar stays on top.
        if (forward || !fromView)
            container->insertSubviewBelow(toView, bar_.get());
        else
            container->insertSubviewBelow(toView, fromView.get());
    }
    if (auto d = delegate.lock(); d && to) d->willShowViewController(*this, *to, animated);
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    // The closure is stored in the controller itself, so it holds it weakly to avoid a cycle. The
    // screens are held strongly and so outlive the slide even when nothing else keeps them.
    std::weak_ptr<NavigationController> weak = keep;
    finishTransition_ = [weak, from, to, fromView, toView, visible, animated, removed, completion]() {
        auto me = weak.lock();
        if (!me) return;
        if (fromView && fromView != toView) {
            fromView->removeAllAnimations();
            fromView->removeFromSuperview();
        }
        if (toView) {
            toView->removeAllAnimations();
            toView->setFrame(me->contentFrame(*to));
        }
        // Uses the visibility noted at the start, so each begin call gets its matching end even if
        // the controller was shown or hidden in between.
        if (visible) {
            if (from) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        for (auto& r : removed) {
            r->willMoveToParentViewController(nullptr);
            r->removeFromParentViewController();
        }
        if (to) to->didMoveToParentViewController(me.get());
        if (auto d = me->delegate.lock(); d && to) d->didShowViewController(*me, *to, animated);
        if (completion) completion();
    };
    // Goes through the same closure as the animated case, so the order of calls is the same; here
    // the completion has run before the method returns.
    if (!animated) {
        completePendingTransition();
        return;
    }
    gfx::Rect target = toView ? contentFrame(*to) : gfx::Rect{};
    View::animate(
        kTransitionDuration,
        [&] {
            if (toView) toView->setFrame(target);
            if (fromView) {
                gfx::Rect f = fromView->frame();
                fromView->setFrame(f.offset(forward ? -w.width() * 0.3 : w.width(), 0));
            }
        },
        [weak](bool) {
            if (auto me = weak.lock()) me->completePendingTransition();
        });
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                              Completion completion) {
    // A null screen or one already on the stack is ignored, and the completion is then not called.
    if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) return;
    completePendingTransition();
    auto from = topViewController();
    addChildViewController(vc);
    stack_.push_back(vc);
    // The first screen has nothing to slide over, so it appears without animation.
    transition(from, vc, true, animated && from != nullptr, {}, std::move(completion));
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated, Completion completion) {
    completePendingTransition();
    // The root screen cannot be popped: the result is null and the completion is not called.
    if (stack_.size() < 2) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    transition(from, stack_.back(), false, animated, {from}, std::move(completion));
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* vc,
                                                                                       bool animated,
                                                                                       Completion completion) {
    completePendingTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& x) { return x.get() == vc; });
    // Nothing happens when the screen is not on the stack or is already on top; the completion is
    // not called then either.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Copied before the erase, which drops the stack's own references. Going back to B in A, B, C,
    // D gives C and D, in stack order.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(from, stack_.back(), false, animated, popped, std::move(completion));
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated,
                                                                                           Completion completion) {
    // Also protects front(), which must not be called on an empty vector.
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated, std::move(completion));
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated) {
    completePendingTransition();
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& old : stack_)
        if (std::find(vcs.begin(), vcs.end(), old) == vcs.end()) removed.push_back(old);
    // Screens that stay keep their parent link and are not added twice. Going from A, B, C to A, D
    // removes B and C and adds only D.
    for (auto& vc : vcs)
        if (vc->parentViewController().get() != this) addChildViewController(vc);
    stack_ = vcs;
    auto to = topViewController();
    // Slides back only when the current top is still in the new list, now below another screen; a
    // top that was dropped gives a forward slide.
    bool forward = !from || std::find(vcs.begin(), vcs.end(), from) == vcs.end() ? true : false;
    transition(from, to, forward, animated && from != nullptr, removed, nullptr);
}

void NavigationController::removeViewController(const ViewController* vc) {
    if (!vc) return;
    if (topViewController().get() == vc) {
        popViewController(false);
        return;
    }
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& x) { return x.get() == vc; });
    if (it == stack_.end()) return;
    // Holds the screen through the two parent calls after the stack lets go of it.
    auto keep = *it;
    stack_.erase(it);
    keep->willMoveToParentViewController(nullptr);
    keep->removeFromParentViewController();
    // The removed screen may have been the one just under the top, which supplies the back
    // button's title.
    updateBar();
}

}  // namespace ui
