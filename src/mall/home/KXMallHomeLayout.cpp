#include "mall/home/KXMallHomeLayout.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"

void KXMallHomeLayout::prepare(ui::CollectionView& view) {
    ui::CollectionViewFlowLayout::prepare(view);
    std::vector<ui::CollectionLayoutAttributes> all = flowIndex().all();
    gfx::Size flowSize = ui::CollectionViewFlowLayout::contentSize();
    if (moreSection < 0 || moreSection >= view.numberOfSections()) {
        placed_.assign(std::move(all));
        content_ = flowSize;
        return;
    }
    // Where the section's items begin: under its header, or where the flow put its first item.
    double top = -1, sectionTop = -1;
    for (const auto& a : all) {
        if (a.indexPath.section != moreSection) continue;
        if (a.kind == ui::kCollectionElementKindSectionHeader) top = a.frame.maxY();
        if (sectionTop < 0 || a.frame.minY() < sectionTop) sectionTop = a.frame.minY();
    }
    if (top < 0) top = sectionTop;
    auto d = delegate.lock();
    gfx::EdgeInsets inset = sectionInset;
    if (d)
        if (auto i = d->insetForSectionAtIndex(view, moreSection)) inset = *i;
    top += inset.top;
    double width = view.bounds().width();
    // The column bottoms start afresh on every pass.
    double bottoms[2] = {top, top};
    double oldBottom = 0, footerHeight = 0;
    // Items in row order (the flow index holds them by their top edge).
    std::vector<ui::CollectionLayoutAttributes*> items;
    for (auto& a : all) {
        if (a.indexPath.section != moreSection) continue;
        oldBottom = std::max(oldBottom, a.frame.maxY());
        if (a.kind.empty()) items.push_back(&a);
    }
    std::sort(items.begin(), items.end(), [](auto* x, auto* y) { return x->indexPath.row < y->indexPath.row; });
    for (auto* item : items) {
        auto& a = *item;
        int column = bottoms[1] < bottoms[0] ? 1 : 0;
        double x = column == 0 ? inset.left : width - inset.right - a.frame.width();
        a.frame = gfx::Rect{x, bottoms[column], a.frame.width(), a.frame.height()};
        // Each item leaves a gap under it, the last one too: the footer starts after it.
        bottoms[column] = a.frame.maxY() + insert;
    }
    double longer = std::max(bottoms[0], bottoms[1]) + inset.bottom;
    for (auto& a : all)
        if (a.indexPath.section == moreSection && a.kind == ui::kCollectionElementKindSectionFooter) {
            footerHeight = a.frame.height();
            a.frame = gfx::Rect{a.frame.x(), longer, a.frame.width(), a.frame.height()};
        }
    // Later sections move by what the columns changed.
    double shift = longer + footerHeight - oldBottom;
    for (auto& a : all)
        if (a.indexPath.section > moreSection)
            a.frame = gfx::Rect{a.frame.x(), a.frame.y() + shift, a.frame.width(), a.frame.height()};
    placed_.assign(std::move(all));
    content_ = gfx::Size{flowSize.width, std::max(0.0, flowSize.height + shift)};
}

std::vector<ui::CollectionLayoutAttributes> KXMallHomeLayout::attributesInRect(const gfx::Rect& rect) const {
    return placed_.inRect(rect);
}

std::optional<ui::CollectionLayoutAttributes> KXMallHomeLayout::attributesForItem(const ui::IndexPath& ip) const {
    return placed_.item(ip);
}
