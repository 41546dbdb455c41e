/*
 * Shows a data source's items as cells, keeping views just for what the layout places inside the
 * current bounds and pooling the rest for reuse. A reload or a change of size empties the screen
 * into the pools; the next layout pass counts sections and items again, prepares the layout
 * object, then compares its attributes with the views on screen to retire some and request others.
 * Selection is a list of index paths kept apart from the cells, so it outlives recycling. Taps run
 * through the delegate's checks and notifications, while selecting from code changes the state
 * silently.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

// A null layout is replaced by a flow layout, so layout_ is set from the start.
CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {}

CollectionView::CollectionView(const gfx::Rect& frame) : CollectionView(frame, nullptr) {}

void CollectionView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    // Runs on each move to a superview, so the guard keeps a second tap recognizer from being
    // added. The constructor could not do this, as no shared_ptr owns the object yet to make the
    // weak pointer from.
    if (tap_) return;
    auto tap = TapGestureRecognizer::create();
    // Lets touches still reach the views inside the cells while the tap is being recognized.
    tap->cancelsTouchesInView = false;
    std::weak_ptr<CollectionView> weak = self<CollectionView>();
    tap->addAction([weak](GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleTap(g);
    });
    tap_ = tap;
    addGestureRecognizer(tap_);
}

// The layout must not be null: only the constructor supplies a default, and the next pass
// dereferences it.
void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    layout_ = std::move(layout);
    reloadData();
}

// The delegate is kept twice, typed here and as a plain scroll delegate in the base class. An
// expired pointer locks to null, which leaves the base without a delegate.
void CollectionView::setDelegate(const std::weak_ptr<CollectionViewDelegate>& d) {
    delegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void CollectionView::registerCell(const std::string& id, std::function<std::shared_ptr<CollectionViewCell>()> make) {
    makers_[id] = std::move(make);
}

void CollectionView::registerSupplementaryView(const std::string& kind, const std::string& id,
                                               std::function<std::shared_ptr<CollectionReusableView>()> make) {
    // Kind and id joined by a slash form the key. Dequeuing and recycling build the same string,
    // so the format must change in all these places together.
    supplementaryMakers_[kind + "/" + id] = std::move(make);
}

// Tries the pool, then the registered maker, then a plain cell. prepareForReuse runs just for
// pooled cells; a new one arrives as its maker built it. For reuse to work, the maker must give
// the cell the same id, because recycling files it under the cell's own identifier.
std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& id, const IndexPath&) {
    auto& pool = pool_[id];
    if (!pool.empty()) {
        auto c = pool.back();
        pool.pop_back();
        c->prepareForReuse();
        return c;
    }
    auto it = makers_.find(id);
    return it != makers_.end() && it->second ? it->second() : CollectionViewCell::create(id);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& id,
                                                                                         const IndexPath&) {
    auto& pool = supplementaryPool_[kind + "/" + id];
    if (!pool.empty()) {
        auto v = pool.back();
        pool.pop_back();
        v->prepareForReuse();
        return v;
    }
    auto it = supplementaryMakers_.find(kind + "/" + id);
    return it != supplementaryMakers_.end() && it->second ? it->second() : CollectionReusableView::create(id);
}

// Visits views waiting for reuse, not those on screen. The callback must not dequeue or recycle,
// as that would change the vectors being walked.
void CollectionView::eachPooledView(const std::function<void(const std::shared_ptr<View>&)>& fn) const {
    for (const auto& [id, cells] : pool_)
        for (const auto& cell : cells) fn(cell);
    for (const auto& [id, views] : supplementaryPool_)
        for (const auto& view : views) fn(view);
}

// Clears the screen into the pools. Views with an empty identifier are dropped instead of pooled.
// The selection is left alone.
void CollectionView::recycleAll() {
    for (auto& [ip, c] : visible_) {
        c->removeFromSuperview();
        if (!c->reuseIdentifier().empty()) pool_[c->reuseIdentifier()].push_back(c);
    }
    visible_.clear();
    for (auto& [key, v] : supplementary_) {
        v->removeFromSuperview();
        if (!v->reuseIdentifier().empty()) supplementaryPool_[key.first + "/" + v->reuseIdentifier()].push_back(v);
    }
    supplementary_.clear();
}

// Takes the views down at once but asks the data source nothing yet; until the next layout pass no
// cell is visible and the counts are still the old ones.
void CollectionView::reloadData() {
    recycleAll();
    dirty_ = true;
    setNeedsLayout();
}

// The counts are filled before the layout is prepared, since the layout can ask for them through
// numberOfItemsInSection. Negative answers count as zero, and a missing data source gives no
// sections.
void CollectionView::prepareLayout() {
    auto ds = dataSource_.lock();
    counts_.clear();
    int n = ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
    for (int s = 0; s < n; ++s) counts_.push_back(std::max(0, ds->numberOfItemsInSection(*this, s)));
    // The collection's delegate is lent to a flow layout only if that has no living delegate, so
    // one set explicitly is kept.
    if (auto flow = std::dynamic_pointer_cast<CollectionViewFlowLayout>(layout_); flow && flow->delegate.expired())
        if (auto d = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(delegate_.lock())) flow->delegate = d;
    layout_->prepare(*this);
    setContentSize(layout_->contentSize());
    dirty_ = false;
    // Remembered so that layoutSubviews can tell a resize, which needs a new preparation, from
    // scrolling, which moves just the origin.
    lastBounds_ = bounds().size;
    // Drops selected paths that no longer exist. With sections of 3 and 1 items, (0,2) stays while
    // (1,1) and (2,0) go; testing the section first keeps the lookup in counts_ within range.
    // Selection follows positions, so after a reload a kept path may name another item.
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                                   [&](const IndexPath& ip) {
                                       return ip.section >= n || ip.row >= counts_[static_cast<size_t>(ip.section)];
                                   }),
                    selected_.end());
}

int CollectionView::numberOfSections() const { return static_cast<int>(counts_.size()); }

// Answers from the last preparation without asking the data source; an unknown section has 0
// items.
int CollectionView::numberOfItemsInSection(int s) const {
    return s >= 0 && s < numberOfSections() ? counts_[static_cast<size_t>(s)] : 0;
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Holds the view alive for the whole pass, since the data source and delegate calls below
    // could release its last other owner.
    auto keep = self<CollectionView>();
    if (dirty_ || !(lastBounds_ == bounds().size)) {
        recycleAll();
        prepareLayout();
    }
    auto ds = dataSource_.lock();
    if (!ds) return;
    auto d = delegate_.lock();
    auto attrs = layout_->attributesInRect(bounds());
    std::vector<IndexPath> wantedItems;
    // Supplementary views are identified by kind and section alone, so a section shows at most one
    // of each kind.
    std::vector<std::pair<std::string, int>> wantedSupp;
    for (auto& a : attrs) {
        if (a.kind.empty())
            wantedItems.push_back(a.indexPath);
        else
            wantedSupp.push_back({a.kind, a.indexPath.section});
    }
    // Views that left the bounds are pooled before new ones are requested, so a cell scrolled off
    // the top can serve a row appearing at the bottom in the same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::find(wantedItems.begin(), wantedItems.end(), it->first) == wantedItems.end()) {
            it->second->removeFromSuperview();
            if (!it->second->reuseIdentifier().empty()) pool_[it->second->reuseIdentifier()].push_back(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = supplementary_.begin(); it != supplementary_.end();) {
        if (std::find(wantedSupp.begin(), wantedSupp.end(), it->first) == wantedSupp.end()) {
            it->second->removeFromSuperview();
            if (!it->second->reuseIdentifier().empty())
                supplementaryPool_[it->first.first + "/" + it->second->reuseIdentifier()].push_back(it->second);
            it = supplementary_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& a : attrs) {
        if (a.kind.empty()) {
            auto cell = cellForItemAtIndexPath(a.indexPath);
            bool fresh = !cell;
            if (fresh) {
                cell = ds->cellForItemAtIndexPath(*this, a.indexPath);
                // Nothing is recorded for a null cell, so the data source is asked again on the
                // next pass.
                if (!cell) continue;
                visible_[a.indexPath] = cell;
                // A reused cell may still carry the selection look of its former item, so the
                // state is set from the list.
                cell->setSelected(std::find(selected_.begin(), selected_.end(), a.indexPath) != selected_.end());
                // Cells go to the back and supplementary views are added at the front, which keeps
                // headers above the cells.
                insertSubviewAt(cell, 0);
            }
            // Applied to kept cells too, because a new preparation or a change of bounds may move
            // them.
            cell->setFrame(a.frame);
            cell->setHidden(a.hidden);
            // Told after the frame is set, and once per appearance instead of on each pass.
            if (fresh && d) d->willDisplayCell(*this, *cell, a.indexPath);
            if (fresh) ImageLoader::shared().cellShown(*cell);
        } else {
            auto key = std::make_pair(a.kind, a.indexPath.section);
            auto it = supplementary_.find(key);
            std::shared_ptr<CollectionReusableView> v = it == supplementary_.end() ? nullptr : it->second;
            const bool fresh = !v;
            if (fresh) {
                v = ds->viewForSupplementaryElement(*this, a.kind, a.indexPath);
                if (!v) continue;
                supplementary_[key] = v;
                addSubview(v);
            }
            v->setFrame(a.frame);
            if (fresh) ImageLoader::shared().cellShown(*v);
        }
    }
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& ip) const {
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

// Compares addresses, so a pooled cell or one from another collection yields no path.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    for (auto& [ip, c] : visible_)
        if (c.get() == cell) return ip;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point p) const {
    // The layout is queried by area, so a 1 by 1 square around the point is used: for (10, 20) it
    // starts at (9.5, 19.5). The contains test then rejects neighbours that only the square
    // touches.
    for (auto& a : layout_->attributesInRect({p.x - 0.5, p.y - 0.5, 1, 1}))
        if (a.kind.empty() && a.frame.contains(p)) return a.indexPath;
    return std::nullopt;
}

// Lists items that have a cell in place, including those whose attributes mark them hidden.
std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (auto& [ip, c] : visible_) out.push_back(ip);
    return out;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [ip, c] : visible_) out.push_back(c);
    return out;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                        int section) const {
    auto it = supplementary_.find({kind, section});
    return it == supplementary_.end() ? nullptr : it->second;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& ip, bool animated) {
    // A pending reload is prepared first, otherwise the target frame would come from the old
    // layout.
    if (dirty_) prepareLayout();
    if (auto a = layout_->attributesForItem(ip)) scrollRectToVisible(a->frame, animated);
    // Without animation the cells at the new position exist when this returns.
    if (!animated) layoutIfNeeded();
}

// Changes are not applied one by one: the updates run, then everything is reloaded and laid out.
// The completion is called before this returns, with true.
void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    if (updates) updates();
    reloadData();
    layoutIfNeeded();
    if (completion) completion(true);
}

// Selects without asking or telling the delegate. An item off screen is just listed, and its cell
// takes the state when it appears. The loop walks a copy because deselecting erases from
// selected_.
void CollectionView::selectItemAtIndexPath(const IndexPath& ip, bool) {
    if (!allowsMultipleSelection)
        for (auto old : std::vector<IndexPath>(selected_)) deselectItemAtIndexPath(old, false);
    if (std::find(selected_.begin(), selected_.end(), ip) == selected_.end()) selected_.push_back(ip);
    if (auto c = cellForItemAtIndexPath(ip)) c->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), ip), selected_.end());
    if (auto c = cellForItemAtIndexPath(ip)) c->setSelected(false);
}

// The path for a person's tap, with the delegate able to refuse. In multiple selection a tap on a
// selected item deselects it. In single selection the other items are deselected and reported
// before the new one, and tapping the selected item again reports another selection without a
// deselection.
void CollectionView::userSelectItem(const IndexPath& ip) {
    // Keeps the view alive should a delegate callback release it.
    auto keep = self<CollectionView>();
    auto d = delegate_.lock();
    if (d && !d->shouldSelectItemAtIndexPath(*this, ip)) return;
    if (allowsMultipleSelection && std::find(selected_.begin(), selected_.end(), ip) != selected_.end()) {
        deselectItemAtIndexPath(ip, false);
        if (d) d->didDeselectItemAtIndexPath(*this, ip);
        return;
    }
    if (!allowsMultipleSelection)
        for (auto old : std::vector<IndexPath>(selected_))
            if (old != ip) {
                deselectItemAtIndexPath(old, false);
                if (d) d->didDeselectItemAtIndexPath(*this, old);
            }
    selectItemAtIndexPath(ip, false);
    if (d) d->didSelectItemAtIndexPath(*this, ip);
}

void CollectionView::handleTap(GestureRecognizer& g) {
    // Acts once the tap has ended; with selection switched off, taps do nothing.
    if (g.state() != GestureState::Ended || !allowsSelection) return;
    if (auto ip = indexPathForItemAtPoint(g.locationInView(this))) userSelectItem(*ip);
}

}  // namespace ui
