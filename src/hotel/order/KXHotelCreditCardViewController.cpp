/*
 * Collects credit card details for a hotel guarantee, checks them and sends them with the booking
 * as one order request. Each text row is tied by its tag to a member, which the table shows and
 * the end of editing writes back; issuer and expiry come from a bank page and a month picker
 * instead. hotelGuarantee validates the entries, copies the booking fields and sends the card
 * fields encrypted. The outcome goes to guaranteeFinisthed, which stays on the page after an error
 * and leaves it after a placed order.
 */
#include "hotel/order/KXHotelCreditCardViewController.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "core/KXUserInfo.h"
#include "core/StringAddition.h"
#include "core/StringValidation.h"
#include "hotel/detail/KXHotelListViewController.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "payment/KXBankHelpInfoViewController.h"
#include "payment/card/KXHotelFillCredCardCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
const gfx::Color kGuaranteeOrange{0.980, 0.443, 0.067, 1};
constexpr const char* kGuaranteeRefusedText = "请求失败, 请稍后再试";

// The fixed look of one form row. With grouped set, the field shows its text in blocks split by
// blanks, which have to be taken out again before sending.
struct GuaranteeRow {
    const char* title;
    const char* placeholder;
    ui::KeyboardType keyboard;
    ui::ReturnKeyType returnKey;
    bool grouped;
};

// Row 0 is the issuer; rows 1 to 6 hold a field, the row number being the field's tag.
const GuaranteeRow kGuaranteeRows[] = {
    {"", "", ui::KeyboardType::Default, ui::ReturnKeyType::Default, false},
    {"卡号", "", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Default, true},
    {"卡有效期", "月/年", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Default, false},
    {"信用卡验证码", "签名栏末尾处最后3位", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Default, false},
    {"持卡人姓名", "", ui::KeyboardType::Default, ui::ReturnKeyType::Next, false},
    {"手机号码", "请输入持卡人手机号码", ui::KeyboardType::PhonePad, ui::ReturnKeyType::Next, true},
    {"身份证号码", "", ui::KeyboardType::Default, ui::ReturnKeyType::Done, false}};

// Drops every occurrence of one character: the blanks of grouped numbers and the slash of the
// expiry.
std::string guaranteeWithout(const std::string& text, char drop) {
    std::string out;
    for (char c : text)
        if (c != drop) out += c;
    return out;
}

// A card field as it leaves the device; nothing (the field is left out) when encryption fails.
std::optional<std::string> guaranteeSealed(const std::optional<std::string>& text) {
    // Unset and empty text both end here, so encryption is only called with something to encrypt.
    if (!fnd::hasLength(text)) return std::nullopt;
    return encryptUseDESKey(*text, kDESKey());
}
}  // namespace

KXHotelCreditCardViewController::KXHotelCreditCardViewController() { pageName = "PageKXHotelCreditCardViewController"; }

KXHotelCreditCardViewController::~KXHotelCreditCardViewController() {
    // The request's callbacks use a plain this pointer, so a request still running is cancelled
    // when the page goes.
    if (orderRequest) orderRequest->cancel();
}

void KXHotelCreditCardViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXHotelCreditCardViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle("担保");
    // Only an unset number is filled from the user's record, so one that was passed in or edited
    // survives a second view load.
    if (!holderMobile)
        if (auto user = KXUserInfo::getUserInfo()) holderMobile = user->mobilePhone;
    double w = view()->bounds().width();
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, w, 10}));
    tableView->setTableFooterView(makeFooter(w));
    tableView->setDataSource(weakSelf<KXHotelCreditCardViewController>());
    tableView->setDelegate(weakSelf<KXHotelCreditCardViewController>());
    tableView->testId = "hotel-card.table";
    view()->addSubview(tableView);
}

