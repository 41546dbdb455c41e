/*
 * Builds a form row holding a single number-pad text field whose width follows the screen. The
 * field is made in create(), not in the constructor, so a cell constructed directly has a null
 * textField.
 */
#include "traveller/KXPassengerEditCell.h"

#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/ui/TextField.h"

KXPassengerEditCell::KXPassengerEditCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXPassengerEditCell> KXPassengerEditCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXPassengerEditCell>(std::move(reuseIdentifier));
    // The scale is relative to a 320-point width. At 375 it is about 1.17, so the field is about
    // 211 wide and ends near x = 311.
    double s = MainScreen::bounds().width() / 320;
    cell->textField = ui::TextField::create(gfx::Rect{100, 0, 180 * s, 44});
    cell->textField->keyboardType = ui::KeyboardType::NumberPad;
    cell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    cell->textField->font = gfx::Font::system(16);
    cell->textField->returnKeyType = ui::ReturnKeyType::Done;
    cell->textField->placeholder = localizedString("use_recv_sms");
    cell->contentView()->addSubview(cell->textField);
    return cell;
}
