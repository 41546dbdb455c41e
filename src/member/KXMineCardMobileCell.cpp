/*
 * Lays out and fills a form row with a kind button on the left and a phone number field on the
 * right. setUp builds the views once, and setTelNumber then shows an entry in them and keeps it. A
 * tap on the button hands that same entry to the cell's delegate; text typed in the field goes to
 * the separate field delegate instead.
 */
#include "member/KXMineCardMobileCell.h"

#include "kit/widgets/KXTextField.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

KXMineCardMobileCell::KXMineCardMobileCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void KXMineCardMobileCell::setUp() {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto content = contentView();
    auto divider = ui::ImageView::create(gfx::imageNamed("tel_input_line"));
    divider->setFrame({70, 0, 1, 44});
    content->addSubview(divider);
    auto chevron = ui::ImageView::create(gfx::imageNamed("cell_indicator"));
    chevron->setFrame({57, 15, 7, 12});
    content->addSubview(chevron);
    setTypeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    setTypeBtn->setFrame({0, 0, 80, 44});
    setTypeBtn->setTitleColorForState(gfx::Color::rgb255(0, 92, 255), ui::ControlStateBit::Normal);
    setTypeBtn->setFont(gfx::Font::system(14));
    // Of the button's 80 points the title gets 10 to 50, which ends it short of the chevron at 57.
    setTypeBtn->titleEdgeInsets = {0, 10, 0, 30};
    setTypeBtn->testId = "card-phone-kind";
    // The cell owns the button and the button owns this action, so a strong capture would keep the
    // cell alive for good.
    setTypeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXMineCardMobileCell>()](ui::Control&) {
        if (auto self = weak.lock()) self->setNumberType();
    });
    // Added after the chevron and the divider, the button lies over both, so a tap on the chevron
    // counts too.
    content->addSubview(setTypeBtn);
    textField = KXTextField::create(gfx::Rect{80, 12, 200, 20});
    textField->font = gfx::Font::system(14);
    textField->setBorderStyle(ui::TextBorderStyle::None);
    textField->textColor = gfx::Color::whiteLevel(0.2);
    textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    textField->keyboardType = ui::KeyboardType::PhonePad;
    textField->returnKeyType = ui::ReturnKeyType::Done;
    textField->setAutoSpace(true);
    textField->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
    textField->setPlaceholder("填写电话号码");
    content->addSubview(textField);
}

// A null entry empties both views, so a reused row keeps nothing of its former phone.
void KXMineCardMobileCell::setTelNumber(const std::shared_ptr<KXTelNumberInfo>& entry) {
    telNumber = entry;
    setTypeBtn->setTitleForState(entry ? entry->desc() : std::string(), ui::ControlStateBit::Normal);
    textField->setText(entry ? entry->number.value_or("") : std::string());
}

void KXMineCardMobileCell::setFieldDelegate(const std::weak_ptr<ui::TextFieldDelegate>& fieldDelegate) {
    textField->delegate = fieldDelegate;
}

void KXMineCardMobileCell::setNumberType() {
    if (auto d = delegate.lock()) d->didSelectSetTelNumberType(telNumber);
}
