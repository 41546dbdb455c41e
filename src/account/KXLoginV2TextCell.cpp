/*
 * Builds a transparent row around one white, padded text field. The field starts inactive; the
 * sign-in screen switches that state as editing begins and ends.
 */
#include "account/KXLoginV2TextCell.h"

#include "kit/widgets/UITextFieldEx.h"

KXLoginV2TextCell::KXLoginV2TextCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::clear());
    setBackgroundView(nullptr);
    contentView()->setBackgroundColor(gfx::Color::clear());
    textField = UITextFieldEx::create();
    textField->font = gfx::Font::system(16);
    textField->setLeftPadding(5);
    textField->setRightPadding(5);
    textField->setBackgroundColor(gfx::Color::white());
    textField->setIsActive(false);
    textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    contentView()->addSubview(textField);
}

void KXLoginV2TextCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto b = contentView()->bounds();
    // In a 60-high row the field is 42 high, and the 18 left below it separates it from the next
    // row.
    textField->setFrame({24, 0, b.width() - 48, b.height() - 18});
}
