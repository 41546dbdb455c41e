/*
 * Edits or deletes an existing traveller, with passenger as the working copy behind the form.
 * viewDidLoad() fills the text fields from it and adds defaults for missing values; the picker
 * callbacks write to it and reload the table. eidtPassenger() copies the text fields back, checks
 * the result and sends it, while deletePassenger() sends only the ids. Both share the isSaving
 * flag, so a save and a delete cannot run at the same time. On success each pops the screen, after
 * any call to the delegate.
 */
#include "traveller/KXEidtPassengerViewController.h"

#include "core/DVDateFormatrer.h"
#include "core/KXUserInfo.h"
#include "core/StringValidation.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "traveller/TravellerFormKit.h"
#include "traveller/TravellerPickerOpeners.h"

KXEidtPassengerViewController::KXEidtPassengerViewController() {
    navbarTheme = 2;
    pageName = "PageKXEidtPassengerViewController";
}

// Sheets are closed without animation because the screen is going. Both requests are cancelled
// because their blocks use a bare this pointer.
KXEidtPassengerViewController::~KXEidtPassengerViewController() {
    if (datePicker) datePicker->dismissWithAnimation(false);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (updateRequest) updateRequest->cancel();
    if (deleteRequest) deleteRequest->cancel();
}

void KXEidtPassengerViewController::loadView() {
    std::shared_ptr<ui::View> v;
    tableView = travellerform::formPage(v);
    setView(v);
    tableView->setDataSource(weakSelf<KXEidtPassengerViewController>());
    tableView->setDelegate(weakSelf<KXEidtPassengerViewController>());
    travellerform::nameAndNumberFields(nameField, numberField, weakSelf<KXEidtPassengerViewController>());
    // Only type 1 gets a delete button, and deleteBtn stays empty for the others. The type must
    // therefore be set before the view loads.
    if (type == 1) {
        auto screen = MainScreen::bounds();
        auto footer = ui::View::create(gfx::Rect{0, 0, screen.width(), 80});
        deleteBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        // Centred on the screen: at a width of 375 the left edge is (375 - 152) / 2 = 111.5.
        deleteBtn->setFrame({(screen.width() - 152) / 2, 20, 152, 38});
        deleteBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange1_normal"),
                                              ui::ControlStateBit::Normal);
        deleteBtn->setBackgroundImageForState(gfx::imageNamed("person_buttom_orange1_press"),
                                              ui::ControlStateBit::Highlighted);
        deleteBtn->setTitleForState(localizedString("delete"), ui::ControlStateBit::Normal);
        deleteBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        deleteBtn->setFont(gfx::Font::system(16));
        deleteBtn->testId = "traveller-delete";
        // The screen owns the button and the button owns this action, so a strong capture would
        // keep the screen alive for good.
        deleteBtn->addAction(ui::ControlEvent::TouchUpInside,
                             [weak = weakSelf<KXEidtPassengerViewController>()](ui::Control&) {
                                 if (auto self = weak.lock()) self->deletePassenger();
                             });
        footer->addSubview(deleteBtn);
        tableView->setTableFooterView(footer);
    }
}

void KXEidtPassengerViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    // A blank traveller stands in when none was given, because the code below and the table rows
    // use passenger without a check. This must come before the fields are filled and setDefData()
    // runs.
    if (!passenger) passenger = KXPassengers::create();
    setTitle(travellerform::titleFor(type));
    auto weak = weakSelf<KXEidtPassengerViewController>();
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithCustomView(travellerform::doneButton(*this, "traveller-save", [weak] {
            if (auto self = weak.lock()) self->eidtPassenger();
        })));
    nameField->setText(passenger->name.value_or(""));
    numberField->setText(passenger->cardID.value_or(""));
    setDefData();
}

void KXEidtPassengerViewController::viewWillDisappear(bool animated) {
    KXCustomNavItemViewController::viewWillDisappear(animated);
    if (datePicker) {
        // With the delegate cleared first, the closing sheet cannot write a date into passenger
        // while the screen leaves. The next tap on the birth date row builds a new sheet.
        datePicker->delegate.reset();
        datePicker->dismissWithAnimation(true);
        datePicker.reset();
    }
}

// Missing values are written to passenger and not merely displayed, because the save reads country
// and sex from there. An empty country becomes id "1" and an empty sex becomes "M".
void KXEidtPassengerViewController::setDefData() {
    if (fnd::hasLength(passenger->country)) {
        // The traveller stores only the country's id, so the name for the row has to be looked up.
        // The row copes with a null result by showing an empty value.
        country = KXCountryInfo::countryWithId(*passenger->country);
    } else {
        country = KXCountryInfo::create();
        country->countryId = "1";
        country->countryName = "中国";
        passenger->country = "1";
    }
    if (fnd::hasLength(passenger->sex)) {
        // The member sex holds the word for the row, whereas passenger->sex holds the code that is
        // sent.
        sex = *passenger->sex == "M" ? "男" : "女";
    } else {
        sex = "男";
        passenger->sex = "M";
    }
}

