/*
 * Lays out a row with a fixed title column, a value that takes the remaining width, and an arrow
 * image that is centred vertically near the right edge.
 */
#include "account/KXLoginV2SelectCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXLoginV2SelectCell::KXLoginV2SelectCell(ui::TableViewCellStyle, std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setFont(gfx::Font::system(14));
    gfx::Image arrow = gfx::imageNamed("cell_indicator");
    rightArrow = ui::ImageView::create(arrow);
    rightArrow->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin |
                                   ui::Autoresizing::FlexibleBottomMargin;
    contentView()->addSubview(rightArrow);
}

void KXLoginV2SelectCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    double w = b.width(), h = b.height();
    textLabel()->setFrame({26, 0, 78, h});
    double left = 26 + 78;
    // At width 320 the value runs from 104 to 303. The arrow ends at 310, so one up to 7 wide
    // stays clear of the value.
    detailTextLabel()->setFrame({left, 0, w - 17 - left, h});
    auto a = rightArrow->bounds();
    rightArrow->setFrame({w - 10 - a.width(), (h - a.height()) / 2, a.width(), a.height()});
}