// Called once per view load, and the amount is written here only, so price and guaranteeAmount
// have to be set before the page is shown. A positive guaranteeAmount is preferred to price.
std::shared_ptr<ui::View> KXHotelCreditCardViewController::makeFooter(double w) {
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 80});
    auto sign = ui::Label::create(gfx::Rect{20, 32, 14, 20});
    sign->setFont(gfx::Font::system(14));
    sign->setTextColor(kGuaranteeOrange);
    sign->setText("￥");
    footer->addSubview(sign);
    // The amount ends short of the centred button; a wide one shrinks rather than running under it.
    const double buttonX = (w - w * 0.4) / 2;
    // On a width of 320 the button starts at 96, which leaves 96 - 36 - 4 = 56 points for the
    // amount; on wide screens the limit is 120.
    auto amount = ui::Label::create(gfx::Rect{36, 30, std::min(120.0, buttonX - 36 - 4), 20});
    amount->setFont(gfx::Font::system(20));
    amount->adjustsFontSizeToFitWidth = true;
    amount->setTextColor(kGuaranteeOrange);
    // The amount the card holds, with its cents as the guarantee note gives it.
    amount->setText((guaranteeAmount.isPositive() ? guaranteeAmount : price).text());
    amount->testId = "hotel-card.amount";
    footer->addSubview(amount);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({buttonX, 17, w * 0.4, 45});
    button->setBackgroundImageForState(gfx::imageNamed("btn_price").stretchable(2, 0), ui::ControlStateBit::Normal);
    button->setBackgroundImageForState(gfx::imageNamed("btn_paypress").stretchable(2, 0),
                                       ui::ControlStateBit::Highlighted);
    button->setImageForState(gfx::imageNamed("ico_common_safety"), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(18));
    button->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    button->setTitleForState(localizedString("guarantee"), ui::ControlStateBit::Normal);
    button->testId = "hotel-card.guarantee";
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = weakSelf<KXHotelCreditCardViewController>()](ui::Control&) {
                          if (auto self = weak.lock()) self->hotelGuarantee();
                      });
    footer->addSubview(button);
    return footer;
}

// Maps a row to the member that holds its text, so showing and storing use the same place. Row 0
// and unknown tags give null, which callers have to check. The pointer leads into this controller
// and must not outlive it.
std::optional<std::string>* KXHotelCreditCardViewController::entryOfTag(int tag) {
    switch (tag) {
        case 1:
            return &cardNumber;
        case 2:
            return &cardValidDate;
        case 3:
            return &cardCode;
        case 4:
            return &cardUserName;
        case 5:
            return &holderMobile;
        case 6:
            return &IDCards;
        default:
            return nullptr;
    }
}

std::shared_ptr<ui::TableViewCell> KXHotelCreditCardViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    int row = ip.row;
    // The issuer row has its own cell class and reuse name, so it never gets a cell with a text
    // field.
    if (row == 0) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("CellId1"));
        if (!cell) {
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "CellId1");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->textLabel()->setFont(gfx::Font::system(15));
            cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
            cell->textLabel()->setBackgroundColor(std::nullopt);
            cell->detailTextLabel()->setFont(gfx::Font::system(15));
        }
        cell->textLabel()->setText(localizedString("bank_info"));
        cell->detailTextLabel()->setText(creditInfo ? creditInfo->bankName : std::string());
        cell->testId = "hotel-card.bank";
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHotelFillCredCardCell>(table.dequeueReusableCell("CellId2"));
    if (!cell) {
        cell = KXHotelFillCredCardCell::create("CellId2");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->textField->delegate = weakSelf<KXHotelCreditCardViewController>();
        // The handler is added once per cell, but the cell may serve different rows later; the
        // button's tag, set below on each use, tells which row was tapped.
        cell->infoBtn()->addAction(ui::ControlEvent::TouchUpInside,
                                   [weak = weakSelf<KXHotelCreditCardViewController>()](ui::Control& c) {
                                       if (auto self = weak.lock()) self->checkInfo(c.tag);
                                   });
    }
    // The row is used as an index without a check, so the table's row count must not exceed the
    // seven entries.
    const GuaranteeRow& spec = kGuaranteeRows[row];
    double w = view()->bounds().width();
    bool info = row == 2 || row == 3;
    auto& field = *cell->textField;
    cell->textLabel()->setText(spec.title);
    field.tag = row;
    // The holder's name, as long as a name goes, takes a second line where the row is too narrow.
    const bool holder = row == 4;
    // A reused cell still carries the settings of its last row, so each property is set for every
    // row, including the plain case.
    field.numberOfLines = holder ? 2 : 1;
    // Rows with an info button get a field 30 points narrower: 160 instead of 190 on a width of
    // 320.
    field.setFrame(holder ? gfx::Rect{110, 0, w - 130, 44} : gfx::Rect{110, 10, w - (info ? 160 : 130), 24});
    field.setPlaceholder(spec.placeholder);
    field.keyboardType = spec.keyboard;
    field.returnKeyType = spec.returnKey;
    field.setAutoSpace(spec.grouped);
    // The expiry comes from the month picker only.
    field.setEnabled(row != 2);
    field.userInteractionEnabled = row != 2;
    // The text comes from the member, not from the old cell, so a row scrolled away and back shows
    // what was stored when its editing ended.
    auto* value = entryOfTag(row);
    std::string shown = value && *value ? **value : std::string();
    field.setText(spec.grouped ? KXTextField::grouped(shown) : shown);
    cell->infoBtn()->setHidden(!info);
    cell->infoBtn()->tag = row;
    cell->infoBtn()->testId = "hotel-card.info" + std::to_string(row);
    cell->setSeparatorLeftInset(row == 6 ? 0 : 16);
    cell->testId = "hotel-card.row" + std::to_string(row);
    field.testId = "hotel-card.field" + std::to_string(row);
    return cell;
}

