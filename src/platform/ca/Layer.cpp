/*
 * Keeps a tree of drawable rectangles and runs the animations attached to them. An animatable
 * setter gets the starting value from implicitFrom, writes the field, then passes old and new
 * values to implicitChange, so the starting value has to be read before the write. Animation
 * entries live on their layer, while one shared engine holds weak references to animating layers
 * and a queue of completions. A run loop observer calls stepAnimations, which finishes due
 * entries, prunes the list, runs the queue and sets a timer for the next end. Animated values
 * reach only the stripped copy made by presentation().
 */
#include "platform/ca/Layer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/ca/Transaction.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/Context.h"

namespace ca {
namespace {
// Layers with animations, and completions waiting for the next step.
struct AnimationEngine {
    // Weak, so that being listed does not keep a layer alive. Only addAnimation adds to the list,
    // and it adds layers, which is why the static casts back to Layer hold.
    std::vector<std::weak_ptr<fnd::Object>> layers;
    // Each entry calls one completion and then reports the end to the transactions that were open
    // when the animation was added.
    std::vector<std::function<void()>> pending;
    // Zero stands for not registered yet; ensureObserver relies on that to register once.
    int observer = 0;
    // Wakes the loop when the next animation ends, so completions come on
    // time (and a manual clock's advance() stops there).
    std::shared_ptr<fnd::Timer> wake;

