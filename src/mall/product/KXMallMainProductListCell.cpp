/*
 * Shows one or two products as tiles and passes a tapped one to the delegate. setCellData hides
 * both tiles, then fills and shows those the row data calls for. The tiles are made on first use
 * and carry a tag, which checkEvent uses to find the entry in cellData_ again.
 */
#include "mall/product/KXMallMainProductListCell.h"

#include "kit/MainScreen.h"

KXMallMainProductListCell::KXMallMainProductListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    setHiddenLine(true);
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
}

std::shared_ptr<KXMallMainProductView> KXMallMainProductListCell::makeTile(double x, int tag) {
    const double s = MainScreen::factor();
    // At factor 1 the left tile spans 10 to 158 and the right one, placed at 161, ends at 309.
    auto tile = KXMallMainProductView::create(gfx::Rect{x, 6 * s, 148 * s, 220 * s});
    tile->tag = tag;
    // A strong capture would form a cycle: the cell owns the tile and the tile owns the action.
    std::weak_ptr<KXMallMainProductListCell> weak =
        std::static_pointer_cast<KXMallMainProductListCell>(shared_from_this());
    tile->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        if (auto self = weak.lock()) self->checkEvent(static_cast<KXMallMainProductView&>(c));
    });
    contentView()->addSubview(tile);
    return tile;
}

const std::shared_ptr<KXMallMainProductView>& KXMallMainProductListCell::leftView() {
    if (!leftView_) leftView_ = makeTile(10 * MainScreen::factor(), 10);
    return leftView_;
}

const std::shared_ptr<KXMallMainProductView>& KXMallMainProductListCell::rightView() {
    if (!rightView_) rightView_ = makeTile(161 * MainScreen::factor(), 11);
    return rightView_;
}

void KXMallMainProductListCell::setCellData(const std::shared_ptr<KXMallProductCellData>& data) {
    if (data == cellData_) return;
    cellData_ = data;
    // Hidden first, so a reused cell does not keep showing the second product of its former row.
    leftView()->setHidden(true);
    rightView()->setHidden(true);
    if (!data) return;
    leftView()->setHidden(false);
    leftView()->setData(data->objectAtRow(0));
    if (data->count() >= 2) {
        rightView()->setHidden(false);
        rightView()->setData(data->objectAtRow(1));
    }
}

void KXMallMainProductListCell::checkEvent(KXMallMainProductView& tile) {
    // Tag 10 is the left tile and row 0; 11 is the right one and row 1. A missing entry is not
    // reported.
    auto entry = cellData_ ? cellData_->objectAtRow(tile.tag == 10 ? 0 : 1) : nullptr;
    if (!entry) return;
    if (auto d = delegate.lock()) d->checkProductDetail(entry);
}
