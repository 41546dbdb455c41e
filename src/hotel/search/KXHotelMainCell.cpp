/*
 * Styles a row's detail text as black, left-aligned 16-point type and pins it to a fixed frame.
 */
#include "hotel/search/KXHotelMainCell.h"

#include "platform/ui/Label.h"

KXHotelMainCell::KXHotelMainCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelViewBaseCell(style, std::move(reuseIdentifier)) {
    detailTextLabel()->setFont(gfx::Font::system(16));
    detailTextLabel()->setTextColor(gfx::Color::black());
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Left);
}

void KXHotelMainCell::layoutSubviews() {
    KXHotelViewBaseCell::layoutSubviews();
    // Comes after the base layout so that this frame is the one that stays.
    detailTextLabel()->setFrame({140, 12, 160, 20});
}
