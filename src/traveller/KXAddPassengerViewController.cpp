/*
 * Shows a form for a new traveller, checks it and sends it to the server. loadView() builds the
 * table and the two text fields, and viewDidLoad() sets the defaults. A tap on another row opens a
 * picker, whose callback stores the choice in a member and reloads the table. Name and number stay
 * in their text fields until addNewPassenger() reads them together with the members. After a
 * successful save the delegate is told and the screen is popped.
 */
#include "traveller/KXAddPassengerViewController.h"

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

KXAddPassengerViewController::KXAddPassengerViewController() { pageName = "PageKXAddPassengerViewController"; }

// The sheets are closed without animation because their owner is going. The request's blocks use a
// bare this pointer, so it must be cancelled before the screen is gone.
KXAddPassengerViewController::~KXAddPassengerViewController() {
    if (datePicker) datePicker->dismissWithAnimation(false);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (addRequest) addRequest->cancel();
}

void KXAddPassengerViewController::loadView() {
    std::shared_ptr<ui::View> v;
    tableView = travellerform::formPage(v);
    setView(v);
    // The table and the fields get weak references: this screen owns them, so strong ones would
    // form a cycle.
    tableView->setDataSource(weakSelf<KXAddPassengerViewController>());
    tableView->setDelegate(weakSelf<KXAddPassengerViewController>());
    travellerform::nameAndNumberFields(nameField, numberField, weakSelf<KXAddPassengerViewController>());
    // A certificate number may contain letters, as a resident ID number ending in X does, so a
    // digits-only keyboard would not do.
    numberField->keyboardType = ui::KeyboardType::ASCIICapable;
}

void KXAddPassengerViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle(travellerform::titleFor(type));
    auto weak = weakSelf<KXAddPassengerViewController>();
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithCustomView(travellerform::doneButton(*this, "traveller-save", [weak] {
            if (auto self = weak.lock()) self->addNewPassenger();
        })));
    setDefData();
}

void KXAddPassengerViewController::viewWillDisappear(bool animated) {
    KXCustomNavItemViewController::viewWillDisappear(animated);
    if (datePicker) {
        // The delegate is cleared before the dismissal, so that the closing sheet cannot report a
        // date to a screen that is leaving. Dropping the sheet makes the next tap on the birth
        // date row build a new one with its delegate set.
        datePicker->delegate.reset();
        datePicker->dismissWithAnimation(true);
        datePicker.reset();
    }
}

// A country set before the view loads is kept, while card type and sex are always overwritten.
void KXAddPassengerViewController::setDefData() {
    if (!country) {
        country = KXCountryInfo::create();
        country->countryId = "1";
        country->countryName = "中国";
    }
    cardType = KXCardType::residentIdCard();
    sexDisplay = "男";
    sex = "M";
}

// Gives 0 when no card type is chosen or it has no code; the checks in addNewPassenger() read 0 as
// nothing chosen and 1 as the resident ID card.
int KXAddPassengerViewController::code() const {
    return cardType && cardType->certifacateCode ? fnd::intValue(*cardType->certifacateCode) : 0;
}

// The number of rows depends on the chosen document, so a change of cardType must be followed by
// reloadData().
int KXAddPassengerViewController::numberOfRowsInSection(ui::TableView&, int) {
    return travellerform::rowCount(type, code());
}

std::shared_ptr<ui::TableViewCell> KXAddPassengerViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    std::shared_ptr<KXBaseLineCell> cell;
    switch (ip.row) {
        case 0:
            cell = travellerform::fieldRow("姓名", nameField);
            break;
        case 1:
            cell = travellerform::valueRow("证件类型", cardType ? cardType->certifacateName.value_or("") : "",
                                           "traveller-cardtype");
            break;
        case 2:
            cell = travellerform::fieldRow("证件号码", numberField);
            break;
        case 3:
            cell =
                travellerform::valueRow("国籍", country ? country->countryName.value_or("") : "", "traveller-country");
            break;
        case 4:
            cell = travellerform::valueRow("性别", sexDisplay, "traveller-sex");
            break;
        default:
            cell = travellerform::valueRow("出生日期", birthday.value_or(""), "traveller-birthday");
            break;
    }
    // The last row's separator runs the full width. With six rows, row 5 gets an inset of 0 and
    // rows 0 to 4 get 16.
    cell->setSeparatorLeftInset(ip.row == table.numberOfRowsInSection(0) - 1 ? 0 : 16);
    return cell;
}

