/*
 * Keeps a half-point line along the cell's bottom edge, placed again at each layout pass from the
 * current bounds.
 */
#include "mall/home/KXMallHomeBaseLineHeader.h"

#include "mall/home/HomeCellSupport.h"

KXMallHomeBaseLineHeader::KXMallHomeBaseLineHeader() : ui::CollectionViewCell("lineHeader") {
    line_ = mallhome::lineView({});
    addSubview(line_);
}

void KXMallHomeBaseLineHeader::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    line_->setFrame({0, bounds().height() - 0.5, bounds().width(), 0.5});
}
