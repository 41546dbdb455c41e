/*
 * Runs an address form whose cells are built once and kept, while the chosen area, the name and
 * the number also live in the controller. Picking an area stores its three parts and reloads the
 * table, and the reload writes the stored name and number back into their fields. For that reason,
 * typed text is stored when either field ends editing. The confirm button reads the fields once
 * more, checks the parts in turn, hands a new address object to the delegate and leaves the page.
 */
#include "flower/KXFlowerSetAddressViewController.h"

#include "core/StringValidation.h"
#include "flower/KXFlowerContactPickerViewController.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXTextField.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {
const gfx::Color kAddressCaptionGrey = gfx::Color::whiteLevel(0.33);
}

KXFlowerSetAddressViewController::KXFlowerSetAddressViewController() {
    pageName = "PageKXFlowerSetAddressViewController";
}

// The area sheet is not added to this page's view here, so it is taken out of its parent
// explicitly. The check covers a controller whose viewDidLoad never ran and which therefore has no
// sheet.
KXFlowerSetAddressViewController::~KXFlowerSetAddressViewController() {
    if (picker) picker->removeFromSuperview();
}

void KXFlowerSetAddressViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    setTitle("填写收货地址");
    auto b = view()->bounds();
    tableView = ui::TableView::create(b, ui::TableViewStyle::Plain);
    // The user cannot scroll the form; the code still moves it through setContentOffset. Its
    // content is 296 points high: two headers of 10, two rows of 44, one of 88 and the footer of
    // 100.
    tableView->setScrollEnabled(false);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXFlowerSetAddressViewController>());
    tableView->setDelegate(weakSelf<KXFlowerSetAddressViewController>());
    tableView->testId = "flower.receiverForm";
    // Scales the button from a layout 320 points wide. On a view of 375 points k is 1.171875, so
    // the button is 187.5 wide with 93.75 left on each side, which keeps it centred.
    double k = b.width() / 320;
    auto footer = ui::View::create(gfx::Rect{0, 0, b.width(), 100});
    auto ok = ui::Button::createWithType(ui::ButtonType::Custom);
    ok->setFrame({80 * k, 40 * k, 160 * k, 40 * k});
    ok->setBackgroundImageForState(gfx::imageNamed("flower_bg_title_bar_88").stretchable(2, 10),
                                   ui::ControlStateBit::Normal);
    ok->setTitleForState(std::string("确定"), ui::ControlStateBit::Normal);
    ok->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    ok->titleLabel()->setFont(gfx::Font::boldSystem(19));
    ok->testId = "flower.receiverDone";
    // The controller owns the table, which owns the footer and this button, so a strong capture
    // would keep the controller alive in a cycle. The weak pointer is locked at each tap instead.
    ok->addTarget(
        weakSelf<KXFlowerSetAddressViewController>(),
        [weak = weakSelf<KXFlowerSetAddressViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->setAdress();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(ok);
    tableView->setTableFooterView(footer);
    view()->addSubview(tableView);
    picker = KXFlowerAddressPick::create();
    picker->delegate = weakSelf<KXFlowerSetAddressViewController>();
    picker->setTitle(std::string("选择配送区域"));
    // cellForRowAtIndexPath uses these cells without a null check, so they have to exist before
    // the table first asks for a row.
    buildCells();
}

// Closes the sheet along with the page, so it does not stay up over whatever comes next.
void KXFlowerSetAddressViewController::viewWillDisappear(bool animated) {
    KXFolwerViewBaseController::viewWillDisappear(animated);
    if (picker) picker->dismissWithAnimation(true);
}

// Makes the three cells once and keeps them in members rather than taking them from the table's
// reuse queue. The typed street therefore survives a reload, as its only copy is the text in its
// field.
void KXFlowerSetAddressViewController::buildCells() {
    auto input = [this](int row, const char* caption, const char* placeholder) {
        auto cell = KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "addressCellId");
        cell->nameLab->setFrame({10, 0, 80, 50});
        cell->nameLab->setFont(gfx::Font::system(16));
        cell->nameLab->setTextColor(kAddressCaptionGrey);
        cell->nameLab->setText(caption);
        // Laid for the cell's 320 points as made; the field and the value grow with the row.
        cell->textField->setFrame({100, 0, 200, 50});
        cell->textField->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        cell->textField->font = gfx::Font::system(16);
        cell->textField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        // Tags number the four inputs in form order: row 0 gives 1 (area), row 1 gives 2 (street),
        // and the receiver's fields below use 3 and 4. The text field callbacks tell the fields
        // apart by these numbers alone, so a change here must be made there too.
        cell->textField->tag = row + 1;
        cell->textField->delegate = weakSelf<KXFlowerSetAddressViewController>();
        cell->textField->setPlaceholder(placeholder);
        // The label lies exactly over the field's place, so only one of the two should be visible;
        // cellForRowAtIndexPath swaps them for the area row.
        cell->textLab->setFrame({100, 0, 200, 50});
        cell->textLab->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        cell->textLab->setFont(gfx::Font::system(16));
        return cell;
    };
    areaCell = input(0, "配送区域", "请选择配送区域");
    auto f = areaCell->textField->frame();
    areaCell->textField->setFrame({f.x(), f.y(), 180, f.height()});
    // The area is chosen, not typed: with the field disabled no keyboard opens, and a tap on the
    // row brings up the sheet through didSelectRowAtIndexPath. The field serves only to show its
    // placeholder.
    areaCell->textField->setEnabled(false);
    areaCell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    areaCell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    areaCell->testId = "flower.areaRow";
    streetCell = input(1, "详细地址", "请输入详细地址");
    // Matches textFieldShouldReturn, where return in the street field moves on to the name.
    streetCell->textField->returnKeyType = ui::ReturnKeyType::Next;
    // A street longer than the field on the narrow screen is read whole on two lines once typed.
    streetCell->textField->numberOfLines = 2;

    // The receiver: name and mobile number, or a person of the address book.
    receiverCell = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "fillUserCellId");
    receiverCell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    // This cell is laid out from the view's width. With w at 320 the fields run from 100 to 260
    // and the button from 264 to 312, leaving a gap of 4 and a margin of 8.
    double w = view()->bounds().width();
    auto caption = [&](double y, const char* text) {
        auto l = ui::Label::create(gfx::Rect{10, y, 80, 44});
        l->setFont(gfx::Font::system(16));
        l->setTextColor(kAddressCaptionGrey);
        l->setText(text);
        receiverCell->contentView()->addSubview(l);
    };
    caption(0, "收货人");
    caption(44, "手机号码");
    auto field = [&](double y, const char* placeholder, int tag) {
        auto t = ui::TextField::create(gfx::Rect{100, y, w - 160, 44});
        t->font = gfx::Font::system(16);
        t->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        t->setPlaceholder(placeholder);
        t->tag = tag;
        t->delegate = weakSelf<KXFlowerSetAddressViewController>();
        receiverCell->contentView()->addSubview(t);
        return t;
    };
    nameField = field(0, "请输入收货人姓名", 3);
    phoneField = field(44, "请输入手机号码", 4);
    phoneField->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
    auto book = ui::Button::createWithType(ui::ButtonType::Custom);
    // A height of 44 starting at 22 centres the button in the 88-point row, beside both fields.
    book->setFrame({w - 56, 22, 48, 44});
    book->setTitleForState(std::string("通讯录"), ui::ControlStateBit::Normal);
    book->setTitleColorForState(gfx::Color::rgb255(214, 79, 118), ui::ControlStateBit::Normal);
    book->titleLabel()->setFont(gfx::Font::system(14));
    book->testId = "flower.contactsButton";
    book->addTarget(
        weakSelf<KXFlowerSetAddressViewController>(),
        [weak = weakSelf<KXFlowerSetAddressViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->displayAllContacts();
        },
        ui::ControlEvent::TouchUpInside);
    receiverCell->contentView()->addSubview(book);
}

