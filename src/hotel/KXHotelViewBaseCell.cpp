/*
 * Builds a row from a 21-point icon and a grey 15-point title, then places both by hand at each
 * layout pass, centred vertically in whatever height the row has. The frame given at creation only
 * sets the icon's first size.
 */
#include "hotel/KXHotelViewBaseCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXHotelViewBaseCell::KXHotelViewBaseCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setTextColor(gfx::Color::rgb255(108, 108, 108));
    iconView = ui::ImageView::create(gfx::Rect{0, 0, 21, 21});
    iconView->contentMode = ui::ContentMode::Center;
    contentView()->addSubview(iconView);
}

void KXHotelViewBaseCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double h = contentView()->bounds().height();
    iconView->setFrame({20, (h - 21) / 2, 21, 21});
    textLabel()->setFrame({48, (h - 20) / 2, 120, 20});
}
