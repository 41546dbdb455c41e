/*
 * Restyles the base radio row and moves its title after each base layout.
 */
#include "account/KXChindLoginV2RadioCell.h"

#include "platform/ui/Label.h"

KXChindLoginV2RadioCell::KXChindLoginV2RadioCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXLoginV2RadioCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
}

void KXChindLoginV2RadioCell::layoutSubviews() {
    KXLoginV2RadioCell::layoutSubviews();
    // Read after the base call, since the 13 is added to wherever that layout has put the label.
    auto f = textLabel()->frame();
    textLabel()->setFrame({f.x() + 13, f.y(), f.width(), f.height()});
}