// Row 0 opens the issuer list and row 2 the month picker; the other rows are filled in through
// their own fields.
void KXHotelCreditCardViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto nav = navigationController();
    if (ip.row == 0 && nav) {
        auto banks = KXBankViewController::create();
        banks->navbarTheme = navbarTheme;
        banks->delegate = weakSelf<KXHotelCreditCardViewController>();
        nav->pushViewController(banks, true);
    } else if (ip.row == 2) {
        // Ends typing first, which stores the open field's text before the picker's choice reloads
        // the table.
        view()->endEditing(true);
        selectCardVaildDate();
    }
}

void KXHotelCreditCardViewController::checkInfo(int tag) {
    auto help = KXBankHelpInfoViewController::create();
    // Row 3, the card code, opens help type 2; the expiry row opens type 1.
    help->type = tag == 3 ? 2 : 1;
    help->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(help, true);
}

// The picker is created on first use and kept. It starts at the current month each time, not at
// the month chosen before.
void KXHotelCreditCardViewController::selectCardVaildDate() {
    if (!datePicker) {
        datePicker = KXMonthPickerView::create();
        datePicker->setTitle(std::string("选择有效日期"));
        datePicker->delegate = weakSelf<KXHotelCreditCardViewController>();
    }
    auto today = fnd::Calendar().components(fnd::Date::now());
    datePicker->setMonthYear(today.month, today.year);
    datePicker->showWithAnimation(true);
}

void KXHotelCreditCardViewController::didSelectDate(fnd::Date date) {
    // Stored with the slash for display, so March 2030 becomes "03/30"; hotelGuarantee takes the
    // slash out before sending.
    cardValidDate = DVDateFormatrer::stringFromDateFormat(date, "MM/yy");
    // The table may be null after didReceiveMemoryWarning; the value is kept and shows up when the
    // view is built again.
    if (tableView) tableView->reloadData();
}

void KXHotelCreditCardViewController::didSelectBankInfo(const std::shared_ptr<KXCreditCardInfo>& info) {
    creditInfo = info;
    if (tableView) tableView->reloadData();
}

void KXHotelCreditCardViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Scroll offsets by tag, so the phone row, tag 5, moves the table to 180. Entry 0 is a filler
    // for the issuer row, and the check below keeps the index within 1 to 6.
    static const double kOffsets[] = {0, 10, 50, 90, 130, 180, 200};
    if (tableView && field.tag >= 1 && field.tag <= 6)
        tableView->setContentOffsetAnimated({0, kOffsets[field.tag]}, true);
}

// Writes the field back to its member. The card number loses its grouping blanks here, so "1234
// 5678" is stored as "12345678"; the phone number keeps its blanks until hotelGuarantee removes
// them.
void KXHotelCreditCardViewController::textFieldDidEndEditing(ui::TextField& field) {
    auto* value = entryOfTag(field.tag);
    if (!value) return;
    *value = field.tag == 1 ? guaranteeWithout(field.text(), ' ') : field.text();
}

bool KXHotelCreditCardViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up focus comes first, so this field's text is stored before the next one opens.
    field.resignFirstResponder();
    if (field.returnKeyType == ui::ReturnKeyType::Next && tableView) {
        // Moves on from the name to the phone and from the phone to the ID number. If the table
        // has no cell for the next row, the keyboard just closes.
        if (auto cell = std::dynamic_pointer_cast<KXHotelFillCredCardCell>(
                tableView->cellForRowAtIndexPath({0, field.tag + 1})))
            cell->textField->becomeFirstResponder();
    } else if (field.returnKeyType == ui::ReturnKeyType::Done && tableView) {
        tableView->setContentOffsetAnimated({0, 0}, true);
    }
    return true;
}

void KXHotelCreditCardViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// Returns the message for the first entry that fails, in the order of the form, or nothing when it
// may be sent. hotelGuarantee relies on it: after a pass creditInfo and cardValidDate are set and
// can be dereferenced. The phone is not checked, since an empty one is replaced by the booking's
// number.
std::optional<std::string> KXHotelCreditCardViewController::invalidEntry() const {
    if (!creditInfo || creditInfo->bankId.empty()) return "请选择信用卡发卡行";
    if (!fnd::hasLength(cardNumber)) return "请填写信用卡卡号";
    if (guaranteeWithout(cardValidDate.value_or(""), '/').empty()) return "请填写信用卡有效期";
    if (!fnd::hasLength(cardCode)) return "请填写信用卡后三位";
    if (!fnd::hasLength(cardUserName)) return "请填写持卡人姓名";
    if (!validateIDCardNumber(IDCards.value_or(""))) return "请填写持卡人有效身份证号";
    return std::nullopt;
}

