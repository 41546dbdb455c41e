/*
 * Keeps a tree of views, each backed by a layer that holds its geometry and appearance. A
 * superview owns its subviews and they point back to it with raw pointers, so attaching, removing
 * and destroying keep both links and the layer tree in step. The setters for geometry, alpha and
 * background colour write the layer first, then hand the old and new values to the current
 * ViewAnimation, if there is one. A size change autoresizes the subviews and queues the view for
 * layout; a run loop observer works through that queue, outer views first.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/ca/Layer.h"
#include "platform/ca/Render.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/FontPages.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowTimer.h"

namespace ui {

namespace {
// Views waiting for layoutPendingViews, shared by all trees. Entries are weak, so a view that dies
// while queued is skipped, not kept alive.
std::vector<std::weak_ptr<View>>& pendingLayout() {
    static std::vector<std::weak_ptr<View>> views;
    return views;
}

// The number of superviews above a view: 0 for a root, 2 for a grandchild of the root.
int depthOf(const View* v) {
    int d = 0;
    for (auto s = v->superview(); s; s = s->superview()) ++d;
    return d;
}
}  // namespace

View::View(const gfx::Rect& frame) : layer_(ca::Layer::create()) { setup(frame); }

View::View(const gfx::Rect& frame, std::shared_ptr<ca::Layer> layer) : layer_(std::move(layer)) { setup(frame); }

void View::setup(const gfx::Rect& frame) {
    installLoopObservers();
    // The view's own setters report changes to the current ViewAnimation, so the layer must not
    // start animations by itself.
    layer_->implicitAnimations = false;
    layer_->setFrame(frame);
    // The layer never outlives its use by this view in practice; the
    // destructor unhooks it in case someone keeps it.
    layer_->drawFn = [this](gfx::Context& ctx, const gfx::Rect& b) { draw(ctx, b); };
}

View::~View() {
    layer_->drawFn = nullptr;
    // Subviews and recognizers may have other owners and outlive this view, so their raw back
    // pointers are cleared here.
    for (auto& s : subviews_) s->superview_ = nullptr;
    for (auto& g : recognizers_) g->view_ = nullptr;
}

std::shared_ptr<View> View::superview() const {
    return superview_ ? std::static_pointer_cast<View>(superview_->weak_from_this().lock()) : nullptr;
}

// Geometry

gfx::Rect View::frame() const { return layer_->frame(); }

void View::setFrame(const gfx::Rect& f) {
    // Both old values are read before the layer changes, since an animation needs its starting
    // point.
    gfx::Rect oldBounds = layer_->bounds();
    gfx::Point oldPos = layer_->position();
    layer_->setFrame(f);
    if (auto* anim = ViewAnimation::current()) {
        if (!(oldPos == layer_->position())) anim->record(*layer_, "position", oldPos, layer_->position());
        if (!(oldBounds == layer_->bounds())) anim->record(*layer_, "bounds", oldBounds, layer_->bounds());
    }
    if (!(oldBounds.size == layer_->bounds().size)) boundsSizeChanged(oldBounds.size);
}

gfx::Rect View::bounds() const { return layer_->bounds(); }

void View::setBounds(const gfx::Rect& b) {
    gfx::Rect old = layer_->bounds();
    if (old == b) return;
    layer_->setBounds(b);
    if (auto* anim = ViewAnimation::current()) anim->record(*layer_, "bounds", old, b);
    // A new origin alone moves the content without changing the room for it, so it asks for no
    // layout.
    if (!(old.size == b.size)) boundsSizeChanged(old.size);
}

void View::boundsSizeChanged(const gfx::Size& oldSize) {
    setNeedsLayout();
    // The layer already has its new size here; the old one is passed along because the subviews'
    // right and bottom margins are measured against it.
    if (autoresizesSubviews) autoresize(oldSize, layer_->bounds().size);
}

gfx::Point View::center() const { return layer_->position(); }

void View::setCenter(const gfx::Point& c) {
    gfx::Point old = layer_->position();
    if (old == c) return;
    layer_->setPosition(c);
    if (auto* anim = ViewAnimation::current()) anim->record(*layer_, "position", old, c);
}

gfx::AffineTransform View::transform() const { return layer_->affineTransform(); }

void View::setTransform(const gfx::AffineTransform& t) {
    gfx::Transform3D old = layer_->transform();
    layer_->setAffineTransform(t);
    if (auto* anim = ViewAnimation::current()) anim->record(*layer_, "transform", old, layer_->transform());
}

// Shares the change in size among the flexible parts of each subview, in proportion to their old
// lengths. With a width going from 100 to 130 and a subview at x 10, 50 wide, flexible in left
// margin and width, the 30 points split 10:50: x becomes 15, the width 75, and the right margin
// stays 40.
void View::autoresize(const gfx::Size& oldSize, const gfx::Size& newSize) {
    double dw = newSize.width - oldSize.width, dh = newSize.height - oldSize.height;
    if (dw == 0 && dh == 0) return;
    for (auto& s : subviews_) {
        int m = s->autoresizingMask;
        if (m == Autoresizing::None) continue;
        gfx::Rect f = s->frame();
        // Works on one axis: a, b and c say whether the leading margin, the length and the
        // trailing margin are flexible. With none flexible nothing moves; when the flexible parts
        // add up to zero or less they share equally. The trailing margin's share is not returned,
        // as it follows from the other two.
        auto share = [](double delta, bool a, bool b, bool c, double va, double vb, double vc, double& oa, double& ob) {
            int n = int(a) + int(b) + int(c);
            if (n == 0) return;
            double total = (a ? va : 0) + (b ? vb : 0) + (c ? vc : 0);
            double pa = a ? (total > 0 ? va / total : 1.0 / n) : 0;
            double pb = b ? (total > 0 ? vb / total : 1.0 / n) : 0;
            oa = delta * pa;
            ob = delta * pb;
        };
        double dx = 0, dwidth = 0, dy = 0, dheight = 0;
        share(dw, m & Autoresizing::FlexibleLeftMargin, m & Autoresizing::FlexibleWidth,
              m & Autoresizing::FlexibleRightMargin, f.x(), f.width(), oldSize.width - f.maxX(), dx, dwidth);
        share(dh, m & Autoresizing::FlexibleTopMargin, m & Autoresizing::FlexibleHeight,
              m & Autoresizing::FlexibleBottomMargin, f.y(), f.height(), oldSize.height - f.maxY(), dy, dheight);
        // A shrinking superview can take more than the subview has, so the lengths stop at 0.
        s->setFrame({f.x() + dx, f.y() + dy, std::max(0.0, f.width() + dwidth), std::max(0.0, f.height() + dheight)});
    }
}

// Appearance

bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool h) { layer_->setHidden(h); }
double View::alpha() const { return layer_->opacity(); }

void View::setAlpha(double a) {
    double old = layer_->opacity();
    layer_->setOpacity(a);
    if (auto* anim = ViewAnimation::current(); anim && old != a) anim->record(*layer_, "opacity", old, a);
}

std::optional<gfx::Color> View::backgroundColor() const { return layer_->backgroundColor(); }

void View::setBackgroundColor(std::optional<gfx::Color> c) {
    auto old = layer_->backgroundColor();
    layer_->setBackgroundColor(c);
    // A missing colour is recorded as clear, so fading to or from no background has a colour at
    // both ends.
    if (auto* anim = ViewAnimation::current(); anim && old != c)
        anim->record(*layer_, "backgroundColor", old.value_or(gfx::Color::clear()), c.value_or(gfx::Color::clear()));
}

bool View::clipsToBounds() const { return layer_->masksToBounds; }
void View::setClipsToBounds(bool clips) { layer_->masksToBounds = clips; }
void View::setCornerRadius(double r) { layer_->setCornerRadius(r); }
double View::cornerRadius() const { return layer_->cornerRadius(); }

void View::setBorder(double width, const gfx::Color& color) {
    layer_->setBorderWidth(width);
    layer_->setBorderColor(color);
}

// The nearest tint wins, starting with the view itself; when no view up to the root has one, the
// fixed blue below applies.
gfx::Color View::effectiveTintColor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor) return *v->tintColor;
    return gfx::Color::rgb255(0, 122, 255);
}

// Identity

std::shared_ptr<View> View::viewWithTag(int t) {
    // Depth first, the view itself before its subviews, so with duplicate tags the first one met
    // in that order is returned.
    if (tag == t) return self<View>();
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(t)) return found;
    return nullptr;
}

std::shared_ptr<View> View::viewWithTestId(const std::string& id) {
    if (testId == id) return self<View>();
    for (auto& s : subviews_)
        if (auto found = s->viewWithTestId(id)) return found;
    return nullptr;
}

// Tree

std::shared_ptr<Window> View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    // Only a tree whose root is a Window is in a window; a detached tree gives null.
    auto* w = dynamic_cast<const Window*>(v);
    return w ? std::static_pointer_cast<Window>(std::const_pointer_cast<fnd::Object>(w->weak_from_this().lock()))
             : nullptr;
}

std::shared_ptr<ViewController> View::enclosingViewController() const {
    // Follows the responder chain, so a view that belongs to a controller finds that controller
    // before those further out.
    for (auto r = nextResponder(); r; r = r->nextResponder())
        if (auto vc = std::dynamic_pointer_cast<ViewController>(r)) return vc;
    return nullptr;
}

void View::notifyWillMoveToWindow(Window* w) {
    willMoveToWindow(w);
    for (auto& s : subviews_) s->notifyWillMoveToWindow(w);
}

void View::notifyDidMoveToWindow() {
    didMoveToWindow();
    // A copy, because didMoveToWindow handlers may add or remove subviews while the loop runs.
    auto copy = subviews_;
    for (auto& s : copy) s->notifyDidMoveToWindow();
}

// All ways of adding and reordering subviews end here. A view from another superview is taken out
// of it with the will... notices before the change and the did... notices after it; a move within
// the same superview only reorders and sends none. The index counts positions as they were before
// the move. A null view, or the view itself, is ignored.
void View::attach(const std::shared_ptr<View>& given, size_t index) {
    // A copy: `given` may be an element of subviews_, which the move below shifts.
    const std::shared_ptr<View> view = given;
    if (!view || view.get() == this) return;
    auto old = view->superview();
    Window* newWindow = window().get();
    // Compared before anything moves, while the old superview still leads to the old window.
    bool windowChanges = (old ? old->window().get() : nullptr) != newWindow;
    if (old.get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t from = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // Erasing shifts the later positions down by one: moving the view at 1 to index 3 inserts
        // it at 2, just before the view that was at 3.
        if (index > from) --index;
    } else {
        view->willMoveToSuperview(this);
        if (windowChanges) view->notifyWillMoveToWindow(newWindow);
        if (old) {
            old->willRemoveSubview(view.get());
            auto& sv = old->subviews_;
            sv.erase(std::remove(sv.begin(), sv.end(), view), sv.end());
        }
    }
    // An index past the end means the front, and keeps the insertion within the vector.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<long>(index), view);
    view->superview_ = this;
    view->layer_->removeFromSuperlayer();
    // Sublayers that are not views' stay below the subviews' layers.
    if (index + 1 < subviews_.size())
        layer_->insertSublayerBelow(view->layer_, subviews_[index + 1]->layer_.get());
    else
        layer_->addSublayer(view->layer_);
    if (old.get() != this) {
        view->didMoveToSuperview();
        if (windowChanges) view->notifyDidMoveToWindow();
        didAddSubview(view.get());
        // A view marked before it had an owning pointer could not be queued by setNeedsLayout, so
        // it is queued now. A second entry does no harm, as the first layout clears the flag.
        if (view->needsLayout_) pendingLayout().push_back(view);
    }
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubviewAt(const std::shared_ptr<View>& view, size_t index) { attach(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
    // Without such a sibling the view goes to the front.
    attach(view, it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
    // Without such a sibling the view goes to the back.
    attach(view, it == subviews_.end() ? 0 : static_cast<size_t>(it - subviews_.begin()));
}

void View::removeFromSuperview() {
    auto sup = superview();
    if (!sup) return;
    // The superview may hold the last reference; this one keeps the view alive until the closing
    // notices are sent.
    auto keep = self<View>();
    Window* oldWindow = window().get();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(nullptr);
    sup->willRemoveSubview(this);
    // Editing inside the removed part is ended while the view is still attached, so the responder
    // can still reach its window and superviews.
    if (isFirstResponder() || (Responder::firstResponder() && dynamic_cast<View*>(Responder::firstResponder().get()) &&
                               static_cast<View*>(Responder::firstResponder().get())->isDescendantOf(this)))
        Responder::firstResponder()->resignFirstResponder();
    auto& sv = sup->subviews_;
    sv.erase(std::remove(sv.begin(), sv.end(), keep), sv.end());
    // Cleared before the did... notices, so that superview() and window() already give null in
    // them.
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    didMoveToSuperview();
    if (oldWindow) notifyDidMoveToWindow();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    // A copy: attaching moves the element the iterator points at.
    if (it != subviews_.end()) attach(std::shared_ptr<View>(*it), subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it != subviews_.end()) attach(std::shared_ptr<View>(*it), 0);
}

void View::exchangeSubviewAt(size_t a, size_t b) {
    if (a >= subviews_.size() || b >= subviews_.size() || a == b) return;
    if (a > b) std::swap(a, b);
    auto va = subviews_[a], vb = subviews_[b];
    attach(vb, a);
    attach(va, b);
}

bool View::isDescendantOf(const View* ancestor) const {
    // The view counts as its own descendant, which removeFromSuperview and endEditing rely on when
    // the view itself is first responder.
    for (const View* v = this; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

// Coordinates

gfx::Point View::convertPointTo(gfx::Point p, const View* to) const {
    // A null target stands for window space, as in convertPointToWindow.
    return layer_->convertPointTo(p, to ? to->layer_.get() : nullptr);
}

gfx::Point View::convertPointFrom(gfx::Point p, const View* from) const {
    return layer_->convertPointFrom(p, from ? from->layer_.get() : nullptr);
}

gfx::Rect View::convertRectTo(const gfx::Rect& r, const View* to) const {
    return layer_->convertRectTo(r, to ? to->layer_.get() : nullptr);
}

gfx::Rect View::convertRectFrom(const gfx::Rect& r, const View* from) const {
    if (!from) {
        // Opposite corners are converted one by one; a flipped view can swap them, so the smaller
        // coordinates become the origin and the differences are made positive.
        gfx::Point a = convertPointFromWindow(r.origin);
        gfx::Point b = convertPointFromWindow({r.maxX(), r.maxY()});
        return gfx::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return from->convertRectTo(r, this);
}

gfx::Point View::convertPointFromWindow(gfx::Point p) const { return layer_->convertPointFrom(p, nullptr); }
gfx::Point View::convertPointToWindow(gfx::Point p) const { return layer_->convertPointTo(p, nullptr); }

// Events

bool View::pointInside(gfx::Point p, const Event*) const { return layer_->bounds().contains(p); }

std::shared_ptr<View> View::hitTest(gfx::Point p, const Event* event) {
    // A view that is hidden, takes no touches or is nearly transparent (alpha 0.005, say) hides
    // its whole subtree from touches.
    if (isHidden() || !userInteractionEnabled || alpha() < 0.01) return nullptr;
    // Subviews are not asked about a point outside this view, even where they stick out of it.
    if (!pointInside(p, event)) return nullptr;
    auto copy = subviews_;
    // Later subviews lie in front, so the search runs backwards and the frontmost hit wins.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        // The point is taken through the inverse of the subview's layer transform, so moved,
        // scaled and rotated views are tested in their own coordinates.
        gfx::Point q = (*it)->layer_->transformToSuperlayer().inverted().apply(p);
        if (auto hit = (*it)->hitTest(q, event)) return hit;
    }
    return self<View>();
}

std::shared_ptr<Responder> View::nextResponder() const {
    // The chain goes from a controller's view to the controller, and from other views straight to
    // the superview.
    if (auto vc = viewController_.lock()) return vc;
    return superview();
}

bool View::endEditing(bool force) {
    auto fr = Responder::firstResponder();
    auto v = std::dynamic_pointer_cast<View>(fr);
    // Nothing inside this view is being edited, so there is nothing to end and the answer is true.
    if (!v || !v->isDescendantOf(this)) return true;
    if (force) {
        v->resignFirstResponder();
        return !v->isFirstResponder();
    }
    return v->resignFirstResponder();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    if (!g) return;
    // A recognizer belongs to one view at a time. Adding it again to the same view moves it to the
    // end of the list instead of listing it twice.
    if (auto old = g->view()) old->removeGestureRecognizer(g.get());
    g->view_ = this;
    recognizers_.push_back(g);
}

void View::removeGestureRecognizer(const GestureRecognizer* g) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& x) { return x.get() == g; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

// Layout

void View::setNeedsLayout() {
    // The flag also stands for a place in the queue, so repeated calls before the next pass add no
    // more entries.
    if (needsLayout_) return;
    needsLayout_ = true;
    // Inside a constructor no shared pointer owns the view yet, so only the flag is set; attach
    // queues the view later.
    auto w = weak_from_this();
    if (!w.expired()) pendingLayout().push_back(std::static_pointer_cast<View>(w.lock()));
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the work, so a setNeedsLayout made during layoutSubviews queues the view
        // for another round.
        needsLayout_ = false;
        auto keep = weak_from_this().lock();
        auto vc = viewController_.lock();
        if (vc) vc->viewWillLayoutSubviews();
        layoutSubviews();
        if (vc) vc->viewDidLayoutSubviews();
    }
    // Goes down even when this view needed nothing, since a subview may. The copy allows layout
    // code to change the tree.
    auto copy = subviews_;
    for (auto& s : copy) s->layoutIfNeeded();
}

void View::layoutSubviews() {}

// By default the current size fits, so sizeToFit changes nothing unless a subclass overrides this.
gfx::Size View::sizeThatFits(gfx::Size) const { return bounds().size; }

void View::sizeToFit() {
    gfx::Size s = sizeThatFits(bounds().size);
    gfx::Rect f = frame();
    setFrame({f.x(), f.y(), s.width, s.height});
}

void View::layoutPendingViews() {
    // Layout may mark further views, which the next round picks up. The limit of 8 stops views
    // that keep marking each other from blocking the loop; what is left stays queued for the next
    // pass.
    for (int round = 0; round < 8 && !pendingLayout().empty(); ++round) {
        auto batch = std::move(pendingLayout());
        pendingLayout().clear();
        // Outer views first; each depth is counted once, not at every comparison.
        std::vector<std::pair<int, std::shared_ptr<View>>> views;
        for (auto& w : batch)
            if (auto v = w.lock(); v && v->needsLayout_) views.emplace_back(depthOf(v.get()), v);
        // Outer views come first because their layout may resize inner ones; a view already
        // reached through its superview has its flag cleared and is not laid out twice.
        std::stable_sort(views.begin(), views.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& v : views) v.second->layoutIfNeeded();
    }
}

void View::installLoopObservers() {
    // Each view's setup calls this, but the observers belong to the main loop and are added once,
    // with the first view.
    static bool installed = false;
    if (installed) return;
    installed = true;
    auto& loop = fnd::RunLoop::main();
    // After the animation step (order 100), as the loop runs layout last.
    loop.addObserver(200, [] { layoutPendingViews(); });
    // The font pages text read go in idle time: nothing in flight or queued, nothing moving, and
    // neither text read nor the screen changed for a while, so the frame showing them has been
    // drawn. Never between a tap and its frame.
    loop.addObserver(300, [] {
        static std::uint64_t serial = 0;
        static double changed = 0;
        auto& loop = fnd::RunLoop::main();
        const double now = loop.now();
        // A new serial means the screen changed, which starts the quiet period again.
        if (const auto s = ca::Layer::latestDisplaySerial(); s != serial) {
            serial = s;
            changed = now;
        }
        if (!gfx::fontPagesOwed() || !loop.isIdle() || ca::Layer::animatingLayerCount() > 0 || !pendingLayout().empty())
            return;
        // A clock set back (a test's manual clock after the real one) counts as quiet.
        if (now >= changed && now - changed < gfx::kFontPagesQuiet) return;
        gfx::releaseFontPagesWhenQuiet();
    });
}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }

gfx::Image View::snapshotImage(double scale) const {
    // Runs layout for all queued views first, so the picture does not show frames that are out of
    // date.
    layoutPendingViews();
    return ca::renderToImage(*layer_, scale);
}

gfx::Image View::snapshotImage(double scale, gfx::Image&& reuse) const {
    layoutPendingViews();
    return ca::renderToImage(*layer_, scale, std::move(reuse));
}

// Animation

void View::animate(double duration, double delay, int options, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    ViewAnimation::run(duration, delay, options, changes, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    ViewAnimation::run(duration, 0, 0, changes, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    // Puts back the earlier setting instead of true, so nested calls, or calls while animations
    // are off, leave them as they were.
    bool was = ViewAnimation::enabled();
    ViewAnimation::enabled() = false;
    if (changes) changes();
    ViewAnimation::enabled() = was;
}

bool View::areAnimationsEnabled() { return ViewAnimation::enabled(); }
void View::setAnimationsEnabled(bool enabled) { ViewAnimation::enabled() = enabled; }

void View::removeAllAnimations() { layer_->removeAllAnimations(); }

// Looks at the window once, at the time of the call, so it has to be called again whenever the
// view enters or leaves a window. A null or invalid timer is ignored, and one already in the right
// state is left alone.
void runWhileInWindow(const View& view, fnd::Timer* timer) {
    if (!timer || !timer->isValid()) return;
    bool shown = view.window() != nullptr;
    if (shown && timer->isPaused())
        timer->resume();
    else if (!shown && !timer->isPaused())
        timer->pause();
}

// Line boxes come in the layout's own coordinates; adding the origin at which the text is drawn
// puts them in the view's.
View::PaintedText View::paintedText(const gfx::TextLayout& layout, gfx::Point origin) {
    PaintedText t{layout.text(), layout.lineBoxes(), layout.isTruncated()};
    for (auto& line : t.lines) line = line.offset(origin.x, origin.y);
    return t;
}

}  // namespace ui
