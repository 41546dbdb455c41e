/*
 * Builds a card-form row with a title label, a text field and an info button. create() constructs
 * the cell and then runs build(), which adds the subviews and makes the cell the field's delegate;
 * a cell made through the constructor alone has a null textField and button.
 */
#include "payment/card/KXHotelFillCredCardCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXHotelFillCredCardCell::KXHotelFillCredCardCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXHotelFillCredCardCell> KXHotelFillCredCardCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXHotelFillCredCardCell>(std::move(reuseIdentifier));
    // build() calls self(), which needs a shared_ptr that already owns the cell, so this step
    // can't move into the constructor.
    cell->build();
    return cell;
}

void KXHotelFillCredCardCell::build() {
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    textLabel()->setBackgroundColor(std::nullopt);
    // Tall enough for the 15-point line box; the field centres its text.
    textField = KXTextField::create(gfx::Rect{110, 10, 180, 24});
    textField->setAutoSpace(false);
    textField->returnKeyType = ui::ReturnKeyType::Done;
    textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    textField->font = gfx::Font::system(15);
    textField->secureTextEntry = false;
    textField->tag = 1;
    textField->delegate = std::dynamic_pointer_cast<ui::TextFieldDelegate>(self<KXHotelFillCredCardCell>());
    contentView()->addSubview(textField);
    infoBtn_ = ui::Button::createWithType(ui::ButtonType::Custom);
    infoBtn_->setFrame({260, 0, 60, 44});
    infoBtn_->setImageForState(gfx::imageNamed("btn_info"), ui::ControlStateBit::Normal);
    infoBtn_->setImageForState(gfx::imageNamed("btn_info_pressed"), ui::ControlStateBit::Highlighted);
    // While hidden, the button leaves the field's right end uncovered: the field runs from 110 to
    // 290 and the button starts at 260.
    infoBtn_->setHidden(true);
    infoBtn_->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin;
    contentView()->addSubview(infoBtn_);
}

bool KXHotelFillCredCardCell::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