std::shared_ptr<ui::View> KXFlowerSetAddressViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto header = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 10});
    header->setBackgroundColor(std::nullopt);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXFlowerSetAddressViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath& ip) {
    if (ip.section == 1) {
        // The stored values overwrite whatever the fields show at each reload. Text typed but not
        // yet stored by didNameInputComplete would be lost here.
        nameField->setText(contact);
        phoneField->setText(phone);
        return receiverCell;
    }
    if (ip.row == 1) return streetCell;
    // Until an area is chosen the disabled field shows its placeholder; afterwards the label takes
    // its place. The names are joined without a separator, so 浙江省, 杭州市 and 西湖区 read 浙江省杭州市西湖区, and
    // a missing city, district or name adds nothing.
    if (province) {
        areaCell->textField->setHidden(true);
        areaCell->textLab->setHidden(false);
        areaCell->textLab->setText(province->name.value_or("") + (city ? city->name.value_or("") : "") +
                                   (area ? area->name.value_or("") : ""));
    }
    return areaCell;
}

void KXFlowerSetAddressViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section != 0 || ip.row != 0) return;
    // Ending the edit closes the keyboard and, through textFieldDidEndEditing, stores a name or
    // number still being typed. This has to come before the sheet, since choosing an area reloads
    // the table.
    view()->endEditing(true);
    tableView->setContentOffset({0, 0});
    picker->showWithAnimation(true);
}

