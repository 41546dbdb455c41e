#pragma once
#include <memory>

#include "platform/ui/CollectionViewLayout.h"

namespace ui {

enum class ScrollDirection { Vertical, Horizontal };

// Per-section answers the flow layout asks the collection's delegate for
// when it implements them; negative sizes mean "use the layout's own".
class CollectionViewDelegateFlowLayout {
public:
    virtual ~CollectionViewDelegateFlowLayout() = default;
    virtual gfx::Size sizeForItemAtIndexPath(CollectionView&, const IndexPath&) { return {-1, -1}; }
    virtual std::optional<gfx::EdgeInsets> insetForSectionAtIndex(CollectionView&, int section) { return std::nullopt; }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, int section) { return -1; }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, int section) { return -1; }
    virtual gfx::Size referenceSizeForHeaderInSection(CollectionView&, int section) { return {-1, -1}; }
    virtual gfx::Size referenceSizeForFooterInSection(CollectionView&, int section) { return {-1, -1}; }
};

// Items in lines: left to right then down (or top to bottom then across),
// full lines spread to the edges, with section insets, spacing and an
// optional header and footer per section.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    virtual ~CollectionViewFlowLayout() = default;
    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    gfx::EdgeInsets sectionInset;
    gfx::Size headerReferenceSize;
    gfx::Size footerReferenceSize;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    std::weak_ptr<CollectionViewDelegateFlowLayout> delegate;

    void prepare(CollectionView& view) override;
    gfx::Size contentSize() const override { return content_; }
    std::vector<CollectionLayoutAttributes> attributesInRect(const gfx::Rect& rect) const override;
    std::optional<CollectionLayoutAttributes> attributesForItem(const IndexPath& ip) const override;

    std::optional<CollectionLayoutAttributes> attributesForSupplementary(const std::string& kind, int section) const;

protected:
    // What the flow arrangement gave in the last prepare(), for layouts that
    // build on it; the index answers rectangle queries.
    const LayoutAttributesIndex& flowIndex() const { return index_; }

private:
    LayoutAttributesIndex index_;
    gfx::Size content_;
};

}  // namespace ui
