/*
 * Shows up to two products side by side with a line between them and reports the tapped one.
 * Content arrives in one of two ways: setCellData takes a row object and keeps it, while
 * setLeftItem fills the tiles directly. Either way the tiles are made on first use, and a tap goes
 * through checkEvent to the delegate.
 */
#include "mall/product/KXMallProductListCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"

KXMallProductListCell::KXMallProductListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    const double s = MainScreen::factor();
    separator_ = ui::ImageView::create(gfx::Rect{159.5 * s, 0, 1, 242 * s});
    separator_->setImage(kitImage("Line_InCell").stretchable(0, 1));
    contentView()->addSubview(separator_);
}

std::shared_ptr<KXMallProductView> KXMallProductListCell::makeTile(double x, int tag) {
    const double s = MainScreen::factor();
    auto tile = KXMallProductView::create(gfx::Rect{x, 0, 159.5 * s, 262 * s});
    tile->setBackgroundColor(gfx::Color::clear());
    tile->tag = tag;
    // Weak, since the tile stores this action and the cell owns the tile.
    std::weak_ptr<KXMallProductListCell> weak = std::static_pointer_cast<KXMallProductListCell>(shared_from_this());
    tile->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        if (auto self = weak.lock()) self->checkEvent(static_cast<KXMallProductView&>(c));
    });
    contentView()->addSubview(tile);
    return tile;
}

const std::shared_ptr<KXMallProductView>& KXMallProductListCell::leftView() {
    if (!leftView_) leftView_ = makeTile(0, 10);
    return leftView_;
}

const std::shared_ptr<KXMallProductView>& KXMallProductListCell::rightView() {
    // At factor 1 the left tile ends at 159.5, the line fills the one point up to 160.5 and this
    // tile runs from there to 320.
    if (!rightView_) rightView_ = makeTile(160.5 * MainScreen::factor(), 11);
    return rightView_;
}

void KXMallProductListCell::setLeftItem(const std::shared_ptr<fnd::Object>& left,
                                        const std::shared_ptr<fnd::Object>& right) {
    // A null side is hidden and its tile keeps its former data. cellData_ stays untouched here.
    leftView()->setHidden(!left);
    if (left) leftView()->setData(left);
    rightView()->setHidden(!right);
    if (right) rightView()->setData(right);
}

void KXMallProductListCell::setCellData(const std::shared_ptr<KXMallProductCellData>& data) {
    // Only another object refreshes the tiles; entries added to the same one are not picked up.
    if (data == cellData_) return;
    cellData_ = data;
    // Both start hidden, so null or empty data leaves the row blank and a single entry leaves the
    // right side blank.
    leftView()->setHidden(true);
    rightView()->setHidden(true);
    if (!data) return;
    if (auto first = data->objectAtRow(0)) {
        leftView()->setHidden(false);
        leftView()->setData(first);
    }
    if (data->count() > 1) {
        rightView()->setHidden(false);
        rightView()->setData(data->objectAtRow(1));
    }
}

void KXMallProductListCell::checkEvent(KXMallProductView& tile) {
    // The row object is asked first, by tag: 10 for entry 0, otherwise entry 1.
    std::shared_ptr<fnd::Object> entry = cellData_ ? cellData_->objectAtRow(tile.tag == 10 ? 0 : 1) : nullptr;
    // Serves tiles filled through setLeftItem, whose entry is known only to the tile itself.
    if (!entry) entry = tile.data();
    if (auto d = delegate.lock()) d->checkProductDetail(entry);
}