    void ensureObserver() {
        if (observer) return;
        // After timers and tasks, before layout.
        observer = fnd::RunLoop::main().addObserver(100, [] { Layer::stepAnimations(); });
    }
};
AnimationEngine& engine() {
    static AnimationEngine e;
    return e;
}

// Finishing tolerates clock rounding (media times are large numbers).
constexpr double kTimeSlack = 1e-6;

// Gives nothing for the non-number alternatives, so a number key path given a colour or a point is
// refused by setValueForKeyPath.
std::optional<double> asDouble(const AnimValue& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// Rebuilds an affine-like transform from scale, rotation and translation.
gfx::Transform3D composeTransform(double sx, double sy, double rot, double tx, double ty) {
    // Scale comes first and translation last, so tx and ty land unscaled in m41 and m42, where the
    // callers read them. With scale 2 and tx 10, x = 3 goes to 16, not 26. Nothing but these five
    // values survives the rebuild.
    return gfx::Transform3D::scaling(sx, sy)
        .concat(gfx::Transform3D::rotation(rot, 0, 0, 1))
        .concat(gfx::Transform3D::translation(tx, ty));
}
}  // namespace

std::uint64_t& drawPropertyEpoch() {
    // One counter for all layers, handed out by reference because DrawProperty's assignment
    // increments it in place.
    static std::uint64_t epoch = 0;
    return epoch;
}

namespace {
std::uint64_t latestSerial = 0;
}  // namespace

// The first serial is 1. A property copy takes over the serial of its original, since the copy
// constructor copies the field instead of running its initializer, so making presentation copies
// does not raise the latest serial.
std::uint64_t Layer::nextDisplaySerial() { return ++latestSerial; }
std::uint64_t Layer::latestDisplaySerial() { return latestSerial; }

// Folds the exact bit pattern, so even the smallest change in a value counts as a change.
void DrawDigest::add(double v) {
    // 0 and -0 draw alike.
    add(v == 0 ? std::uint64_t(0) : std::bit_cast<std::uint64_t>(v));
}

void DrawDigest::add(const std::string& s) {
    add(std::uint64_t(std::hash<std::string_view>{}(s)));
    // The length goes in as well, so two strings of different length fold differently in this step
    // even if their hashes agree.
    add(std::uint64_t(s.size()));
}

void DrawDigest::add(const gfx::Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
}

void DrawDigest::add(const std::optional<gfx::Color>& c) {
    // The flag tells an unset colour from a set one: unset folds only the flag, while a clear
    // colour folds the flag and four components.
    add(c.has_value());
    if (c) add(*c);
}

void DrawDigest::add(const gfx::Point& p) {
    add(p.x);
    add(p.y);
}

void DrawDigest::add(const gfx::Rect& r) {
    add(r.origin);
    add(r.size.width);
    add(r.size.height);
}

void DrawDigest::add(const gfx::Path& p) {
    // The element count goes first to mark where the path ends; otherwise the same elements
    // divided differently between two paths in a row would fold alike.
    add(std::uint64_t(p.elements().size()));
    for (const auto& e : p.elements()) {
        add(int(e.op));
        for (const auto& pt : e.pts) add(pt);
    }
}

void DrawDigest::add(const gfx::Transform3D& t) {
    for (double v : {t.m11, t.m12, t.m13, t.m14, t.m21, t.m22, t.m23, t.m24, t.m31, t.m32, t.m33, t.m34, t.m41, t.m42,
                     t.m43, t.m44})
        add(v);
}

Layer::Layer() = default;

Layer::~Layer() {
    // Animations cut short by the layer going away still report.
    for (auto& e : animations_) {
        if (e.done) continue;
        // The queued call outlives the layer, so it takes its own copies of the function and the
        // ids and must not refer to this.
        auto fn = e.anim->completion;
        auto ids = e.transactions;
        // With no completion and no transaction there is nobody to tell.
        if (!fn && ids.empty()) continue;
        engine().pending.push_back([fn, ids] {
            if (fn) fn(false);
            for (int id : ids) Transaction::animationEnded(id);
        });
    }
}

std::shared_ptr<Layer> Layer::copyProperties() const {
    // The copy constructor is protected and out of reach of make_shared, hence the plain new.
    std::shared_ptr<Layer> c(new Layer(*this));
    c->stripCopy();
    return c;
}

// The entries are cleared without finishEntry on purpose: they belong to the original. If they
// stayed, the copy's destructor would queue the original's completions a second time. The extents
// pointer was copied too and would leave both layers sharing one object.
void Layer::stripCopy() {
    superlayer_.reset();
    sublayers_.clear();
    animations_.clear();
    extents_.reset();
    extentsValid_ = false;
}

// Starts at the superlayer, because this layer's own kept extents describe its sublayers in its
// bounds space and stay right when it moves. Code that changes the sublayer list clears this
// layer's own flag itself.
void Layer::extentChanged() const {
    // Every kept extent above this one holds it; one already dropped has dropped those above.
    for (auto p = superlayer_.lock(); p && p->extentsValid_; p = p->superlayer_.lock()) p->extentsValid_ = false;
}

// Geometry.

gfx::Rect Layer::frame() const {
    gfx::Rect local{bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height};
    return transformToSuperlayer().apply(local);
}

void Layer::setFrame(const gfx::Rect& f0) {
    gfx::Rect f = f0.standardized();
    // Inverts what frame() computes for an identity transform: a frame of (10, 20, 100, 40) with
    // the anchor at (0.5, 0.5) gives position (60, 40). The bounds origin is kept, so scrolled
    // content stays where it was.
    setPosition({f.x() + anchorPoint_.x * f.width(), f.y() + anchorPoint_.y * f.height()});
    gfx::Rect b = bounds_;
    b.size = f.size;
    setBounds(b);
}

void Layer::setBounds(const gfx::Rect& b) {
    // An unchanged value must leave early, or it would start an animation that goes nowhere and
    // drop the extents above for nothing.
    if (b == bounds_) return;
    auto from = implicitFrom("bounds");
    bounds_ = b;
    extentChanged();
    if (from) implicitChange("bounds", *from, b);
    needsDisplay_ = true;
}

void Layer::setPosition(const gfx::Point& p) {
    if (p == position_) return;
    auto from = implicitFrom("position");
    position_ = p;
    extentChanged();
    if (from) implicitChange("position", *from, p);
}

void Layer::setAnchorPoint(const gfx::Point& p) {
    if (p == anchorPoint_) return;
    anchorPoint_ = p;
    extentChanged();
}

void Layer::setTransform(const gfx::Transform3D& t) {
    if (t == transform_) return;
    auto from = implicitFrom("transform");
    transform_ = t;
    extentChanged();
    if (from) implicitChange("transform", *from, t);
}

void Layer::setOpacity(double o) {
    // Clamping comes before the comparison, so setting 1.5 on a fully opaque layer counts as no
    // change.
    o = std::clamp(o, 0.0, 1.0);
    if (o == opacity_) return;
    auto from = implicitFrom("opacity");
    opacity_ = o;
    if (from) implicitChange("opacity", *from, o);
}

void Layer::setHidden(bool h) { hidden_ = h; }

void Layer::setBackgroundColor(std::optional<gfx::Color> c) {
    if (c == backgroundColor_) return;
    auto from = implicitFrom("backgroundColor");
    backgroundColor_ = c;
    // An unset colour has no value to animate towards, so clear takes its place here and in
    // valueForKeyPath, while the field itself stays unset.
    if (from) implicitChange("backgroundColor", *from, c.value_or(gfx::Color::clear()));
}

void Layer::setCornerRadius(double r) {
    if (r == cornerRadius_) return;
    auto from = implicitFrom("cornerRadius");
    cornerRadius_ = r;
    if (from) implicitChange("cornerRadius", *from, r);
}

void Layer::setBorderWidth(double w) {
    if (w == borderWidth_) return;
    auto from = implicitFrom("borderWidth");
    borderWidth_ = w;
    if (from) implicitChange("borderWidth", *from, w);
}

void Layer::setBorderColor(const gfx::Color& c) {
    if (c == borderColor_) return;
    auto from = implicitFrom("borderColor");
    borderColor_ = c;
    if (from) implicitChange("borderColor", *from, c);
}

void Layer::setShadowColor(const gfx::Color& c) {
    if (c == shadowColor_) return;
    auto from = implicitFrom("shadowColor");
    shadowColor_ = c;
    // A shadow can reach past the layer's edges, so the shadow setters drop the extents above,
    // which the fill and border setters do not.
    extentChanged();
    if (from) implicitChange("shadowColor", *from, c);
}

void Layer::setShadowOpacity(double o) {
    if (o == shadowOpacity_) return;
    auto from = implicitFrom("shadowOpacity");
    shadowOpacity_ = o;
    extentChanged();
    if (from) implicitChange("shadowOpacity", *from, o);
}

void Layer::setShadowOffset(const gfx::Size& s) {
    if (s == shadowOffset_) return;
    auto from = implicitFrom("shadowOffset");
    shadowOffset_ = s;
    extentChanged();
    if (from) implicitChange("shadowOffset", *from, s);
}

void Layer::setShadowRadius(double r) {
    if (r == shadowRadius_) return;
    auto from = implicitFrom("shadowRadius");
    shadowRadius_ = r;
    extentChanged();
    if (from) implicitChange("shadowRadius", *from, r);
}

// Returns the value a new implicit animation should start from, or nothing when the change should
// take effect without one. Call it before writing the field, since it reads the current value.
std::optional<AnimValue> Layer::implicitFrom(const char* keyPath) const {
    if (!implicitAnimations || !Transaction::isOpen() || Transaction::disableActions()) return std::nullopt;
    if (Transaction::animationDuration() <= 0) return std::nullopt;
    // addAnimation can list only a layer owned by a shared_ptr, so one still under construction
    // changes without animating.
    if (weak_from_this().expired()) return std::nullopt;
    // Starting from what is on screen avoids a jump when a running animation is replaced. If
    // opacity is fading from 1 to 0 and has reached 0.4, a new change starts at 0.4 and not at the
    // model's 0.
    if (!animations_.empty()) return presentation()->valueForKeyPath(keyPath);
    return valueForKeyPath(keyPath);
}

void Layer::implicitChange(const char* keyPath, const AnimValue& from, const AnimValue& to) {
    auto a = BasicAnimation::create(keyPath);
    a->fromValue = from;
    a->toValue = to;
    a->duration = Transaction::animationDuration();
    a->timingFunction = Transaction::animationTimingFunction();
    // The key path doubles as the key, so a second change to the same property replaces the first
    // animation, whose completion then gets false.
    addAnimation(a, keyPath);
}

void Layer::drawInContext(gfx::Context& ctx) const {
    if (drawFn) {
        // Each drawer gets its own save and restore, so a clip or transform left by drawFn does
        // not reach the delegate, which draws on top.
        ctx.save();
        drawFn(ctx, bounds_);
        ctx.restore();
    }
    if (auto d = delegate.lock()) {
        ctx.save();
        d->drawLayer(const_cast<Layer&>(*this), ctx);
        ctx.restore();
    }
}

// Tree.

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;  // may be our own sublayer being moved
    // Removal comes first so that a layer is in one list at most, and the index therefore counts
    // the list without it. Moving A to index 3 in [A, B, C] is cut down to 2 and gives [B, C, A].
    keep->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + (std::ptrdiff_t)index, keep);
    // Needs this layer to be owned by a shared_ptr already; shared_from_this throws otherwise.
    keep->superlayer_ = std::static_pointer_cast<Layer>(shared_from_this());
    extentsValid_ = false;
    extentChanged();
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    auto keep = layer;
    // Taken out before the search, so the sibling's index is not shifted by the layer's old place
    // in the same list.
    if (keep) keep->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer at the very back here; insertSublayerAbove puts it at the
    // very front.
    insertSublayer(keep, it == sublayers_.end() ? 0 : size_t(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    auto keep = layer;
    if (keep) keep->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    insertSublayer(keep, it == sublayers_.end() ? sublayers_.size() : size_t(it - sublayers_.begin()) + 1);
}

void Layer::replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& with) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == old; });
    if (it == sublayers_.end()) return;
    size_t index = size_t(it - sublayers_.begin());
    // Holds the old layer through its removal, as the list may have the last reference. A null
    // replacement simply leaves the old one removed.
    auto keepOld = *it;
    keepOld->removeFromSuperlayer();
    insertSublayer(with, index);
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) return;
    auto& subs = parent->sublayers_;
    // The erase may drop the last reference to this layer, so the code after it touches only
    // parent.
    subs.erase(std::remove_if(subs.begin(), subs.end(), [&](auto& l) { return l.get() == this; }), subs.end());
    parent->extentsValid_ = false;
    parent->extentChanged();
}

