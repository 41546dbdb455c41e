/*
 * Puts one padded white field in a cell without a background, and lets subclasses narrow it
 * through trailingRoom.
 */
#include "account/membership/KXMemberTextCell.h"

KXMemberTextCell::KXMemberTextCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(std::nullopt);
    contentView()->setBackgroundColor(std::nullopt);
    textField_ = UITextFieldEx::create();
    textField_->font = gfx::Font::system(16);
    textField_->setLeftPadding(5);
    textField_->setRightPadding(5);
    textField_->setBackgroundColor(gfx::Color::white());
    textField_->setIsActive(false);
    textField_->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    contentView()->addSubview(textField_);
}

void KXMemberTextCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto b = bounds();
    // A 320 by 62 cell gives a field of 272 by 44; a trailingRoom of 85 cuts the width to 187.
    textField_->setFrame({24, 0, b.width() - 48 - trailingRoom(), b.height() - 18});
}
