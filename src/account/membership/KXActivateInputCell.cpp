/*
 * Builds a table row with a caption on the left and a code field that takes the rest of the screen
 * width.
 */
#include "account/membership/KXActivateInputCell.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXActivateInputCell::KXActivateInputCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    double w = MainScreen::bounds().width();
    titleLabel = ui::Label::create(gfx::Rect{10, 0, 60, 44});
    titleLabel->setText("验证码");
    contentView()->addSubview(titleLabel);
    // The field starts 20 past the caption's right edge at 70 and ends 10 short of the screen
    // edge: at width 320 it is 220 wide and ends at 310.
    codeField = ui::TextField::create(gfx::Rect{90, 0, w - 100, 54});
    codeField->setPlaceholder("请输入验证码");
    codeField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    contentView()->addSubview(codeField);
}