void Layer::removeAllSublayers() {
    // The list moves to a local, so sublayers with no other owner are destroyed at the end of the
    // function, when the tree is already consistent.
    auto subs = std::move(sublayers_);
    sublayers_.clear();
    for (auto& s : subs) s->superlayer_.reset();
    extentsValid_ = false;
    extentChanged();
}

bool Layer::isDescendantOf(const Layer* ancestor) const {
    // Starts at the superlayer, so a layer is not its own descendant.
    for (auto p = superlayer(); p; p = p->superlayer())
        if (p.get() == ancestor) return true;
    return false;
}

gfx::AffineTransform Layer::transformToSuperlayer() const {
    gfx::Point a{bounds_.origin.x + anchorPoint_.x * bounds_.size.width,
                 bounds_.origin.y + anchorPoint_.y * bounds_.size.height};
    // Moves the anchor to the origin, applies the transform about it, then moves it to position.
    // Bounds of (0, 0, 100, 50) with a centred anchor and position (200, 100) put the bounds
    // origin at (150, 75) when the transform is identity.
    gfx::Transform3D m = gfx::Transform3D::translation(-a.x, -a.y)
                             .concat(transform_)
                             .concat(gfx::Transform3D::translation(position_.x, position_.y));
    return m.affineApproximation(bounds_);
}

