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
