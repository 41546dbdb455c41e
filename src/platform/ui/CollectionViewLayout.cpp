/*
 * Finds the elements that meet a rectangle with two binary searches over attributes sorted by top
 * edge. assign() builds the sorted list and the running bottoms together, and inRect() uses
 * positions from both interchangeably, so they must stay equal in length and order. Lookups by
 * path or by kind scan the list instead.
 */
#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>
#include <limits>

namespace ui {

void LayoutAttributesIndex::assign(std::vector<CollectionLayoutAttributes> attributes) {
    sorted_ = std::move(attributes);
    // A stable sort keeps elements with equal tops in the order the layout gave them.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const CollectionLayoutAttributes& a, const CollectionLayoutAttributes& b) {
                         return a.frame.minY() < b.frame.minY();
                     });
    bottomSoFar_.resize(sorted_.size());
    double bottom = -std::numeric_limits<double>::infinity();
    // Bottoms of 100, 40 and 60 are stored as 100, 100, 100. The values never fall, which the
    // binary search needs, and a tall early element isn't skipped because of shorter ones after
    // it.
    for (size_t i = 0; i < sorted_.size(); ++i) bottomSoFar_[i] = bottom = std::max(bottom, sorted_[i].frame.maxY());
}

void LayoutAttributesIndex::clear() {
    sorted_.clear();
    bottomSoFar_.clear();
}

std::vector<CollectionLayoutAttributes> LayoutAttributesIndex::inRect(const gfx::Rect& rect) const {
    std::vector<CollectionLayoutAttributes> out;
    // Elements from the first whose running bottom passes the rect's top to the
    // last whose top lies above the rect's bottom.
    auto first = std::upper_bound(bottomSoFar_.begin(), bottomSoFar_.end(), rect.minY()) - bottomSoFar_.begin();
    auto last = std::lower_bound(sorted_.begin(), sorted_.end(), rect.maxY(),
                                 [](const CollectionLayoutAttributes& a, double y) { return a.frame.minY() < y; }) -
                sorted_.begin();
    // The range may include short elements that end above the rect or lie beside it, so each frame
    // is still tested. If first is not below last, the result is empty.
    for (auto i = first; i < last; ++i)
        if (sorted_[static_cast<size_t>(i)].frame.intersects(rect)) out.push_back(sorted_[static_cast<size_t>(i)]);
    return out;
}

std::optional<CollectionLayoutAttributes> LayoutAttributesIndex::item(const IndexPath& ip) const {
    for (auto& a : sorted_)
        if (a.kind.empty() && a.indexPath == ip) return a;
    return std::nullopt;
}

std::optional<CollectionLayoutAttributes> LayoutAttributesIndex::supplementary(const std::string& kind,
                                                                               int section) const {
    for (auto& a : sorted_)
        if (a.kind == kind && a.indexPath.section == section) return a;
    return std::nullopt;
}

}  // namespace ui
