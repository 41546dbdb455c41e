/*
 * Builds a row with a title, a right-aligned value and an arrow, and replaces the default label
 * frames on every layout.
 */
#include "account/membership/KXMemberSelectCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMemberSelectCell::KXMemberSelectCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setFont(gfx::Font::system(14));
    rightArrow_ = ui::ImageView::create(gfx::imageNamed("cell_indicator"));
    // Gives the arrow its image size, which layoutSubviews reads back to place it.
    rightArrow_->sizeToFit();
    contentView()->addSubview(rightArrow_);
}

void KXMemberSelectCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = bounds();
    textLabel()->setFrame({26, 0, 78, b.height()});
    double detailX = 104;
    // At width 320 the value spans 104 to 303; an arrow 7 wide would start exactly there.
    detailTextLabel()->setFrame({detailX, 0, b.width() - 17 - detailX, b.height()});
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    auto a = rightArrow_->frame();
    rightArrow_->setFrame({b.width() - 10 - a.width(), (b.height() - a.height()) / 2, a.width(), a.height()});
}
