/*
 * Places a caption of fixed width beside a text field that takes the remaining width. The cell
 * sets neither texts nor delegate, so its user fills in both.
 */
#include "insurance/KXCITableViewInputCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXCITableViewInputCell::KXCITableViewInputCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    nameLab = ui::Label::create(gfx::Rect{15, 0, 110, 44});
    nameLab->setFont(gfx::Font::system(15));
    nameLab->setTextColor(gfx::Color::rgb255(51, 51, 51));
    contentView()->addSubview(nameLab);
    inputField = ui::TextField::create(gfx::Rect{125, 0, 180, 44});
    inputField->font = gfx::Font::system(15);
    // A long name, e-mail or address goes on a second line once typed.
    inputField->numberOfLines = 0;
    contentView()->addSubview(inputField);
}

void KXCITableViewInputCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    nameLab->setFrame({15, 0, 110, b.height()});
    // The field starts where the caption ends, 15 + 110 = 125. A content width of 320 gives it
    // 185, leaving 10 free at the right.
    inputField->setFrame({125, 0, b.width() - 135, b.height()});
}
