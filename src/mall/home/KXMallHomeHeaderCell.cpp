/*
 * Fills a collection cell with the picture banner and a thin line along the bottom, both sized
 * again from the bounds at each layout.
 */
#include "mall/home/KXMallHomeHeaderCell.h"

#include "mall/home/HomeCellSupport.h"

KXMallHomeHeaderCell::KXMallHomeHeaderCell() : ui::CollectionViewCell("header") {
    setBackgroundColor(gfx::Color::white());
    headerView = KXMallHomeHeaderView::create(gfx::Rect{0, 0, 320, 193});
    line_ = mallhome::lineView({});
    contentView()->addSubview(headerView);
    // Added after the banner, so the line lies over it.
    contentView()->addSubview(line_);
}

void KXMallHomeHeaderCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto b = bounds();
    headerView->setFrame({0, 0, b.width(), b.height()});
    line_->setFrame({0, b.height() - 0.5, b.width(), 0.5});
}
