/*
 * Builds the rows, fields, button and page of the traveller forms and pushes the two lists a form
 * picks from. Rows start from one labelled cell, to which either an editable field or a read-only
 * value is added. The lists are made by name through the screen registry and get the form as a
 * weak listener before they are shown, so the choice comes back without the list owning the form.
 */
#include "traveller/TravellerFormKit.h"

#include "kit/KXCustomNavItemViewController.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace travellerform {

std::shared_ptr<ui::Button> doneButton(KXCustomNavItemViewController& screen, const std::string& testId,
                                       std::function<void()> action) {
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 48, 30});
    button->setTitleForState(localizedString("done"), ui::ControlStateBit::Normal);
    // The bar's colour is read once, here: a button made before the screen's bar colour changes
    // keeps the earlier one. White stands in when the screen has none.
    button->setTitleColorForState(screen.navBarTitleColor().value_or(gfx::Color::white()), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(15));
    button->testId = testId;
    button->addAction(ui::ControlEvent::TouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
    return button;
}

namespace {
// The label runs from 16 to 100 points, exactly where the field or the value begins, so its width
// and their left edge must change together. Selection is off by default, as a row with a text
// field has nothing to open.
std::shared_ptr<KXBaseLineCell> labelledRow(const std::string& label) {
    auto cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "");
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto name = ui::Label::create(gfx::Rect{16, 0, 84, 44});
    name->setFont(gfx::Font::system(16));
    name->setTextColor(gfx::Color::whiteLevel(0.4));
    name->setText(label);
    cell->contentView()->addSubview(name);
    return cell;
}
}  // namespace

std::shared_ptr<KXBaseLineCell> fieldRow(const std::string& label, const std::shared_ptr<ui::TextField>& field) {
    auto cell = labelledRow(label);
    if (field) {
        // The same field can be put into a newly built row, so it leaves its earlier row first.
        // The typed text stays with the field, not with the cell.
        field->removeFromSuperview();
        cell->contentView()->addSubview(field);
    }
    return cell;
}

std::shared_ptr<KXBaseLineCell> valueRow(const std::string& label, const std::string& value,
                                         const std::string& testId) {
    auto cell = labelledRow(label);
    // Unlike a field row, this one answers a tap, so the highlight that labelledRow turned off
    // comes back.
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    double w = MainScreen::bounds().width();
    // Starting at 100 and w - 140 wide, the value ends 40 points before the right edge and leaves
    // room for the arrow: on a 320-point screen it spans 100 to 280.
    auto shown = ui::Label::create(gfx::Rect{100, 0, w - 140, 44});
    shown->setFont(gfx::Font::system(16));
    shown->setTextColor(gfx::Color::rgb255(51, 147, 196));
    shown->setTextAlignment(gfx::TextAlignment::Right);
    shown->setText(value);
    shown->testId = testId;
    cell->contentView()->addSubview(shown);
    // The row and its value label need different ids: "x" finds the text, "x-row" the cell.
    cell->testId = testId + "-row";
    return cell;
}

std::shared_ptr<ui::TextField> textField(const std::string& testId) {
    // Only the width scales, the left edge stays at 100. At 320 points the field is 200 wide and
    // ends at 300; at 375 it is 234.375 wide.
    double s = MainScreen::bounds().width() / 320;
    auto field = ui::TextField::create(gfx::Rect{100, 0, 200 * s, 44});
    field->font = gfx::Font::system(16);
    field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    field->testId = testId;
    return field;
}

// A mode other than 1, 2 or 3 gives an empty title rather than an error.
std::string titleFor(int32_t type) {
    switch (type) {
        case 1:
            return "编辑常用旅客";
        case 2:
            return "编辑乘机人";
        case 3:
            return "编辑入住人";
        default:
            return "";
    }
}

// The mode is tested first, so a hotel guest has one row whatever the code. In the other modes any
// code but 1 gives six rows.
int rowCount(int32_t type, int code) {
    if (type == 3) return 1;
    return code == 1 ? 3 : 6;
}

}  // namespace travellerform

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "platform/ui/NavigationController.h"
#include "traveller/TravellerPickerOpeners.h"

namespace travellerform {

namespace {
// Nothing happens when the registry makes no screen for the name or `from` is in no navigation
// controller. The listener is set before the push, so it is in place by the time the user can
// choose. A screen that is not a KXTravellerPickScreen is still pushed, but gets no listener.
void pushPicker(ui::ViewController& from, const char* name, const fnd::Value& params,
                const std::weak_ptr<KXTravellerPickListener>& listener) {
    auto screen = ScreenRegistry::shared().make(name, params);
    if (!screen) return;
    if (auto picker = std::dynamic_pointer_cast<KXTravellerPickScreen>(screen)) picker->pickListener = listener;
    if (auto nav = from.navigationController()) nav->pushViewController(screen, true);
}
}  // namespace

void openCardTypes(ui::ViewController& from, uint64_t navbarTheme, const std::optional<KXCardType>& selected,
                   const std::weak_ptr<KXTravellerPickListener>& listener) {
    fnd::Value params = {{"navbarTheme", navbarTheme}};
    // With no choice yet the key is left out altogether; with one, its code goes through orNull,
    // as the code itself may be absent.
    if (selected) params["selectedCode"] = ScreenRegistry::orNull(selected->certifacateCode);
    pushPicker(from, screens::kCardTypeList, params, listener);
}

void openCountries(ui::ViewController& from, uint64_t navbarTheme,
                   const std::weak_ptr<KXTravellerPickListener>& listener) {
    pushPicker(from, screens::kFlightCity, {{"dataSoucreType", 2}, {"navbarTheme", navbarTheme}}, listener);
}

// Replaces whatever `page` held and returns the table already added to it. The height leaves out
// the 64 points above the page: a 568-point screen gives 504.
std::shared_ptr<ui::TableView> formPage(std::shared_ptr<ui::View>& page) {
    auto screen = MainScreen::bounds();
    page = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    page->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    auto table = ui::TableView::create(page->bounds(), ui::TableViewStyle::Plain);
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // Without a background of its own the table lets the page's grey show through.
    table->setBackgroundColor(std::nullopt);
    auto line = ui::ImageView::create(gfx::Rect{0, 0, screen.width(), 1});
    line->setImage(gfx::imageNamed("line_cell_bottom").stretchable(1, 0));
    table->setTableHeaderView(line);
    table->testId = "traveller-form";
    page->addSubview(table);
    return table;
}

// Both pointers are overwritten with new fields. The return key kinds set just the key's look;
// moving on from the name or closing the keyboard is up to the delegate, which is held weakly, so
// the caller must keep it alive.
void nameAndNumberFields(std::shared_ptr<ui::TextField>& name, std::shared_ptr<ui::TextField>& number,
                         const std::weak_ptr<ui::TextFieldDelegate>& delegate) {
    name = textField("traveller-name");
    name->returnKeyType = ui::ReturnKeyType::Next;
    name->delegate = delegate;
    number = textField("traveller-number");
    number->returnKeyType = ui::ReturnKeyType::Done;
    number->delegate = delegate;
}

}  // namespace travellerform