namespace {
gfx::AffineTransform toRoot(const Layer* l) {
    // Child maps are applied before parent maps. The root's own map is included, so the result is
    // in the root's superlayer space; a null layer gives the identity.
    gfx::AffineTransform t;
    for (const Layer* p = l; p;) {
        t = t.concat(p->transformToSuperlayer());
        auto parent = p->superlayer();
        p = parent.get();
    }
    return t;
}
}  // namespace

gfx::Point Layer::convertPointTo(gfx::Point p, const Layer* other) const {
    gfx::Point root = toRoot(this).apply(p);
    return other ? toRoot(other).inverted().apply(root) : root;
}

gfx::Point Layer::convertPointFrom(gfx::Point p, const Layer* other) const {
    gfx::Point root = other ? toRoot(other).apply(p) : p;
    return toRoot(this).inverted().apply(root);
}

gfx::Rect Layer::convertRectTo(const gfx::Rect& r, const Layer* other) const {
    gfx::AffineTransform t = toRoot(this);
    // Both maps are joined before the rect is mapped once, so a rotation in a shared ancestor
    // cancels out instead of being applied to the rect and then undone.
    if (other) t = t.concat(toRoot(other).inverted());
    return t.apply(r);
}

std::shared_ptr<Layer> Layer::hitTest(gfx::Point p) {
    if (hidden_ || opacity_ <= 0.01) return nullptr;
    // Sublayers are tested with this local point, because their superlayer space is this layer's
    // bounds space.
    gfx::Point local = transformToSuperlayer().inverted().apply(p);
    if (masksToBounds && !bounds_.contains(local)) return nullptr;
    // Later sublayers lie on top, so the search runs backwards. Without masksToBounds a sublayer
    // can be hit outside this layer's bounds.
    for (auto it = sublayers_.rbegin(); it != sublayers_.rend(); ++it)
        if (auto hit = (*it)->hitTest(local)) return hit;
    if (bounds_.contains(local)) return std::static_pointer_cast<Layer>(shared_from_this());
    return nullptr;
}

