/*
 * Runs the card payment form, from table rows to request and result alert. Typed text reaches the
 * members through fieldOfTag when editing ends, while the bank, month and certificate pickers
 * report through callbacks that store the choice and reload the table. The pay button ends
 * editing, checks for gaps, encrypts the card values and sends either a payment for an existing
 * order or a new order with the card. One handler judges both replies and passes the outcome to
 * orderFlightResult. The row number doubles as the field tag, so kCardRows, fieldOfTag and the
 * scroll offsets must keep the same numbering.
 */
#include "flight/KXFlightCreditCardPayViewController.h"

#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "core/KXUserInfo.h"
#include "core/StringAddition.h"
#include "flight/KXFlightCabinListViewController.h"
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
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "traveller/TravellerPickerOpeners.h"

namespace {
const gfx::Color kCardAmountOrange = gfx::Color::rgb255(250, 113, 17);

// The fixed part of a form row. An entry's place in kCardRows is its row number, so inserting one
// shifts the tags used by fieldOfTag, checkInfo and the scroll offsets.
struct CardRow {
    const char* title;
    const char* placeholder;
    ui::KeyboardType keyboard;
    ui::ReturnKeyType returnKey;
};

// Rows 1 to 4 and 6 hold a field; rows 0 and 5 are pickers.
const CardRow kCardRows[] = {
    {"", "", ui::KeyboardType::Default, ui::ReturnKeyType::Default},
    {"卡号", "", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Default},
    {"卡有效期", "年/月", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Default},
    {"信用卡验证码", "签名栏末尾处最后3位", ui::KeyboardType::NumberPad, ui::ReturnKeyType::Default},
    {"持卡人姓名", "", ui::KeyboardType::Default, ui::ReturnKeyType::Next},
    {"证件类型", "", ui::KeyboardType::Default, ui::ReturnKeyType::Default},
    {"证件号码", "", ui::KeyboardType::Default, ui::ReturnKeyType::Done}};

// The card number field shows its digits in groups, and the blanks must not reach the stored
// number: "6222 0212" becomes "62220212". Only the plain space is dropped; other characters stay.
std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// A card field as it leaves the device; nothing (the field is left out) when encryption fails.
std::optional<std::string> encrypted(const std::optional<std::string>& text) {
    // An absent or empty value is left out as well, instead of being sent as the cipher text of
    // nothing.
    if (!fnd::hasLength(text)) return std::nullopt;
    return encryptUseDESKey(*text, kDESKey());
}
}  // namespace

KXFlightCreditCardPayViewController::KXFlightCreditCardPayViewController() {
    // The certificate type starts out chosen, which is why missingField does not ask for it.
    cardInfo = KXCardType::residentIdCard();
    pageName = "PageKXFlightCreditCardPayViewController";
}

KXFlightCreditCardPayViewController::~KXFlightCreditCardPayViewController() {
    // Both requests report to a handler that captures a plain this, so neither may be left running
    // once the screen is gone.
    if (orderRequest) orderRequest->cancel();
    if (payRequest) payRequest->cancel();
}

void KXFlightCreditCardPayViewController::loadView() {
    auto screen = MainScreen::bounds();
    // viewDidLoad takes the table's frame from this view's bounds, so the 64 points taken off here
    // shorten the list too: a screen 568 high gives a view of 504.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXFlightCreditCardPayViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("支付");
    double w = view()->bounds().width();
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setTableHeaderView(makeHeader(w));
    // The footer copies the text of totalPrice once, here. The price must be set before the view
    // loads, as a later change would not show.
    tableView->setTableFooterView(makeFooter(w));
    // The screen owns the table, so the table gets weak references back; strong ones would form a
    // cycle that keeps both alive.
    tableView->setDataSource(weakSelf<KXFlightCreditCardPayViewController>());
    tableView->setDelegate(weakSelf<KXFlightCreditCardPayViewController>());
    tableView->testId = "flight-card.table";
    view()->addSubview(tableView);
}

