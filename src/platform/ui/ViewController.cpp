/*
 * Loads a controller's view on demand, keeps the tree of parents and children, and drives modal
 * screens with their appearance callbacks. Presenting and dismissing both place a frame change
 * between beginAppearanceTransition and endAppearanceTransition, which pass the transition on to
 * children. A controller holds its children and its presented controller strongly, while the links
 * back to parent and presenter are weak.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() { removeOverlays(*this); }

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        // Keeps the controller alive if loadView or viewDidLoad drops the last outside reference.
        auto keep = self<ViewController>();
        loadView();
        if (!view_) setView(View::create());
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> v) {
    // The old link is cleared before the new one is set, so passing the same view again leaves it
    // linked.
    if (view_) view_->viewController_.reset();
    view_ = std::move(v);
    if (view_) view_->viewController_ = weakSelf<ViewController>();
}

void ViewController::loadView() {
    gfx::Size screen = Window::kSmallScreen;
    if (auto w = Application::shared().keyWindow()) screen = w->screenSize();
    auto v = View::create(gfx::Rect{{0, 0}, screen});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void ViewController::didReceiveMemoryWarning() {
    // A view that is in a window stays. After a drop, the next view() call runs loadView and
    // viewDidLoad again.
    if (view_ && !view_->window()) {
        view_->viewController_.reset();
        view_.reset();
        viewDidUnload();
    }
}

void ViewController::receiveMemoryWarning() {
    auto keep = self<ViewController>();
    // Iterates over a copy, so a handler may add or remove children without invalidating the loop.
    auto kids = children_;
    for (auto& c : kids) c->receiveMemoryWarning();
    if (presented_) presented_->receiveMemoryWarning();
    didReceiveMemoryWarning();
}

void ViewController::setTitle(const std::string& t) {
    title_ = t;
    navigationItem()->setTitle(t);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = NavigationItem::create();
        navigationItem_->setTitle(title_);
    }
    return navigationItem_;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child->parent_.lock().get() == this) return;
    // Leaves the old parent first, so the child isn't listed under two parents.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weakSelf<ViewController>();
}

void ViewController::removeFromParentViewController() {
    auto p = parent_.lock();
    if (!p) return;
    // Erasing from the parent's list may release the last other reference, and members are still
    // used after it.
    auto keep = self<ViewController>();
    removeOverlays(*this);
    auto& c = p->children_;
    c.erase(std::remove(c.begin(), c.end(), keep), c.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller gets an enclosing one rather
    // than itself, and the nearest wins.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto n = std::dynamic_pointer_cast<NavigationController>(p)) return n;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto t = std::dynamic_pointer_cast<TabBarController>(p)) return t;
    return nullptr;
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    if (view_) {
        if (auto s = view_->superview()) return s;
    }
    return parent_.lock();
}

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() {
    std::vector<std::shared_ptr<ViewController>> out;
    // Tests and reads view_ directly, so collecting children doesn't load a view. A child whose
    // view lies outside this one's tree is left out.
    for (auto& c : children_)
        if (c->isViewLoaded() && view_ && c->view_->isDescendantOf(view_.get())) out.push_back(c);
    return out;
}

// The state changes before the callback, so a repeated call in the same direction returns early. A
// reversal is accepted: Appearing followed by a call with false becomes Disappearing, and the end
// then reports viewDidDisappear without a viewDidAppear.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keep = self<ViewController>();
    if (appearing) {
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : appearanceChildren()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keep = self<ViewController>();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    // Goes through children_ rather than appearanceChildren(), so a child whose view left the tree
    // during the transition still gets its end. Children with no transition open return at once.
    for (auto& c : children_) c->endAppearanceTransition();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion) {
    if (!vc) return;
    // Presentations form a chain: if A already shows B, asking A to present C makes B's side
    // present it.
    if (presented_) {
        presented_->presentViewController(vc, animated, std::move(completion));
        return;
    }
    // The presenter is the outermost container of this screen.
    auto presenter = self<ViewController>();
    while (auto p = presenter->parent_.lock()) presenter = p;
    if (presenter.get() != this) {
        presenter->presentViewController(vc, animated, std::move(completion));
        return;
    }
    std::shared_ptr<Window> window = view()->window();
    // A presenter whose view is in no window uses the key window; with neither, it returns before
    // any presentation state is set.
    if (!window) window = Application::shared().keyWindow();
    if (!window) return;
    presented_ = vc;
    vc->presenting_ = presenter;
    vc->beingPresented_ = true;
    auto v = vc->view();
    gfx::Rect full = window->bounds();
    // An animated screen starts one window height down: in a window 480 high it slides from y =
    // 480 to y = 0.
    v->setFrame(animated ? full.offset(0, full.height()) : full);
    vc->beginAppearanceTransition(true, animated);
    beginAppearanceTransition(false, animated);
    window->addSubview(v);
    std::weak_ptr<ViewController> weakPresenter = presenter;
    // Holds the presenter weakly, so it may go away during the animation, but vc strongly, so its
    // transition gets ended. The presenter's disappearance ends before vc's appearance does.
    auto finish = [weakPresenter, vc, completion = std::move(completion)](bool) {
        vc->beingPresented_ = false;
        if (auto p = weakPresenter.lock()) p->endAppearanceTransition();
        vc->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated)
        View::animate(
            kTransitionDuration, [v, full] { v->setFrame(full); }, finish);
    else
        finish(true);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto keep = self<ViewController>();
    // With nothing presented here, the request goes to the presenter, or else up through the
    // parent. A child nested in a modal screen can therefore dismiss that whole screen.
    if (!presented_) {
        if (auto p = presenting_.lock())
            p->dismissViewController(animated, std::move(completion));
        else if (auto parent = parent_.lock())
            parent->dismissViewController(animated, std::move(completion));
        return;
    }
    auto vc = presented_;
    // presented_ stays set until the animation ends, so this flag is what turns away a second
    // dismissal meanwhile.
    if (vc->beingDismissed_) return;
    removeOverlays(*vc);
    // Whatever the presented controller presents goes with it.
    if (vc->presented_) vc->dismissViewController(false);
    vc->beingDismissed_ = true;
    vc->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
    auto v = vc->view();
    std::weak_ptr<ViewController> weakSelfPtr = keep;
    auto finish = [weakSelfPtr, vc, v, completion = std::move(completion)](bool) {
        v->removeFromSuperview();
        vc->beingDismissed_ = false;
        vc->endAppearanceTransition();
        vc->presenting_.reset();
        if (auto me = weakSelfPtr.lock()) {
            // Cleared only if it still refers to vc, so a different controller stored there
            // meanwhile is kept.
            if (me->presented_ == vc) me->presented_.reset();
            me->endAppearanceTransition();
        }
        if (completion) completion();
    };
    if (animated) {
        gfx::Rect f = v->frame();
        View::animate(
            kTransitionDuration, [v, f] { v->setFrame(f.offset(0, f.height())); }, finish);
    } else {
        finish(true);
    }
}

}  // namespace ui
