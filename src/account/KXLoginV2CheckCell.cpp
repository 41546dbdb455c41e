/*
 * Lays out a row with a check button on the left and an arrow on the right. The constructor gives
 * the button an image for each of its normal and selected states but no action, so ticking it is
 * up to the code that uses the row.
 */
#include "account/KXLoginV2CheckCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

KXLoginV2CheckCell::KXLoginV2CheckCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Both images are scaled to the same size, so the title does not move when the state changes.
    checkBtn->setImageForState(gfx::imageNamed("icon_check").scaledTo({15, 15}), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("icon_check_on").scaledTo({15, 15}), ui::ControlStateBit::Selected);
    checkBtn->setTitleForState(std::string("平安意外险"), ui::ControlStateBit::Normal);
    checkBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    checkBtn->setFont(gfx::Font::system(14));
    checkBtn->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    checkBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    contentView()->addSubview(checkBtn);
    rightArrow = ui::ImageView::create(gfx::imageNamed("cell_indicator"));
    rightArrow->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin |
                                   ui::Autoresizing::FlexibleBottomMargin;
    contentView()->addSubview(rightArrow);
}

void KXLoginV2CheckCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    checkBtn->setFrame({26, 0, 250, b.height()});
    auto a = rightArrow->bounds();
    // Centred in height and 10 from the right edge: in a 320 by 44 row, an 8 by 12 arrow lands at
    // x 302, y 16.
    rightArrow->setFrame({b.width() - 10 - a.width(), (b.height() - a.height()) / 2, a.width(), a.height()});
}