void KXHotelCreditCardViewController::hotelGuarantee() {
    // isLoading follows the busy callback given to sendBusy, so a second tap during a request does
    // nothing.
    if (isLoading) return;
    // What is being typed counts as entered.
    view()->endEditing(true);
    if (auto invalid = invalidEntry()) {
        ui::Hud::showToast(*invalid);
        return;
    }
    // Each attempt gets a new request object; the one before is cancelled so that its late answer
    // isn't taken for this attempt's.
    if (orderRequest) orderRequest->cancel();
    orderRequest = KXHotelOrderRequest::create();
    auto& r = *orderRequest;
    auto user = KXUserInfo::getUserInfo();
    // A user without an id leaves the request's own default in place.
    if (user) r.userId = user->userId.value_or(r.userId);
    // Without room information the room's price and product code stay unset, while the total shown
    // to the member is still sent below.
    r.price = roomInfo ? roomInfo->price : std::nullopt;
    r.quantity = quantity;
    r.startTimeSpan = checkInDate;
    r.endTimeSpan = checkOutDate;
    r.latestArrivalTime = lastArrivalTime;
    r.contactName = contact;
    r.contactPhone = phoneNumber;
    r.productSKUCode = roomInfo ? roomInfo->productSKUId : std::nullopt;
    r.guestPOList = hotelGuest;
    r.remark = spacialContent;
    if (spendPattern == 3 && user) r.isEnterprise = user->enterpriseId;
    // What goes out is the total the member agreed to on the booking form.
    r.shownTotal = price;
    // The card holder's own phone (the member's until edited); the field groups it with blanks.
    std::string mobile = guaranteeWithout(holderMobile.value_or(""), ' ');
    r.creditCardType = guaranteeSealed(creditInfo->bankId);
    r.creditCardHolderMobile = guaranteeSealed(mobile.empty() ? phoneNumber : mobile);
    r.creditCardNumber = guaranteeSealed(cardNumber);
    r.creditCardSeriesCode = guaranteeSealed(cardCode);
    r.creditCardHolderName = guaranteeSealed(cardUserName);
    // invalidEntry has made sure there is a date; "03/30" goes out as "0330".
    r.creditCardEffectiveDate = guaranteeSealed(guaranteeWithout(*cardValidDate, '/'));
    r.creditCardHolderIDCardNumber = guaranteeSealed(IDCards);
    sendBusy(
        orderRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Status 0 answers without an error but places nothing: only 200 is a placed order.
            if (!error && result.response && result.response->status != 200)
                return guaranteeFinisthed(
                    fnd::Error{result.response->rspDesc.value_or(kGuaranteeRefusedText), result.response->status});
            guaranteeFinisthed(error);
        });
}

// Both outcomes end here. The error's domain is used as the message, which is why hotelGuarantee
// puts the reply's description there. After an error the page and its entries stay, so the member
// can correct them and try again.
void KXHotelCreditCardViewController::guaranteeFinisthed(const std::optional<fnd::Error>& error) {
    if (error) {
        ui::AlertView::createWith("", error->domain, {}, std::string("知道了"))->show();
        return;
    }
    // The callback runs before the alert is shown, so the caller knows of the order while this
    // page is still open.
    if (orderPlaced) orderPlaced();
    auto alert = ui::AlertView::createWith("", "订单成功：您可以在酒店订单中查看。", {}, std::string("知道了"));
    // Navigation waits until the alert is closed. It returns to the hotel list if that is among
    // the open pages, passing over the pages in between, and otherwise goes back one page. The
    // page is held weakly because it may be gone by then.
    alert->showWithCompletion([weak = weakSelf<KXHotelCreditCardViewController>()](ui::AlertView&, int) {
        auto self = weak.lock();
        if (!self) return;
        auto nav = self->navigationController();
        if (!nav) return;
        for (const auto& vc : nav->viewControllers())
            if (std::dynamic_pointer_cast<KXHotelListViewController>(vc)) {
                nav->popToViewController(vc.get(), true);
                return;
            }
        nav->popViewController(true);
    });
}

void KXHotelCreditCardViewController::viewWillDisappear(bool animated) {
    KXHotelViewBaseController::viewWillDisappear(animated);
    // The picker is closed whenever the page leaves the screen, also when the issuer or help page
    // opens over it.
    if (datePicker) datePicker->dismissWithAnimation(true);
}

void KXHotelCreditCardViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // Drops the view only if it is loaded and in no window. The entries live in members, not in
    // the fields, so loadView and viewDidLoad can rebuild the form from them. Until then tableView
    // is null, which is why other methods test it.
    if (!isViewLoaded() || view()->window()) return;
    tableView->removeFromSuperview();
    tableView.reset();
    setView(nullptr);
}