std::shared_ptr<ui::View> KXFlightCreditCardPayViewController::makeHeader(double w) {
    auto header = ui::View::create(gfx::Rect{0, 0, w, 50});
    auto note = ui::Label::create(gfx::Rect{10, 8, w - 20, 34});
    note->setFont(gfx::Font::system(14));
    note->setTextColor(gfx::Color::whiteLevel(0.5));
    note->setNumberOfLines(10);
    note->setText("＊该支付由携程提供，出票情况以携程通知为准");
    header->addSubview(note);
    // The table's own separators are turned off, so the header brings its line along. At y 49 with
    // height 1 it ends flush with the 50 point header.
    auto line = ui::ImageView::create(gfx::Rect{0, 49, w, 1});
    line->setImage(gfx::imageNamed("line_cell_bottom"));
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::View> KXFlightCreditCardPayViewController::makeFooter(double w) {
    auto footer = ui::View::create(gfx::Rect{0, 0, w, 80});
    auto sign = ui::Label::create(gfx::Rect{20, 32, 14, 20});
    sign->setFont(gfx::Font::system(14));
    sign->setTextColor(kCardAmountOrange);
    sign->setText("￥");
    footer->addSubview(sign);
    auto amount = ui::Label::create(gfx::Rect{36, 30, 110, 22});
    amount->setFont(gfx::Font::system(18));
    amount->setTextColor(kCardAmountOrange);
    amount->setText(totalPrice.text());
    amount->testId = "flight-card.amount";
    footer->addSubview(amount);
    auto pay = ui::Button::createWithType(ui::ButtonType::Custom);
    // Keeps a 20 point right margin and takes 40% of the width. At 320 points it is 128 wide and
    // starts at 172, clear of the amount label, which ends at 146.
    pay->setFrame({w - 20 - w * 0.4, 17, w * 0.4, 45});
    pay->setBackgroundImageForState(gfx::imageNamed("btn_price").stretchable(2, 0), ui::ControlStateBit::Normal);
    pay->setBackgroundImageForState(gfx::imageNamed("btn_paypress").stretchable(2, 0),
                                    ui::ControlStateBit::Highlighted);
    pay->setImageForState(gfx::imageNamed("ico_common_safety"), ui::ControlStateBit::Normal);
    pay->setFont(gfx::Font::system(18));
    pay->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    pay->setTitleForState("支付", ui::ControlStateBit::Normal);
    pay->testId = "flight-card.pay";
    pay->addAction(ui::ControlEvent::TouchUpInside,
                   [weak = weakSelf<KXFlightCreditCardPayViewController>()](ui::Control&) {
                       if (auto self = weak.lock()) self->creatitCradPayment();
                   });
    footer->addSubview(pay);
    return footer;
}

// Links a row to the member that stores its text, for filling cells, storing input and moving
// focus. The result points into this object. The picker rows 0 and 5 and unknown tags give
// nullptr, so callers must test it before use.
std::optional<std::string>* KXFlightCreditCardPayViewController::fieldOfTag(int tag) {
    switch (tag) {
        case 1:
            return &cardNumber;
        case 2:
            return &cardValidDate;
        case 3:
            return &cardCode;
        case 4:
            return &cardUserName;
        case 6:
            return &IDCards;
        default:
            return nullptr;
    }
}

std::shared_ptr<ui::TableViewCell> KXFlightCreditCardPayViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                              const ui::IndexPath& ip) {
    int row = ip.row;
    if (row == 0 || row == 5) {
        // Picker rows and field rows use different cell classes, so each kind has its own reuse
        // id. The fixed styling is done once on creation, and what depends on the row is set on
        // each pass below.
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("cardPickCellId"));
        if (!cell) {
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "cardPickCellId");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->textLabel()->setFont(gfx::Font::system(15));
            cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
            cell->detailTextLabel()->setFont(gfx::Font::system(15));
            cell->detailTextLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
        }
        cell->textLabel()->setText(row == 0 ? localizedString("bank_info") : kCardRows[5].title);
        // Until a bank is picked creditInfo is null, and the row shows an empty detail text.
        cell->detailTextLabel()->setText(row == 0 ? (creditInfo ? creditInfo->bankName : std::string())
                                                  : cardInfo.certifacateName.value_or(""));
        cell->setSeparatorLeftInset(16);
        cell->testId = row == 0 ? "flight-card.bank" : "flight-card.certificate";
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXHotelFillCredCardCell>(table.dequeueReusableCell("cardFieldCellId"));
    if (!cell) {
        cell = KXHotelFillCredCardCell::create("cardFieldCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->textField->delegate = weakSelf<KXFlightCreditCardPayViewController>();
        // Added once per cell, since a reused cell keeps its actions. The tag is read at the
        // moment of the tap, so the cell reports the row it shows then, not the one it was created
        // for.
        cell->infoBtn()->addAction(ui::ControlEvent::TouchUpInside,
                                   [weak = weakSelf<KXFlightCreditCardPayViewController>()](ui::Control& c) {
                                       if (auto self = weak.lock()) self->checkInfo(c.tag);
                                   });
    }
    // From here on each property is set even when it takes its plain value, because a reused cell
    // still carries the settings of its previous row. Skipping one would, for example, leave the
    // number pad on the name row.
    const CardRow& spec = kCardRows[row];
    double w = view()->bounds().width();
    bool info = row == 2 || row == 3;
    auto& field = *cell->textField;
    cell->textLabel()->setText(spec.title);
    field.tag = row;
    // The holder's name, as long as a name goes, takes a second line where the row is too narrow.
    const bool holder = row == 4;
    field.numberOfLines = holder ? 2 : 1;
    // On a 320 point view a plain field runs from 110 to 300. On the two rows with an info button
    // it is 160 wide and ends at 270. The holder's field takes the full row height of 44 to fit
    // its second line.
    field.setFrame(holder ? gfx::Rect{110, 0, w - 130, 44} : gfx::Rect{110, 10, w - (info ? 160 : 130), 24});
    field.setPlaceholder(spec.placeholder);
    field.keyboardType = spec.keyboard;
    field.returnKeyType = spec.returnKey;
    field.setAutoSpace(row == 1);
    // The expiry comes from the month picker only.
    field.setEnabled(row != 2);
    // With interaction off, a touch on the expiry text is left to the row, whose selection opens
    // the month picker.
    field.userInteractionEnabled = row != 2;
    auto* value = fieldOfTag(row);
    // The stored card number has no blanks, so it is grouped again for display only. A row without
    // a value gets empty text, which also clears what a reused cell showed before.
    field.setText(value && *value ? (row == 1 ? KXTextField::grouped(**value) : **value) : std::string());
    cell->infoBtn()->setHidden(!info);
    cell->infoBtn()->tag = row;
    // The last row's line starts at the left edge and closes the form; the others are indented by
    // 16.
    cell->setSeparatorLeftInset(row == 6 ? 0 : 16);
    cell->testId = "flight-card.row" + std::to_string(row);
    field.testId = "flight-card.field" + std::to_string(row);
    return cell;
}

void KXFlightCreditCardPayViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto nav = navigationController();
    if (ip.row == 0 && nav) {
        auto banks = KXBankViewController::create();
        banks->navbarTheme = navbarTheme;
        banks->delegate = weakSelf<KXFlightCreditCardPayViewController>();
        nav->pushViewController(banks, true);
    } else if (ip.row == 2) {
        // Ending the edit first stores the open field's text. Picking a month reloads the table,
        // which refills the fields from the stored values, so text not yet stored would be lost.
        view()->endEditing(true);
        selectCardVaildDate();
    } else if (ip.row == 5) {
        // The current type goes in with the call, and the new choice comes back through
        // didSelectCardtype.
        travellerform::openCardTypes(
            *this, navbarTheme, cardInfo,
            std::static_pointer_cast<KXTravellerPickListener>(self<KXFlightCreditCardPayViewController>()));
    }
}

void KXFlightCreditCardPayViewController::checkInfo(int tag) {
    auto help = KXBankHelpInfoViewController::create();
    // The info button shows on rows 2 and 3 only, so the expiry row asks for help type 1 and the
    // code row for type 2.
    help->type = tag == 3 ? 2 : 1;
    help->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(help, true);
}

void KXFlightCreditCardPayViewController::selectCardVaildDate() {
    // Built on the first use and kept, so the title and delegate are set once.
    if (!datePicker) {
        datePicker = KXMonthPickerView::create();
        datePicker->setTitle(std::string("选择有效日期"));
        datePicker->delegate = weakSelf<KXFlightCreditCardPayViewController>();
    }
    auto today = fnd::Calendar().components(fnd::Date::now());
    // Each opening starts at the current month, even if another expiry was picked before; the
    // stored one stays until a new date is reported.
    datePicker->setMonthYear(today.month, today.year);
    datePicker->showWithAnimation(true);
}

void KXFlightCreditCardPayViewController::didSelectDate(fnd::Date date) {
    // March 2027 is kept and shown as "2027/03"; creatitCradPayment takes out the slash before
    // sending.
    cardValidDate = DVDateFormatrer::stringFromDateFormat(date, "yyyy/MM");
    if (tableView) tableView->reloadData();
}

void KXFlightCreditCardPayViewController::didSelectBankInfo(const std::shared_ptr<KXCreditCardInfo>& info) {
    // A null record counts as no bank chosen: the row goes blank and missingField asks for one.
    creditInfo = info;
    if (tableView) tableView->reloadData();
}

