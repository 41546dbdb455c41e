/*
 * Checks the texts, frames and field settings of the two activation rows as they are right after
 * creation, laid out for a width of 320.
 */
#include "support/AppTestEnv.h"

#include "account/membership/KXActivateInputCell.h"
#include "account/membership/KXActivateVerifyCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

TEST_F(AppTestEnv, ActivationPhoneAndCodeRows) {
    auto phone = KXActivateVerifyCell::create("verify");
    EXPECT_EQ(phone->selectionStyle, ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(phone->titleLabel->text(), "手机号");
    EXPECT_EQ(phone->titleLabel->frame(), gfx::Rect(10, 0, 60, 44));
    // The button ends at 227 + 83 = 310, which leaves 10 at the right edge.
    EXPECT_EQ(phone->sendBtn->frame(), gfx::Rect(320 - 93, 13, 83, 30));
    EXPECT_EQ(phone->sendBtn->currentTitle(), "获取验证码");
    EXPECT_EQ(phone->sendBtn->titleColorForState(ui::ControlStateBit::Normal), gfx::Color::white());
    // Starts at 90 and is 137 wide, so it ends at 227, exactly where the button begins.
    EXPECT_EQ(phone->phoneField->frame(), gfx::Rect(90, 0, 320 - 183, 54));
    EXPECT_EQ(phone->phoneField->placeholder, "请输入手机号码");
    EXPECT_EQ(phone->phoneField->keyboardType, ui::KeyboardType::NumberPad);
    EXPECT_EQ(phone->phoneField->clearButtonMode, ui::TextFieldViewMode::WhileEditing);

    auto code = KXActivateInputCell::create("input");
    EXPECT_EQ(code->titleLabel->text(), "验证码");
    // With no button beside it, this field runs on to 310.
    EXPECT_EQ(code->codeField->frame(), gfx::Rect(90, 0, 320 - 100, 54));
    EXPECT_EQ(code->codeField->placeholder, "请输入验证码");
    EXPECT_EQ(code->codeField->clearButtonMode, ui::TextFieldViewMode::WhileEditing);
}
