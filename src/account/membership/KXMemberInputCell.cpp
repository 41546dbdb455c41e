/*
 * Builds a row with a fixed title column and one text field, which the constructor adds once and
 * layoutSubviews places again on each layout pass.
 */
#include "account/membership/KXMemberInputCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXMemberInputCell::KXMemberInputCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(14));
    textField_ = ui::TextField::create();
    textField_->font = gfx::Font::system(14);
    contentView()->addSubview(textField_);
}

void KXMemberInputCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = bounds();
    textLabel()->setFrame({26, 0, 78, b.height()});
    // On a 320-point row the field is 202 wide and ends at 310, 10 short of the edge.
    textField_->setFrame({108, 0, b.width() - 118, b.height()});
}