// Returns 0 without a traveller or a card type id, which the save reads as no type chosen; 1 is
// the resident ID card.
int KXEidtPassengerViewController::code() const {
    return passenger && passenger->id_card_type_id ? fnd::intValue(*passenger->id_card_type_id) : 0;
}

// The row count follows the document type, so a change of type needs a reload of the table.
int KXEidtPassengerViewController::numberOfRowsInSection(ui::TableView&, int) {
    return travellerform::rowCount(type, code());
}

std::shared_ptr<ui::TableViewCell> KXEidtPassengerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    std::shared_ptr<KXBaseLineCell> cell;
    switch (ip.row) {
        case 0:
            cell = travellerform::fieldRow("姓名", nameField);
            break;
        case 1:
            cell = travellerform::valueRow("证件类型", passenger->cardName.value_or(""), "traveller-cardtype");
            break;
        case 2:
            cell = travellerform::fieldRow("证件号码", numberField);
            break;
        case 3:
            cell =
                travellerform::valueRow("国籍", country ? country->countryName.value_or("") : "", "traveller-country");
            break;
        case 4:
            cell = travellerform::valueRow("性别", sex, "traveller-sex");
            break;
        default:
            cell = travellerform::valueRow("出生日期", passenger->birthday().value_or(""), "traveller-birthday");
            break;
    }
    // The last row has a full-width separator: of six rows, row 5 gets 0 and the others 16.
    cell->setSeparatorLeftInset(ip.row == table.numberOfRowsInSection(0) - 1 ? 0 : 16);
    return cell;
}

// The row numbers must agree with cellForRowAtIndexPath(). Rows 0 and 2 contain the text fields
// and fall through to the default. Editing ends first, which also stores the text being typed
// through textFieldDidEndEditing().
void KXEidtPassengerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    auto weak = weakSelf<KXEidtPassengerViewController>();
    switch (ip.row) {
        case 1: {
            // The traveller holds a type id and a name rather than a card type object, so one is
            // made here with just the code, to mark the current choice.
            KXCardType selected;
            selected.certifacateCode = passenger->id_card_type_id;
            travellerform::openCardTypes(*this, navbarTheme, selected, weak);
            break;
        }
        case 3:
            // An open sheet is closed at once, without animation, so that it does not stay over
            // the country list.
            if (pickerView && pickerView->isShow) pickerView->dismissWithAnimation(false);
            if (datePicker && datePicker->isShow) datePicker->dismissWithAnimation(false);
            travellerform::openCountries(*this, navbarTheme, weak);
            break;
        case 4:
            // Only one sheet is to be up at a time: this row closes the date sheet, and the birth
            // date row closes this one.
            if (datePicker && datePicker->isShow) datePicker->dismissWithAnimation(false);
            if (!pickerView) {
                pickerView = KXPickerToolView::create();
                // selectComplete() depends on this order: index 0 is male, index 1 female.
                pickerView->setDataSouce({"男", "女"});
                pickerView->setTitle(std::string("选择性别"));
                pickerView->delegate = weak;
            }
            pickerView->showWithAnimation(true);
            break;
        case 5: {
            if (pickerView && pickerView->isShow) pickerView->dismissWithAnimation(false);
            if (!datePicker) {
                datePicker = KXDatePickerView::create();
                datePicker->setTitle(std::string("选择出生日期"));
                datePicker->delegate = weak;
            }
            // The sheet starts at the stored birth date, or at 1980-01-01 when that is empty. A
            // text that cannot be parsed leaves the sheet's date untouched.
            auto held = passenger->birthday();
            if (auto day = dateFromString(fnd::hasLength(held) ? held : std::string("1980-01-01")))
                datePicker->setDate(*day);
            datePicker->showWithAnimation(true);
            break;
        }
        default:
            break;
    }
}

void KXEidtPassengerViewController::didSelectCardtype(const KXCardType& t) {
    passenger->id_card_type_id = t.certifacateCode;
    passenger->cardName = t.certifacateName;
    // The old number belonged to the previous document, so it is dropped. The text field must be
    // cleared along with the traveller, because the save copies the field back into cardID and
    // would restore the old number.
    passenger->cardID = "";
    numberField->setText("");
    tableView->reloadData();
}

void KXEidtPassengerViewController::didSelectCity(const std::shared_ptr<KXCountryInfo>& city) {
    // A null choice leaves both the shown country and the stored id as they were; the two are
    // always set together.
    if (city) {
        country = city;
        passenger->country = city->countryId;
    }
    tableView->reloadData();
}

void KXEidtPassengerViewController::didSelectDate(fnd::Date date) {
    passenger->setBirthday(timeDescription(date));
    tableView->reloadData();
}