void KXFlightCreditCardPayViewController::didSelectCardtype(const KXCardType& type) {
    cardInfo = type;
    if (tableView) tableView->reloadData();
}

void KXFlightCreditCardPayViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Indexed by tag; the entries for 0 and 5 only keep the places, as those rows have no field.
    // Row 3 starts at 50 + 3 * 44 = 182 under the header, so offset 90 leaves it 92 points below
    // the top of the table.
    static const double kOffsets[] = {0, 10, 50, 90, 130, 0, 180};
    if (tableView && field.tag >= 1 && field.tag <= 6 && field.tag != 5)
        tableView->setContentOffsetAnimated({0, kOffsets[field.tag]}, true);
}

// Text is stored when editing ends, not on each key press, so code about to read the members has
// to end editing first.
void KXFlightCreditCardPayViewController::textFieldDidEndEditing(ui::TextField& field) {
    auto* value = fieldOfTag(field.tag);
    if (!value) return;
    *value = field.tag == 1 ? withoutBlanks(field.text()) : field.text();
}

bool KXFlightCreditCardPayViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up focus comes first, as it ends the edit and so stores the text.
    field.resignFirstResponder();
    if (field.returnKeyType == ui::ReturnKeyType::Next && tableView) {
        // The row after the holder name is the certificate type, which has no field.
        int next = field.tag + 1;
        // From the holder row next is 5, which has no member, so focus moves nowhere and the
        // keyboard stays closed. The cast guards the other way: a cell of another class gives null
        // and is skipped.
        if (fieldOfTag(next))
            if (auto cell =
                    std::dynamic_pointer_cast<KXHotelFillCredCardCell>(tableView->cellForRowAtIndexPath({0, next})))
                cell->textField->becomeFirstResponder();
    } else if (field.returnKeyType == ui::ReturnKeyType::Done && tableView) {
        // Takes back the scrolling done by textFieldDidBeginEditing once the last field is
        // finished.
        tableView->setContentOffsetAnimated({0, 0}, true);
    }
    return true;
}

// Dragging the form closes the keyboard, which also stores the text of the open field.
void KXFlightCreditCardPayViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// Checks in the order of the rows, apart from the certificate type, so the member is sent to the
// topmost gap. creatitCradPayment reads creditInfo and cardValidDate without testing them again,
// so those two checks must stay ahead of it.
std::optional<std::string> KXFlightCreditCardPayViewController::missingField() const {
    if (!creditInfo || creditInfo->bankId.empty()) return "请选择信用卡发卡行";
    if (!fnd::hasLength(cardNumber)) return "请填写信用卡卡号";
    if (!fnd::hasLength(cardValidDate)) return "请填写信用卡有效期";
    if (!fnd::hasLength(cardCode)) return "请填写信用卡后三位";
    if (!fnd::hasLength(cardUserName)) return "请填写持卡人姓名";
    if (!fnd::hasLength(IDCards)) return "请填写持卡人身份证号";
    return std::nullopt;
}

