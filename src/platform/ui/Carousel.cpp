/*
 * Shows a row of item views around a moving centre. The shared state is scrollOffset_, a position
 * counted in items that may be fractional during a drag: reloading, scrolling and dragging write
 * it and then force a layout, which turns it into one transform per item. Item views come from the
 * data source in reloadData, and their place in items_ is the index reported to the delegate. The
 * delegate hears of a position after scrollToItemAtIndex and at the end of a drag, not after a
 * reload.
 */
#include "platform/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

// The recognizers are attached here because the weak pointer and the delegate cast need a
// shared_ptr that owns the object, which does not exist while the constructor runs. A carousel
// built directly gets neither drag nor tap handling.
std::shared_ptr<Carousel> Carousel::create(const gfx::Rect& frame) {
    auto c = std::make_shared<Carousel>(frame);
    // The actions capture a weak pointer, since a strong one would let the carousel, its
    // recognizers and their closures keep one another alive.
    std::weak_ptr<Carousel> weak = c;
    auto pan = PanGestureRecognizer::create();
    pan->addAction([weak](GestureRecognizer& g) {
        if (auto self = weak.lock()) self->pan(g);
    });
    pan->delegate = std::static_pointer_cast<GestureRecognizerDelegate>(c);
    c->addGestureRecognizer(pan);
    auto tap = TapGestureRecognizer::create();
    tap->addAction([weak](GestureRecognizer& g) {
        if (auto self = weak.lock()) self->tap(g);
    });
    c->addGestureRecognizer(tap);
    return c;
}

Carousel::Carousel(const gfx::Rect& frame) : View(frame) {}

void Carousel::reloadData() {
    for (auto& v : items_) v->removeFromSuperview();
    items_.clear();
    auto ds = dataSource_.lock();
    const int n = ds ? std::max(0, ds->numberOfItemsInCarousel(*this)) : 0;
    for (int i = 0; i < n; ++i) {
        auto v = ds->viewForItemAtIndex(*this, i);
        // A missing view is replaced by an empty one, so that positions in items_ stay equal to
        // the data source's indexes.
        if (!v) v = std::make_shared<View>(gfx::Rect{});
        items_.push_back(v);
        addSubview(v);
    }
    // The position survives a reload but is brought into the new range: at 4 with 3 items left it
    // becomes 2, or 1 when wrapping.
    scrollOffset_ = clampedScroll(scrollOffset_);
    setNeedsLayout();
    layoutIfNeeded();
}

// The first item with a width sets the step for the whole row; without one the carousel's own
// width is used.
double Carousel::itemWidth() const {
    for (const auto& v : items_)
        if (v->bounds().width() > 0) return v->bounds().width();
    return bounds().width();
}

double Carousel::clampedScroll(double offset) const {
    const double n = static_cast<double>(items_.size());
    if (n == 0) return 0;
    // fmod keeps the sign of its input, hence the second round: with 5 items, -1 gives -1, then 4,
    // and 5 gives 0.
    if (wrap) return std::fmod(std::fmod(offset, n) + n, n);
    return std::clamp(offset, 0.0, n - 1);
}

int Carousel::currentItemIndex() const {
    if (items_.empty()) return -1;
    // The remainder handles a wrapped position just below the count: with 5 items, 4.6 rounds to 5
    // and yields item 0.
    return static_cast<int>(std::lround(scrollOffset_)) % static_cast<int>(items_.size());
}

// Jumps without animation. An index out of range is clamped or wrapped, and the delegate is told
// even if the position stays the same.
void Carousel::scrollToItemAtIndex(int index) {
    if (items_.empty()) return;
    scrollOffset_ = clampedScroll(index);
    setNeedsLayout();
    layoutIfNeeded();
    if (auto d = delegate_.lock()) d->currentItemIndexDidChange(*this);
}

double Carousel::offsetForItemAtIndex(int index) const {
    double offset = index - scrollOffset_;
    const double n = static_cast<double>(items_.size());
    if (wrap && n > 0) {
        // With 5 items and the first centred, item 4 has offset 4, which exceeds 2.5 and becomes
        // -1, so it stands just left of the centre.
        offset = std::fmod(offset, n);
        if (offset > n / 2) offset -= n;
        if (offset < -n / 2) offset += n;
    }
    return offset;
}

void Carousel::layoutSubviews() {
    View::layoutSubviews();
    const double w = itemWidth();
    const gfx::Point centre{bounds().width() / 2, bounds().height() / 2};
    // The centred item is drawn last, over its neighbours.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return std::abs(offsetForItemAtIndex(a)) > std::abs(offsetForItemAtIndex(b)); });
    for (int i : order) {
        auto& v = items_[static_cast<size_t>(i)];
        v->setCenter(centre);
        const double offset = offsetForItemAtIndex(i);
        // All items share one centre, so the transform alone spreads them out.
        v->setTransform(itemTransform ? itemTransform(offset, w) : gfx::AffineTransform::translation(offset * w, 0));
        bringSubviewToFront(v.get());
    }
}

bool Carousel::gestureRecognizerShouldBegin(GestureRecognizer& g) {
    auto* p = dynamic_cast<PanGestureRecognizer*>(&g);
    if (!p) return true;
    const gfx::Point t = p->translationInView(this);
    // An exact diagonal does not begin the drag, because the comparison is strict.
    return std::abs(t.x) > std::abs(t.y);
}

void Carousel::pan(GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    const double w = itemWidth();
    if (w <= 0 || items_.empty()) return;
    switch (g.state()) {
        case GestureState::Began:
            panStart_ = scrollOffset_;
            break;
        case GestureState::Changed:
            // The translation is the total since the drag began, so it is applied to panStart_.
            // Dragging 100 to the left with items 200 wide adds 0.5.
            scrollOffset_ = panStart_ - p.translationInView(this).x / w;
            // Without wrapping, the row can be pulled half an item past either end; clampedScroll
            // brings it back on release.
            if (!wrap) scrollOffset_ = std::clamp(scrollOffset_, -0.5, static_cast<double>(items_.size()) - 0.5);
            setNeedsLayout();
            layoutIfNeeded();
            break;
        case GestureState::Ended:
        case GestureState::Cancelled: {
            // Paging: one item at most per drag, in the drag's direction.
            double moved = scrollOffset_ - panStart_;
            // Moves under 0.15 of an item return to the start; 0.4 and 2.3 both advance by one.
            double target = panStart_ + (std::abs(moved) < 0.15 ? 0 : (moved > 0 ? 1 : -1));
            scrollOffset_ = clampedScroll(target);
            setNeedsLayout();
            layoutIfNeeded();
            if (auto d = delegate_.lock()) d->currentItemIndexDidChange(*this);
            break;
        }
        default:
            break;
    }
}

void Carousel::tap(GestureRecognizer& g) {
    const gfx::Point at = g.locationInView(this);
    // The frontmost item under the finger (the last laid out is in front).
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        auto found = std::find(items_.begin(), items_.end(), *it);
        // Subviews that are not items are passed over.
        if (found == items_.end()) continue;
        if ((*it)->frame().contains(at)) {
            if (auto d = delegate_.lock()) d->didSelectItemAtIndex(*this, static_cast<int>(found - items_.begin()));
            return;
        }
    }
}

}  // namespace ui