// Time.

double Layer::mediaTime() { return fnd::RunLoop::main().now(); }

double Layer::localTime() const {
    auto parent = superlayer();
    // Runs up to the root, which takes media time, and converts on the way back down. With
    // beginTime 10 and speed 0.5, a parent time of 14 becomes 2.
    double parentTime = parent ? parent->localTime() : mediaTime();
    return convertTimeFromParent(parentTime);
}

void Layer::pauseAnimations() {
    if (speed == 0) return;
    // Has to be read while the clock still runs: once speed is 0, local time is just timeOffset.
    double t = localTime();
    speed = 0;
    timeOffset = t;
}

void Layer::resumeAnimations() {
    if (speed != 0) return;
    double paused = timeOffset;
    speed = 1;
    timeOffset = 0;
    // localTime() reads beginTime, so it is zeroed first and the next call yields plain parent
    // time. Paused at 12 and resumed at parent time 20, beginTime becomes 8 and local time goes on
    // from 12.
    beginTime = 0;
    beginTime = localTime() - paused;
}

// Animations.

double Layer::animationTime(const Entry& e, double layerTime) const {
    // The same formula as the layer clock, one level further down: beginTime 100, speed 2 and no
    // offset turn layer time 101.5 into 3.
    return (layerTime - e.anim->beginTime) * e.anim->speed + e.anim->timeOffset;
}

