/*
 * Adds a store icon to a standard text cell and re-places the built-in label at each layout.
 */
#include "mall/order/KXMallOrderDetailStoreNameCell.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderDetailStoreNameCell::KXMallOrderDetailStoreNameCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    storeIcon = ui::ImageView::create(gfx::Rect{10, 8, 18, 15});
    storeIcon->setImage(kitImage("mallOrder_shop"));
    contentView()->addSubview(storeIcon);
    textLabel()->setFont(gfx::Font::system(14));
}

void KXMallOrderDetailStoreNameCell::layoutSubviews() {
    // The base layout goes first, so the frame set below is the last one applied.
    KXBaseLineCell::layoutSubviews();
    // The name's own line height: 10 points would cut the 14-point text.
    const double h = textLabel()->font().lineHeight();
    // Centres the name on y 15: a line height of 17 runs from 6.5 to 23.5.
    textLabel()->setFrame({35, 15 - h / 2, 230, h});
}
