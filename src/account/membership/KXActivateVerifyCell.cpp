/*
 * Lays out a one-line row for a phone number: a caption, a number-pad field and a button. The
 * constructor builds the three views and leaves them as members; it attaches no action to the
 * button.
 */
#include "account/membership/KXActivateVerifyCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

KXActivateVerifyCell::KXActivateVerifyCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    // The frames are worked out once from the screen width, so the row has to be as wide as the
    // screen.
    double w = MainScreen::bounds().width();
    titleLabel = ui::Label::create(gfx::Rect{10, 0, 60, 44});
    titleLabel->setText("手机号");
    contentView()->addSubview(titleLabel);

    sendBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    sendBtn->setFrame({w - 93, 13, 83, 30});
    sendBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_normal"), ui::ControlStateBit::Normal);
    sendBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange2_press"),
                                        ui::ControlStateBit::Highlighted);
    sendBtn->setTitleForState(std::string("获取验证码"), ui::ControlStateBit::Normal);
    sendBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    sendBtn->setFont(gfx::Font::system(14));
    contentView()->addSubview(sendBtn);

    // The field fills the space up to the button: on a 320-wide screen it runs from 90 to 227 (90
    // + 137), where the button starts (320 - 93).
    phoneField = ui::TextField::create(gfx::Rect{90, 0, w - 183, 54});
    phoneField->setPlaceholder("请输入手机号码");
    phoneField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    phoneField->keyboardType = ui::KeyboardType::NumberPad;
    contentView()->addSubview(phoneField);
}
