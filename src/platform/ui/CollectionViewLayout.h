#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/ui/IndexPath.h"

namespace ui {

class CollectionView;

inline constexpr const char* kCollectionElementKindSectionHeader = "header";
inline constexpr const char* kCollectionElementKindSectionFooter = "footer";

// Where one item (kind empty) or supplementary view goes.
struct CollectionLayoutAttributes {
    IndexPath indexPath;
    std::string kind;
    gfx::Rect frame;
    double zIndex = 0;
    bool hidden = false;
};

// Attributes kept for rectangle queries: sorted by their top edge, with the
// running lowest bottom, so a query costs a search plus what it returns,
// however many elements the layout holds.
class LayoutAttributesIndex {
public:
    void assign(std::vector<CollectionLayoutAttributes> attributes);
    void clear();
    const std::vector<CollectionLayoutAttributes>& all() const { return sorted_; }
    // Every element whose frame meets rect, in top-edge order.
    std::vector<CollectionLayoutAttributes> inRect(const gfx::Rect& rect) const;
    std::optional<CollectionLayoutAttributes> item(const IndexPath& ip) const;
    std::optional<CollectionLayoutAttributes> supplementary(const std::string& kind, int section) const;

private:
    std::vector<CollectionLayoutAttributes> sorted_;
    std::vector<double> bottomSoFar_;  // the largest maxY of sorted_[0...i]
};

// The hook for custom arrangements: prepare() is called before every
// layout pass with the collection's current data.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;
    virtual void prepare(CollectionView& view) = 0;
    virtual gfx::Size contentSize() const = 0;
    virtual std::vector<CollectionLayoutAttributes> attributesInRect(const gfx::Rect& rect) const = 0;
    virtual std::optional<CollectionLayoutAttributes> attributesForItem(const IndexPath& ip) const = 0;
};

}  // namespace ui