void Layer::addAnimation(const std::shared_ptr<Animation>& anim, const std::string& key0) {
    if (!anim) return;
    std::string key = key0.empty() ? "anim-" + std::to_string(++keySeq_) : key0;
    Entry e;
    e.key = key;
    e.anim = anim->clone();
    // A beginTime of 0 means start now, in this layer's time and not media time.
    if (e.anim->beginTime == 0) e.anim->beginTime = localTime();
    if (e.anim->duration <= 0 && Transaction::isOpen()) e.anim->duration = Transaction::animationDuration();
    e.transactions = Transaction::openIds();
    // Each animationAdded is paired with one animationEnded from the queued call, so an entry that
    // goes away must pass through finishEntry or the destructor.
    for (int id : e.transactions) Transaction::animationAdded(id);
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Entry& x) { return x.key == key; });
    if (it != animations_.end()) {
        // Must come before the erase, which destroys the entry it reads.
        finishEntry(*it, false);
        animations_.erase(it);
    }
    animations_.push_back(std::move(e));
    // Having animations affects whether the layer's extent can be told at all, so adding or
    // removing one drops the extents above.
    extentChanged();
    auto& eng = engine();
    eng.ensureObserver();
    auto self = weak_from_this();
    if (!self.expired()) {
        bool listed =
            std::any_of(eng.layers.begin(), eng.layers.end(), [&](auto& w) { return w.lock() == self.lock(); });
        if (!listed) eng.layers.push_back(self);
    }
    scheduleWake();
}

void Layer::finishEntry(Entry& e, bool finished) {
    // An entry whose animation is not removed on completion stays in the list after it ends; this
    // check keeps a later removal from reporting it a second time.
    if (e.done) return;
    e.done = true;
    // Copied out because the entry is often erased before the queue runs.
    auto fn = e.anim->completion;
    auto ids = e.transactions;
    if (!fn && ids.empty()) return;
    engine().ensureObserver();
    engine().pending.push_back([fn, ids, finished] {
        if (fn) fn(finished);
        for (int id : ids) Transaction::animationEnded(id);
    });
}

void Layer::removeAnimation(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const Entry& x) { return x.key == key; });
    if (it == animations_.end()) return;
    finishEntry(*it, false);
    animations_.erase(it);
    extentChanged();
}

void Layer::removeAllAnimations() {
    for (auto& e : animations_) finishEntry(e, false);
    animations_.clear();
    extentChanged();
}

std::shared_ptr<const Animation> Layer::animationForKey(const std::string& key) const {
    // Also finds an animation that has ended but was not removed on completion.
    for (auto& e : animations_)
        if (e.key == key) return e.anim;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& e : animations_) keys.push_back(e.key);
    return keys;
}

std::shared_ptr<Layer> Layer::presentation() const {
    auto p = copyProperties();
    if (!animations_.empty()) applyAnimations(*p, localTime());
    return p;
}

void Layer::applyAnimations(Layer& presentation, double layerTime) const {
    // Entries apply in the order they were added, each given both the copy to write to and this
    // layer as the model.
    for (auto& e : animations_) e.anim->apply(presentation, *this, animationTime(e, layerTime));
}

void Layer::step(double) {
    // Uses the layer's own clock instead of the media time passed in, so a paused layer stands
    // still and its animations do not end.
    double t = localTime();
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (!it->done && it->anim->isFinishedAt(animationTime(*it, t) + kTimeSlack)) {
            // Only queues the completion, so no callback can change animations_ while this loop
            // holds an iterator into it.
            finishEntry(*it, true);
            if (it->anim->removedOnCompletion) {
                it = animations_.erase(it);
                extentChanged();
                continue;
            }
        }
        ++it;
    }
}

void Layer::stepAnimations() {
    auto& eng = engine();
    double now = mediaTime();
    // Walks a copy, so a change to the engine's list during a step cannot invalidate the loop.
    auto layers = eng.layers;
    for (auto& w : layers)
        if (auto obj = w.lock()) std::static_pointer_cast<Layer>(obj)->step(now);
    // A pruned layer is listed again by its next addAnimation. One that keeps an ended animation
    // stays listed, as its entries are not empty.
    eng.layers.erase(std::remove_if(eng.layers.begin(), eng.layers.end(),
                                    [](auto& w) {
                                        auto obj = w.lock();
                                        return !obj || std::static_pointer_cast<Layer>(obj)->animations_.empty();
                                    }),
                     eng.layers.end());
    // Completions may add animations; they run after the sweep.
    auto pending = std::move(eng.pending);
    eng.pending.clear();
    for (auto& fn : pending) fn();
    scheduleWake();
}