// Code and displayed word change as a pair, and an index other than 0 or 1 changes neither.
void KXEidtPassengerViewController::selectComplete(KXPickerToolView& sheet) {
    if (sheet.currentIndex == 0) passenger->sex = "M", sex = "男";
    if (sheet.currentIndex == 1) passenger->sex = "F", sex = "女";
    tableView->reloadData();
}

// Dragging the table closes the keyboard, and the end of editing stores the typed text in
// passenger.
void KXEidtPassengerViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// Keeps passenger in step with the text fields whenever one loses focus.
void KXEidtPassengerViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (&field == nameField.get()) passenger->name = field.text();
    if (&field == numberField.get()) passenger->cardID = field.text();
}

// Return leads from the name to the number, where it only closes the keyboard; saving takes the
// button in the navigation bar.
bool KXEidtPassengerViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == nameField.get()) {
        numberField->becomeFirstResponder();
        return true;
    }
    field.resignFirstResponder();
    return true;
}

void KXEidtPassengerViewController::eidtPassenger() {
    nameField->resignFirstResponder();
    numberField->resignFirstResponder();
    // The texts are copied before the guard and the checks, so passenger holds what was typed even
    // when the save is refused.
    passenger->name = nameField->text();
    passenger->cardID = numberField->text();
    if (isSaving) return;
    int c = code();
    const std::string& number = numberField->text();
    // The first failing check gives the message. Type 3 needs nothing but a name. For type 1, code
    // 0 asks for a card type, code 1 needs a valid ID number, and code 2 needs a number and then a
    // birth date.
    std::string why;
    if (nameField->text().empty())
        why = "请填写姓名";
    else if (type != 3 && c == 0)
        why = "请选择证件类型";
    else if (type != 3 && c == 1 && !validateIDCardNumber(number))
        why = "请填写有效身份证";
    else if (type != 3 && c > 0 && number.empty())
        why = "请填写证件号码";
    else if (type != 3 && c != 1 && !fnd::hasLength(passenger->birthday()))
        why = "请填写出生日期";
    if (!why.empty()) {
        ui::Hud::showToast(why, 2);
        return;
    }
    // A new request for each save starts with no sex or country from an earlier attempt, so the ID
    // card case below can simply leave them alone. The isSaving guard above keeps a running
    // request from being replaced.
    updateRequest = KXModifyPassengerRequest::create();
    auto user = KXUserInfo::getUserInfo();
    updateRequest->userId = user ? user->userId.value_or("") : "";
    updateRequest->passengerId = passenger->passengerId;
    updateRequest->realName = nameField->text();
    updateRequest->certificateCode = passenger->id_card_type_id;
    updateRequest->certifacateNumber = number;
    updateRequest->birthday = passenger->birthday();
    // Sex and nationality go along only for documents other than the resident ID card.
    if (c != 1) {
        updateRequest->sex = passenger->sex;
        updateRequest->country = passenger->country;
    }
    // The first block mirrors the state of the exchange in isSaving, which also holds back
    // deletePassenger() meanwhile.
    sendBusy(
        updateRequest, self(), [this](bool busy) { isSaving = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXPassengerResponse>();
            if (error || !reply) {
                // The member learns the change was not kept and may try again.
                ui::Hud::showToast(error ? error->domain : std::string("保存失败, 请稍后再试"), 2);
                return;
            }
            // The delegate hears only of a traveller that came back with an id; the screen closes
            // in either case.
            if (reply->passenger && fnd::hasLength(reply->passenger->passengerId)) {
                if (auto d = delegate.lock()) d->didUpdateWithPassenger(reply->passenger);
            }
            if (auto nav = navigationController()) nav->popViewController(true);
        });
}

void KXEidtPassengerViewController::deletePassenger() {
    nameField->resignFirstResponder();
    numberField->resignFirstResponder();
    // Shared with the save: a delete is ignored while either exchange is running.
    if (isSaving) return;
    // The request is made once and reused after a failure; both ids are set again each time.
    if (!deleteRequest) deleteRequest = KXDeletePassengerRequest::create();
    auto user = KXUserInfo::getUserInfo();
    deleteRequest->setUser_id(user ? user->userId : std::nullopt);
    deleteRequest->setPassenger_id(passenger->passengerId);
    sendBusy(
        deleteRequest, self(), [this](bool busy) { isSaving = busy; },
        [this](const RequestResult&, const std::optional<fnd::Error>& error) {
            // Only the error decides here, as the reply itself is not read. On failure the screen
            // stays open, so the delete can be tried again.
            if (error) {
                ui::Hud::showToast(error->domain, 2);
                return;
            }
            // The delegate receives the traveller held by this screen, and is told before the pop.
            if (auto d = delegate.lock()) d->didDeletePassenger(passenger);
            if (auto nav = navigationController()) nav->popViewController(true);
        });
}