// Takes all three levels together, so a city from an earlier choice never stays under a new
// province. City or area may be null here; setAdress refuses such a choice later.
void KXFlowerSetAddressViewController::selectComplete(KXFlowerAddressPick& sheet) {
    province = sheet.proInfo;
    city = sheet.cityInfo;
    area = sheet.areaInfo;
    tableView->reloadData();
}

void KXFlowerSetAddressViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (field.tag == 2) tableView->setContentOffset({0, 0});
}

// Only the name and the number are stored, as only these are written back on a reload. The street
// stays in its field until setAdress reads it.
void KXFlowerSetAddressViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (field.tag == 3 || field.tag == 4) didNameInputComplete();
}

// Return walks the form from street (2) to name (3) to phone (4), and closes the keyboard after
// the last one.
bool KXFlowerSetAddressViewController::textFieldShouldReturn(ui::TextField& field) {
    if (field.tag == 2)
        nameField->becomeFirstResponder();
    else if (field.tag == 3)
        phoneField->becomeFirstResponder();
    else
        field.resignFirstResponder();
    return true;
}

void KXFlowerSetAddressViewController::didNameInputComplete() {
    contact = nameField->text();
    phone = phoneField->text();
}

void KXFlowerSetAddressViewController::displayAllContacts() {
    auto pickerPage = KXFlowerContactPickerViewController::create();
    auto weak = weakSelf<KXFlowerSetAddressViewController>();
    // The picker page holds this callback and may outlive the form, so it captures the form weakly
    // and a late pick does nothing.
    pickerPage->onPick = [weak](const sdk::AddressBookPerson& person) {
        if (auto self = weak.lock()) self->didPickPerson(person);
    };
    // The picker gets a navigation controller of its own and is presented from this page's one;
    // without the latter nothing is shown.
    auto nav = ui::NavigationController::createWithRoot<ui::NavigationController>(pickerPage);
    if (auto root = navigationController()) root->presentViewController(nav, true);
}

void KXFlowerSetAddressViewController::didPickPerson(const sdk::AddressBookPerson& person) {
    contact = person.compositeName;
    // The organization stands in only when the person has no name, as with a company entry. If
    // both are empty, the contact becomes empty and setAdress asks for it.
    if (contact.empty() && person.organization && !person.organization->empty()) contact = *person.organization;
    // Takes the first number and keeps only its digits, so "010-1234 5678" becomes "01012345678".
    // A person without numbers leaves the phone already entered as it was.
    if (!person.phones.empty()) {
        std::string digits;
        for (char c : person.phones.front())
            if (c >= '0' && c <= '9') digits += c;
        phone = digits;
    }
    // No reload follows a pick, so the fields are set here directly, in step with the stored
    // values.
    nameField->setText(contact);
    phoneField->setText(phone);
}

void KXFlowerSetAddressViewController::showAlert(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}

// Checks from the top of the form down and stops at the first gap, so the user sees one alert at a
// time. Nothing reaches the delegate until all the checks have passed.
void KXFlowerSetAddressViewController::setAdress() {
    // Reads the fields again because one of them may still be in editing, with its latest text not
    // yet stored.
    contact = nameField->text();
    phone = phoneField->text();
    phoneField->resignFirstResponder();
    const std::string street = streetCell->textField->text();
    if (!province) return showAlert("请设置配送区域");
    // Flowers go to a district of the service's tree: an area without city or district is no address.
    if (!city || !area) return showAlert("请选择完整的配送区域");
    if (street.empty()) return showAlert("请完善收货地址");
    if (contact.empty()) return showAlert("请完善收货人");
    if (!checkPhoneNumberValid(phone)) return showAlert("请输入正确的电话号码");
    // Each confirmation fills a fresh object, though its province, city and area point to the same
    // nodes as this page's members.
    auto info = KXFlowerAddressInfo::create();
    info->province = province;
    info->city = city;
    info->area = area;
    info->detaillInfo = street;
    info->userName = contact;
    info->mobile = phone;
    view()->endEditing(true);
    // The delegate is told before the pop, so the earlier page already has the address when it
    // returns. A delegate that has gone is skipped and the page still closes.
    if (auto d = delegate.lock()) d->didSelectAdressInfo(info);
    if (auto nav = navigationController()) nav->popViewController(true);
}
