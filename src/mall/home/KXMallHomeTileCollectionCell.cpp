#include "mall/home/KXMallHomeTileCollectionCell.h"

#include "mall/home/HomeCellSupport.h"
#include "mall/home/KXMallMainTileView.h"

KXMallHomeTileCollectionCell::KXMallHomeTileCollectionCell() : ui::CollectionViewCell("tileCell") {
    setBackgroundColor(gfx::Color::white());
    for (size_t i = 0; i < kTiles; ++i) {
        auto tile = KXMallMainTileView::create();
        tile->tag = static_cast<int>(i + 1);
        tiles.push_back(tile);
        contentView()->addSubview(tile);
    }
    for (int i = 0; i < 3; ++i) {
        lines_.push_back(mallhome::lineView({}));
        contentView()->addSubview(lines_.back());
    }
}

void KXMallHomeTileCollectionCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (!bound_) {
        bound_ = true;
        for (auto& t : tiles)
            t->addTarget(self<KXMallHomeTileCollectionCell>(), &KXMallHomeTileCollectionCell::tileAction,
                         ui::ControlEvent::TouchUpInside);
    }
    auto b = bounds();
    double w = b.width() / kTiles;
    for (size_t i = 0; i < kTiles; ++i) tiles[i]->setFrame({i * w + 4, 6, w - 8, b.height() - 8});
    lines_[0]->setFrame({w, 8, 0.5, b.height() - 16});
    lines_[1]->setFrame({2 * w, 8, 0.5, b.height() - 16});
    lines_[2]->setFrame({0, b.height() - 0.5, b.width(), 0.5});
}

void KXMallHomeTileCollectionCell::setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items) {
    if (items == items_) return;
    items_ = items;
    for (size_t i = 0; i < kTiles; ++i) tiles[i]->setItem(i < items_.size() ? items_[i] : nullptr);
}

void KXMallHomeTileCollectionCell::tileAction(ui::Control& sender) {
    int t = sender.tag;
    if (t < 1 || static_cast<size_t>(t) > items_.size()) return;
    if (auto d = delegate.lock()) d->checkProductDetail(items_[static_cast<size_t>(t - 1)]);
}
