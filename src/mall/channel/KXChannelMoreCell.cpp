/*
 * Builds a row of two tiles, gives each half the width and passes the tapped tile's goods to the
 * delegate. The tiles are made in create, not in the constructor, so a cell built directly would
 * have null tiles when it is laid out.
 */
#include "mall/channel/KXChannelMoreCell.h"

#include "HttpKit/Mall/KXMallChannelGoods.h"

std::shared_ptr<KXChannelMoreCell> KXChannelMoreCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXChannelMoreCell>(reuseIdentifier);
    for (auto* tile : {&cell->leftView, &cell->rightView}) {
        *tile = KXChannelMoreProductView::create();
        (*tile)->addTarget(cell, &KXChannelMoreCell::checkDetail, ui::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(*tile);
    }
    return cell;
}

KXChannelMoreCell::KXChannelMoreCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXChannelMoreCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double half = bounds().width() / 2, h = bounds().height();
    leftView->setFrame({0, 0, half, h});
    rightView->setFrame({half, 0, half, h});
}

void KXChannelMoreCell::checkDetail(ui::Control& sender) {
    auto* tile = dynamic_cast<KXChannelMoreProductView*>(&sender);
    // The tile carries its own goods, so no tag or index is needed; a tile without goods, such as
    // the right one in an odd last row, ignores the tap.
    if (!tile || !tile->item) return;
    if (auto d = delegate.lock()) d->checkProductDetail(tile->item);
}