void KXFlightCreditCardPayViewController::creatitCradPayment() {
    // A second tap while a request is out must not order or pay twice. The flag is driven by
    // setBusy, which is handed to sendBusy below.
    if (submitting) return;
    // What is being typed counts as entered.
    view()->endEditing(true);
    if (auto missing = missingField()) {
        ui::Hud::showToast(*missing, 2);
        return;
    }
    // The request takes the expiry without the slash: "2027/03" becomes "202703".
    std::string expiry;
    for (char c : *cardValidDate)
        if (c != '/') expiry += c;
    auto user = KXUserInfo::getUserInfo();
    // Only a reply of status 200 succeeds, and a placement only with the order it placed: any other
    // reply without an error (status 0) is a failure with its message.
    auto done = [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
        // A reported error goes straight to the alert, before the reply is looked at.
        if (error) return orderFlightResult(error);
        // The same test that picks the request further down, so the reply is judged by the kind of
        // request sent. A payment needs status 200 only, while a placement also needs an order id
        // in its reply.
        const bool placing = !(order && fnd::hasLength(order->orderCode));
        auto reply = result.response;
        auto placed = result.as<KXFlightOrderResponse>();
        bool ok = reply && reply->status == 200 &&
                  (!placing || (placed && placed->filghtOrder && fnd::hasLength(placed->filghtOrder->orderId)));
        if (ok) return orderFlightResult(std::nullopt);
        // The service's own description wins; the fixed texts step in when it is absent or empty.
        std::string message = reply && fnd::hasLength(reply->rspDesc) ? *reply->rspDesc
                              : placing ? "机票下单失败, 建议您重新选择航班"
                                        : "订单支付失败";
        // The message travels as the error's domain, which orderFlightResult shows. The code is
        // the reply's status, or 0 without a reply.
        orderFlightResult(fnd::Error{message, reply ? reply->status : 0});
    };
    auto setBusy = [this](bool busy) { submitting = busy; };
    // An order object alone is not enough: without an order code there is nothing to pay against,
    // and the code below places a new order.
    if (order && fnd::hasLength(order->orderCode)) {
        // The order the partner's page was opened for: the card pays it, no second order is placed.
        if (payRequest) payRequest->cancel();
        payRequest = KXFlightCreditCardPayRequest::create();
        auto& r = *payRequest;
        // Without a user record the id is left unset and the request still goes out.
        r.user_id = user ? user->userId : std::nullopt;
        r.orderCode = order->orderCode;
        r.creditCardType = creditInfo->bankId;
        r.creditCardNumber = encrypted(cardNumber);
        r.creditCardEffectiveDate = encrypted(expiry);
        r.creditCardHolderName = encrypted(cardUserName);
        r.creditCardSeriesCode = encrypted(cardCode);
        r.creditCardHolderIDCardNumber = encrypted(IDCards);
        r.creditCardHolderIDCardType = cardInfo.certifacateCode;
        sendBusy(payRequest, self(), setBusy, done);
        return;
    }
    if (orderRequest) orderRequest->cancel();
    orderRequest = KXFlightOrderRequest::create();
    auto& r = *orderRequest;
    // Unlike the payment, a placement has to describe the whole purchase: contact, passengers,
    // cabin and flight, next to the same card values.
    r.contactPhone = phoneNumber;
    r.guestItems = passengers;
    r.cabin = cabin;
    r.flight = flight;
    // Only pattern 3 attaches the enterprise id; the default of 1 leaves it unset.
    if (spendPattern == 3) r.isEnterprise = user ? user->enterpriseId : std::nullopt;
    // An address without a consignee counts as none. The flag and the address id are set together,
    // so the flag is not raised here without an address behind it.
    if (invoiceAdds && fnd::hasLength(invoiceAdds->consignee)) {
        r.isNeenJourney = true;
        r.userAddressId = invoiceAdds->addr_id;
    }
    r.creditCardNumber = encrypted(cardNumber);
    r.creditCardType = creditInfo->bankId;
    r.creditCardEffectiveDate = encrypted(expiry);
    r.creditCardHolderName = encrypted(cardUserName);
    r.creditCardSeriesCode = encrypted(cardCode);
    r.creditCardHolderIDCardNumber = encrypted(IDCards);
    // The certificate type the member chose, as its code.
    r.creditCardHolderIDCardType = cardInfo.certifacateCode;
    sendBusy(orderRequest, self(), setBusy, done);
}

// An empty optional means success. On failure only the alert appears, and the form stays as filled
// in for another try.
void KXFlightCreditCardPayViewController::orderFlightResult(const std::optional<fnd::Error>& error) {
    if (error) {
        ui::AlertView::createWith("", error->domain, {}, std::string("知道了"))->show();
        return;
    }
    auto alert = ui::AlertView::createWith("", "订单成功：您可以在机票订单中查看。", {}, std::string("知道了"));
    // The alert may be closed after the screen has gone, so the screen is looked up again and
    // nothing happens without it.
    alert->showWithCompletion([weak = weakSelf<KXFlightCreditCardPayViewController>()](ui::AlertView&, int) {
        auto self = weak.lock();
        if (!self) return;
        auto nav = self->navigationController();
        if (!nav) return;
        // Returns to the first cabin list found in the stack, skipping the screens between: from
        // cabin list, order form and this screen, it lands on the cabin list. The return inside
        // the loop keeps the single pop below, meant for a stack without a cabin list, from
        // running too.
        for (const auto& vc : nav->viewControllers())
            if (std::dynamic_pointer_cast<KXFlightCabinListViewController>(vc)) {
                nav->popToViewController(vc.get(), true);
                return;
            }
        nav->popViewController(true);
    });
}

void KXFlightCreditCardPayViewController::viewWillDisappear(bool animated) {
    KXFlightBaseViewController::viewWillDisappear(animated);
    // The picker exists only after the expiry row was first used. It closes without animation, as
    // the screen is already leaving.
    if (datePicker) datePicker->dismissWithAnimation(false);
}
