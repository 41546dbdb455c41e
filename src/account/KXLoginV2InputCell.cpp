/*
 * Lays out a label and a text field side by side in one row.
 */
#include "account/KXLoginV2InputCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXLoginV2InputCell::KXLoginV2InputCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(14));
    textField = ui::TextField::create();
    textField->font = gfx::Font::system(14);
    contentView()->addSubview(textField);
}

void KXLoginV2InputCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    textLabel()->setFrame({26, 0, 78, b.height()});
    // Starts 4 after the label, which ends at 104, and stops 10 short of the right edge: 108 + 10
    // = 118.
    textField->setFrame({108, 0, b.width() - 118, b.height()});
}