double Layer::nextAnimationEnd() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& e : animations_) {
        // Neither a reported entry nor one standing still has an end to wait for.
        if (e.done || e.anim->speed == 0) continue;
        double active = e.anim->activeDuration();
        if (!std::isfinite(active)) continue;
        // Solves animationTime for the active duration. With beginTime 10, offset 0.5, speed 0.5
        // and an active duration of 2, the end is at 10 + 1.5 / 0.5 = 13.
        best = std::min(best, e.anim->beginTime + (active - e.anim->timeOffset) / e.anim->speed);
    }
    // Local time back to media time through each ancestor's clock.
    for (const Layer* l = this; l && std::isfinite(best);) {
        if (l->speed == 0) return std::numeric_limits<double>::infinity();
        // Inverse of convertTimeFromParent: local time 13 with speed 2 and beginTime 5 is parent
        // time 11.5. A paused layer anywhere on the way up means the end is never reached, hence
        // the infinity above.
        best = (best - l->timeOffset) / l->speed + l->beginTime;
        auto parent = l->superlayer();
        l = parent.get();
    }
    return best;
}

void Layer::scheduleWake() {
    auto& eng = engine();
    double next = std::numeric_limits<double>::infinity();
    for (auto& w : eng.layers)
        if (auto obj = w.lock()) next = std::min(next, std::static_pointer_cast<Layer>(obj)->nextAnimationEnd());
    // Waiting completions need a step as soon as possible, even when no animation is running.
    if (!eng.pending.empty()) next = std::min(next, mediaTime());
    if (!std::isfinite(next)) {
        if (eng.wake) eng.wake->invalidate();
        eng.wake.reset();
        return;
    }
    // Aims slightly past the end, so that the step finds the animation finished despite rounding;
    // an end already past becomes now.
    double date = std::max(next + 2 * kTimeSlack, mediaTime());
    // Keeps a timer that already fires at the right moment, since this runs after every step and
    // every added animation.
    if (eng.wake && eng.wake->isValid() && std::abs(eng.wake->fireDate() - date) < kTimeSlack) return;
    if (eng.wake) eng.wake->invalidate();
    // The callback is empty because firing is enough to wake the loop; the observer then does the
    // stepping.
    eng.wake = fnd::Timer::scheduled(std::max(0.0, date - mediaTime()), false, [](fnd::Timer&) {});
}

size_t Layer::animatingLayerCount() {
    size_t n = 0;
    // Skips layers that are gone or have no entries left but have not been pruned yet.
    for (auto& w : engine().layers)
        if (auto obj = w.lock(); obj && !std::static_pointer_cast<Layer>(obj)->animations_.empty()) ++n;
    return n;
}

// Key paths.

std::optional<AnimValue> Layer::valueForKeyPath(const std::string& k) const {
    if (k == "position") return position_;
    if (k == "position.x") return position_.x;
    if (k == "position.y") return position_.y;
    if (k == "bounds") return bounds_;
    if (k == "bounds.size") return bounds_.size;
    if (k == "bounds.origin") return bounds_.origin;
    if (k == "bounds.size.width") return bounds_.size.width;
    if (k == "bounds.size.height") return bounds_.size.height;
    if (k == "frame") return frame();
    if (k == "opacity") return opacity_;
    if (k == "zPosition") return zPosition;
    if (k == "transform") return transform_;
    if (k == "transform.rotation" || k == "transform.rotation.z") return transform_.rotationZ();
    // The plain scale key reads x alone, but writing it sets both axes.
    if (k == "transform.scale" || k == "transform.scale.x") return transform_.scaleX();
    if (k == "transform.scale.y") return transform_.scaleY();
    if (k == "transform.translation") return gfx::Size{transform_.m41, transform_.m42};
    if (k == "transform.translation.x") return transform_.m41;
    if (k == "transform.translation.y") return transform_.m42;
    if (k == "backgroundColor") return backgroundColor_.value_or(gfx::Color::clear());
    if (k == "borderColor") return borderColor_;
    if (k == "borderWidth") return borderWidth_;
    if (k == "cornerRadius") return cornerRadius_;
    if (k == "shadowColor") return shadowColor_;
    if (k == "shadowOpacity") return shadowOpacity_;
    if (k == "shadowRadius") return shadowRadius_;
    if (k == "shadowOffset") return shadowOffset_;
    return std::nullopt;
}

