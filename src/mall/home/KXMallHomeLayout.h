#pragma once
#include "platform/ui/CollectionViewFlowLayout.h"

// The home page's flow layout: the items of moreSection go in two columns,
// each under the shorter one, and that section's footer under the longer
// column; every other section flows as usual.
class KXMallHomeLayout : public ui::CollectionViewFlowLayout {
public:
    int moreSection = -1;
    // The vertical gap under each item of the two columns.
    double insert = 10;

    void prepare(ui::CollectionView& view) override;
    gfx::Size contentSize() const override { return content_; }
    std::vector<ui::CollectionLayoutAttributes> attributesInRect(const gfx::Rect& rect) const override;
    std::optional<ui::CollectionLayoutAttributes> attributesForItem(const ui::IndexPath& ip) const override;
    void invalidateLayout() {}

private:
    ui::LayoutAttributesIndex placed_;
    gfx::Size content_;
};