// The row numbers must match those in cellForRowAtIndexPath(). Rows 0 and 2 hold text fields and
// need no action here. The keyboard is closed first, so that it does not compete with a sheet.
void KXAddPassengerViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    view()->endEditing(true);
    auto weak = weakSelf<KXAddPassengerViewController>();
    switch (ip.row) {
        case 1:
            travellerform::openCardTypes(*this, navbarTheme, cardType, weak);
            break;
        case 3:
            travellerform::openCountries(*this, navbarTheme, weak);
            break;
        case 4:
            if (!pickerView) {
                pickerView = KXPickerToolView::create();
                // The order of the entries matters: selectComplete() reads index 0 as male and
                // index 1 as female.
                pickerView->setDataSouce({"男", "女"});
                pickerView->setTitle(std::string("选择性别"));
                pickerView->delegate = weak;
            }
            pickerView->showWithAnimation(true);
            break;
        case 5:
            if (!datePicker) {
                datePicker = KXDatePickerView::create();
                datePicker->setTitle(std::string("选择出生日期"));
                datePicker->delegate = weak;
            }
            // The sheet opens on the date already chosen, or on 1980-01-01 when there is none. If
            // the text cannot be parsed, the sheet keeps the date it has.
            if (auto day = dateFromString(fnd::hasLength(birthday) ? birthday : std::string("1980-01-01")))
                datePicker->setDate(*day);
            datePicker->showWithAnimation(true);
            break;
        default:
            break;
    }
}

void KXAddPassengerViewController::didSelectCardtype(const KXCardType& t) {
    cardType = t;
    tableView->reloadData();
}

void KXAddPassengerViewController::didSelectCity(const std::shared_ptr<KXCountryInfo>& city) {
    // A null choice keeps the previous country.
    if (city) country = city;
    tableView->reloadData();
}

void KXAddPassengerViewController::didSelectDate(fnd::Date date) {
    // The date is kept as text; the same text is shown in the row, parsed again when the sheet
    // reopens and sent with the request.
    birthday = timeDescription(date);
    tableView->reloadData();
}

// The code for the server and the word for the row change together. An index other than 0 or 1
// leaves both as they were.
void KXAddPassengerViewController::selectComplete(KXPickerToolView& sheet) {
    if (sheet.currentIndex == 0) sex = "M", sexDisplay = "男";
    if (sheet.currentIndex == 1) sex = "F", sexDisplay = "女";
    tableView->reloadData();
}

// Return in the name field moves on to the number; return in the number field starts the save.
bool KXAddPassengerViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == nameField.get()) {
        numberField->becomeFirstResponder();
        return true;
    }
    addNewPassenger();
    field.resignFirstResponder();
    return true;
}

void KXAddPassengerViewController::addNewPassenger() {
    view()->endEditing(true);
    // A second tap while a save is running ends here, so one form is not sent twice.
    if (isAdding) return;
    if (pickerView) pickerView->dismissWithAnimation(true);
    if (datePicker) datePicker->dismissWithAnimation(true);
    int c = code();
    const std::string& number = numberField->text();
    // The first failing check decides the message. With type 1, code 0 asks for a card type, code
    // 1 needs a valid ID number only, and code 2 needs a number and then a birth date. Type 3
    // skips the card type check, so with code 0 it goes on to the number and the birth date.
    std::string why;
    if (nameField->text().empty())
        why = "请填写姓名";
    else if (type != 3 && c == 0)
        why = "请选择证件类型";
    else if (c == 1 && !validateIDCardNumber(number))
        why = "请填写有效身份证";
    else if (c != 1 && number.empty())
        why = "证件号码不能为空";
    else if (c != 1 && !fnd::hasLength(birthday))
        why = "请填写出生日期";
    if (!why.empty()) {
        ui::Hud::showToast(why, 2);
        return;
    }
    // The request object is reused by later attempts, so each field below is assigned every time,
    // if need be with an empty value.
    if (!addRequest) addRequest = KXAddPassengerRequest::create();
    auto user = KXUserInfo::getUserInfo();
    addRequest->userId = user ? user->userId.value_or("") : "";
    addRequest->realName = nameField->text();
    addRequest->certificateCode = cardType ? cardType->certifacateCode : std::nullopt;
    addRequest->certifacateNumber = number;
    addRequest->birthday = birthday;
    // An identity card's holder is known from the number; a save after a failed one with another
    // document must not carry that document's sex and nationality.
    addRequest->sex = c != 1 ? std::optional<std::string>(sex) : std::nullopt;
    addRequest->country = c != 1 && country ? country->countryId : std::nullopt;
    // The first block keeps isAdding in step with the exchange, which is what the guard at the top
    // relies on.
    sendBusy(
        addRequest, self(), [this](bool busy) { isAdding = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXPassengerResponse>();
            // Only a traveller that came back with an id counts as saved. A reply without one
            // takes the failure path and shows the fallback text, and the form stays open for
            // another try.
            if (!error && reply && reply->passenger && fnd::hasLength(reply->passenger->passengerId)) {
                if (auto d = delegate.lock()) d->didUpdateWithPassenger(reply->passenger);
                if (auto nav = navigationController()) nav->popViewController(true);
                return;
            }
            ui::AlertView::createWith("", error ? error->domain : std::string("保存失败, 请稍后再试"), {},
                                      localizedString("done"))
                ->show();
        });
}
