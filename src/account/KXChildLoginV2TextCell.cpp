/*
 * Restyles the base choice row and nudges its title after each base layout.
 */
#include "account/KXChildLoginV2TextCell.h"

#include "platform/ui/Label.h"

KXChildLoginV2TextCell::KXChildLoginV2TextCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXLoginV2SelectCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
}

void KXChildLoginV2TextCell::layoutSubviews() {
    KXLoginV2SelectCell::layoutSubviews();
    // The shift adds to the frame the base layout leaves; without that fresh placement it could
    // build up as 6, 12, 18.
    auto f = textLabel()->frame();
    textLabel()->setFrame({f.x() + 6, f.y(), f.width(), f.height()});
}