bool Layer::setValueForKeyPath(const std::string& k, const AnimValue& v) {
    // Writes the fields directly: no implicit animation, no side effects.
    auto d = asDouble(v);
    const auto* pt = std::get_if<gfx::Point>(&v);
    const auto* sz = std::get_if<gfx::Size>(&v);
    const auto* rc = std::get_if<gfx::Rect>(&v);
    const auto* col = std::get_if<gfx::Color>(&v);
    const auto* tr = std::get_if<gfx::Transform3D>(&v);
    // Refers to the live transform. The branches below read their parts from it as arguments,
    // before the result is assigned over it.
    const gfx::Transform3D& t = transform_;
    if (k == "position" && pt)
        position_ = *pt;
    else if (k == "position.x" && d)
        position_.x = *d;
    else if (k == "position.y" && d)
        position_.y = *d;
    else if (k == "bounds" && rc)
        bounds_ = *rc;
    else if (k == "bounds.size" && sz)
        bounds_.size = *sz;
    else if (k == "bounds.origin" && pt)
        bounds_.origin = *pt;
    else if (k == "bounds.size.width" && d)
        bounds_.size.width = *d;
    else if (k == "bounds.size.height" && d)
        bounds_.size.height = *d;
    else if (k == "frame" && rc) {
        // Same arithmetic as setFrame, written straight to the fields because the setters could
        // start implicit animations.
        position_ = {rc->x() + anchorPoint_.x * rc->width(), rc->y() + anchorPoint_.y * rc->height()};
        bounds_.size = rc->size;
    } else if (k == "opacity" && d)
        opacity_ = *d;
    else if (k == "zPosition" && d)
        zPosition = *d;
    else if (k == "transform" && tr)
        transform_ = *tr;
    else if ((k == "transform.rotation" || k == "transform.rotation.z") && d)
        transform_ = composeTransform(t.scaleX(), t.scaleY(), *d, t.m41, t.m42);
    else if (k == "transform.scale" && d)
        transform_ = composeTransform(*d, *d, t.rotationZ(), t.m41, t.m42);
    else if (k == "transform.scale.x" && d)
        transform_ = composeTransform(*d, t.scaleY(), t.rotationZ(), t.m41, t.m42);
    else if (k == "transform.scale.y" && d)
        transform_ = composeTransform(t.scaleX(), *d, t.rotationZ(), t.m41, t.m42);
    else if (k == "transform.translation" && sz) {
        // Writes just the two translation cells, so unlike the scale and rotation keys it leaves
        // the rest of the matrix untouched.
        transform_.m41 = sz->width;
        transform_.m42 = sz->height;
    } else if (k == "transform.translation.x" && d)
        transform_.m41 = *d;
    else if (k == "transform.translation.y" && d)
        transform_.m42 = *d;
    else if (k == "backgroundColor" && col)
        backgroundColor_ = *col;
    else if (k == "borderColor" && col)
        borderColor_ = *col;
    else if (k == "borderWidth" && d)
        borderWidth_ = *d;
    else if (k == "cornerRadius" && d)
        cornerRadius_ = *d;
    else if (k == "shadowColor" && col)
        shadowColor_ = *col;
    else if (k == "shadowOpacity" && d)
        shadowOpacity_ = *d;
    else if (k == "shadowRadius" && d)
        shadowRadius_ = *d;
    else if (k == "shadowOffset" && sz)
        shadowOffset_ = *sz;
    else
        return false;
    // On a presentation copy this ends at once, as the copy has no superlayer; on a layer in the
    // tree it drops the extents above.
    extentChanged();
    return true;
}

}  // namespace ca
