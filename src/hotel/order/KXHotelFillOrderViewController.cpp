/*
 * Runs the hotel booking form: a table of stay, rooms, guests, contact and options above a bar
 * with the total and the order button. A change of rooms, arrival time or invoice starts a stock
 * check, and its reply sets the total, the guarantee and the button title. The button leads to
 * orderHotel, which tests sign-in, the form and the state of the check, then opens the card page
 * or calls submitOrder. A placed order is kept with a text of the form it came from, so a later
 * press opens it again, or cancels it first if the form has changed since.
 */
#include "hotel/order/KXHotelFillOrderViewController.h"

#include <algorithm>
#include <utility>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "core/Constants.h"
#include "core/StringValidation.h"
#include "hotel/order/KXHotelContactPicker.h"
#include "hotel/order/KXHotelCreditCardViewController.h"
#include "hotel/order/KXHotelInvoiceViewController.h"
#include "hotel/order/KXHotelOrderResultViewController.h"
#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "traveller/KXPassengerListViewController.h"

namespace {

constexpr const char* kStockFailedMessage =
    "该时间段该房型不可订，请修改入住日期和到店时间或重新选择房型\n该房型暂不可订，请重新查询";
// After a failed check the button asks for a new one: neither total nor guarantee is known.
constexpr const char* kRecheckTitle = "重新查询";
// Shown only where the server refuses without giving a reason of its own in rspDesc.
constexpr const char* kOrderRefusedText = "请求失败, 请稍后再试";
// Compared with the server's own wording in readPlacedOrder, so it has to match that text exactly;
// it is not shown to the member.
constexpr const char* kOrderGoneText = "订单不存在";
// Kept in rising order, because initDefLateArrivalTime takes the first hour still ahead. The index
// also matches the first three entries of the arrival picker, which selectComplete relies on.
constexpr const char* kArrivalHours[] = {"18:00:00", "22:00:00", "23:59:00"};

}  // namespace

KXHotelFillOrderViewController::KXHotelFillOrderViewController() {
    pageName = "PageKXHotelFillOrderViewController";
    if (auto user = userInfo()) {
        contact = user->realName.value_or("");
        phone = user->mobilePhone.value_or("");
    }
}

// The reply handlers capture a bare this, so requests still running are cancelled when the page
// goes.
KXHotelFillOrderViewController::~KXHotelFillOrderViewController() {
    if (orderRequest) orderRequest->cancel();
    if (orderVaildRequest) orderVaildRequest->cancel();
    if (placedReadRequest) placedReadRequest->cancel();
    if (placedCancelRequest) placedCancelRequest->cancel();
}

// The lookup is repeated while it yields nothing, so a member who signs in from this page is found
// later; once found, the same object is kept.
std::shared_ptr<KXUserInfo> KXHotelFillOrderViewController::userInfo() {
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

// A missing id or an id of 0 counts as an ordinary member.
bool KXHotelFillOrderViewController::isEnterpriseMember() {
    auto user = userInfo();
    return user && user->enterpriseId && fnd::intValue(*user->enterpriseId) >= 1;
}

bool KXHotelFillOrderViewController::rateIsPrePay() const { return roomInfo && roomInfo->isPrePay(); }

// rateIsPrePay is false without a roomInfo, so testing it first also guards the dereference that
// follows.
bool KXHotelFillOrderViewController::showsInvoiceRow() const {
    return rateIsPrePay() && roomInfo->attributeValue1.value_or("") == "00001";
}

// Returns a reference, so an unset time needs a lasting empty string to refer to.
const std::string& KXHotelFillOrderViewController::arrivalTime() const {
    static const std::string kNone;
    return lastArrivalTime ? *lastArrivalTime : kNone;
}

// The rows of section 2 shift with the member and the rate. After contact (0) and arrival (1), an
// enterprise member has spend 2, special 3 and invoice 4; others have special 2 and invoice 3. A
// row that is not shown gets -1, which matches no index path. Use these functions instead of fixed
// numbers, and keep them in step with numberOfRowsInSection.
int KXHotelFillOrderViewController::spendRow() { return isEnterpriseMember() ? 2 : -1; }
int KXHotelFillOrderViewController::specialRow() { return isEnterpriseMember() ? 3 : 2; }
int KXHotelFillOrderViewController::invoiceRow() { return showsInvoiceRow() ? specialRow() + 1 : -1; }

// ---- Load

void KXHotelFillOrderViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    // The table ends one point above the 44-point bar placed below it.
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, v->bounds().height() - 45}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The page owns the table, so the table gets only a weak reference back; a strong one would
    // keep both alive. The button's handler is weak for the same reason.
    tableView->setDataSource(weakSelf<KXHotelFillOrderViewController>());
    tableView->setDelegate(weakSelf<KXHotelFillOrderViewController>());
    tableView->testId = "hotel.fill.table";
    v->addSubview(tableView);
    paymentView = KXHotelPaymentFootView::create(gfx::Rect{0, v->bounds().height() - 44, w, 44});
    paymentView->autoresizingMask = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleWidth;
    paymentView->orderBtn->addAction(ui::ControlEvent::TouchUpInside,
                                     [weak = weakSelf<KXHotelFillOrderViewController>()](ui::Control&) {
                                         if (auto self = weak.lock()) self->orderHotel();
                                     });
    v->addSubview(paymentView);
}

void KXHotelFillOrderViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel_order_fill"));
    // Stands in as the total until the check's reply brings the real one.
    amountBeforeTax = roomInfo ? Money::leading(roomInfo->price) : Money();
    setOrderTitle(rateIsPrePay() ? "预付" : "预订");
    // Must run before verifyOrderVaild, whose request carries the arrival time.
    initDefLateArrivalTime();
    verifyOrderVaild();
    // Comes after the check has started: the state is then Checking, so the bar shows the rate's
    // price even if an earlier check had failed.
    updatePriceInfo();
}

void KXHotelFillOrderViewController::viewWillDisappear(bool animated) {
    KXHotelViewBaseController::viewWillDisappear(animated);
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (spPickerView) spPickerView->dismissWithAnimation(false);
    if (isViewLoaded()) view()->endEditing(true);
}

void KXHotelFillOrderViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // A view that is still in a window is kept. The rows are filled from members, so only views
    // are dropped here, but tableView and paymentView stay null until the next load; methods that
    // a late reply can reach test them first.
    if (!isViewLoaded() || view()->window()) return;
    // Off screen: the next display builds the view again and runs the load steps.
    paymentView->removeFromSuperview();
    tableView->removeFromSuperview();
    paymentView.reset();
    tableView.reset();
    tableFooterView.reset();
    setView(nullptr);
}

void KXHotelFillOrderViewController::backToRootViewController() {
    // isEdit is set in cellBecomeFirstResponder, so choices made in the pickers alone do not bring
    // up the question.
    if (!isEdit) {
        KXHotelViewBaseController::backToRootViewController();
        return;
    }
    auto alert = ui::AlertView::createWith("", "您的订单尚未填写完成，是否确定要离开当前页面", {},
                                           localizedString("cancel"), {localizedString("done")});
    alert->showWithCompletion([weak = weakSelf<KXHotelFillOrderViewController>()](ui::AlertView&, int index) {
        auto self = weak.lock();
        // Index 0 is cancel and 1 is done. Only done leaves, and it goes back a single page.
        if (!self || index != 1) return;
        if (auto nav = self->navigationController()) nav->popViewController(true);
    });
}

void KXHotelFillOrderViewController::setOrderTitle(const std::string& title) {
    if (paymentView) paymentView->orderBtn->setTitleForState(title, ui::ControlStateBit::Normal);
}

void KXHotelFillOrderViewController::initDefLateArrivalTime() {
    // A time already chosen survives a rebuilt view, since viewDidLoad calls this again.
    if (lastArrivalTime) return;
    fnd::Date now = fnd::Date::now();
    for (const char* hour : kArrivalHours) {
        std::string text = checkInDate + " " + hour;
        auto when = fnd::DateFormatter::parse(text, "yyyy-MM-dd HH:mm:ss");
        // The first hour still ahead wins. With check-in today and the clock at 19:10, 18:00 has
        // passed and 22:00 is taken; for a later day it is 18:00. Text that does not parse is
        // passed over.
        if (when && *when > now) {
            lastArrivalTime = text;
            break;
        }
    }
    // Reached when none of the hours is ahead, for instance at 00:30 in the night after the
    // check-in day; the time is then 06:00 of the current day.
    if (!lastArrivalTime) lastArrivalTime = fnd::DateFormatter::format(now, "yyyy-MM-dd") + " 06:00:00";
    // Cuts the date off for display: after a ten-character date, the six characters from index 10
    // are a space and "18:00", which gives " 18:00前". The length test keeps substr from starting
    // past the end.
    if (lastArrivalTime->size() > checkInDate.size())
        arrivalTimeShow = lastArrivalTime->substr(checkInDate.size(), 6) + "前";
}

void KXHotelFillOrderViewController::updatePriceInfo() {
    if (!paymentView) return;
    // Only a failed check hides the total. While a check runs, the previous amount stays on the
    // bar.
    paymentView->setPrice(stockState == StockState::Failed ? std::string("--") : amountBeforeTax.plainText());
    // The gift is the rate's cash coupons for every room booked, never the money total.
    int64_t points = roomInfo && roomInfo->points ? fnd::longLongValue(*roomInfo->points) : 0;
    paymentView->setPoints(std::to_string(points * quantity));
}

// ---- Table

int KXHotelFillOrderViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    if (section == 1) return 2;
    // Contact, arrival time and special request are there for everyone; the spend and invoice rows
    // make it up to five.
    return 3 + (isEnterpriseMember() ? 1 : 0) + (showsInvoiceRow() ? 1 : 0);
}

double KXHotelFillOrderViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) return 60;
    // The guest cell grows by 32 points a room, so three rooms need 108. Whoever changes quantity
    // has to reload the table as well, as selectComplete does.
    if (ip.section == 1 && ip.row == 1) return 32.0 * static_cast<double>(quantity) + 12;
    if (ip.section == 2 && ip.row == 0) return 88;
    // The typed request can wrap, so this height depends on the text and the table's width. An
    // invoice title is measured the same way; without an invoice that row falls through to 44.
    if (ip.section == 2 && ip.row == specialRow())
        return KXHotelOrderSettingCell::heightFor(localizedString("special_request"), spacialContent,
                                                  table.bounds().width());
    if (ip.section == 2 && ip.row == invoiceRow() && invoiceModel)
        return KXHotelOrderSettingCell::heightFor("发票", invoiceModel->invoice_title.value_or(""),
                                                  table.bounds().width());
    return 44;
}

std::shared_ptr<ui::View> KXHotelFillOrderViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto header = ui::ImageView::create(gfx::Rect{0, 0, table.bounds().width(), 10});
    header->setImage(kitImage("ticket_bg_gray_g5").stretchable(2, 4));
    return header;
}

std::shared_ptr<ui::TableViewCell> KXHotelFillOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    int rows = numberOfRowsInSection(table, ip.section);
    std::shared_ptr<KXBaseLineCell> result;
    if (ip.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<KXHotelFillOrderSummaryCell>(table.dequeueReusableCell("orderSummaryCellId"));
        if (!cell) cell = KXHotelFillOrderSummaryCell::create("orderSummaryCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setHotelName(hotelInfo ? hotelInfo->productName.value_or("") : "");
        cell->setCheckInDate(checkInDate);
        cell->setCheckOutDate(checkOutDate);
        result = cell;
    } else if (ip.section == 1 && ip.row == 1) {
        auto cell = std::dynamic_pointer_cast<KXHotelFillOrderCell>(table.dequeueReusableCell("fillOrderCellId"));
        if (!cell) cell = KXHotelFillOrderCell::create("fillOrderCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->delegate = weakSelf<KXHotelFillOrderViewController>();
        cell->textLabel()->setText(localizedString("hotel_user"));
        cell->setGuests(hotelGuest);
        cell->setRoomCount(quantity);
        result = cell;
    } else if (ip.section == 2 && ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXHotelFillUserInfoCell>(table.dequeueReusableCell("fillUserCellId"));
        if (!cell) cell = KXHotelFillUserInfoCell::create("fillUserCellId");
        cell->delegate = weakSelf<KXHotelFillOrderViewController>();
        cell->nameField->setText(contact);
        cell->phoneField->setText(phone);
        result = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<KXHotelOrderSettingCell>(table.dequeueReusableCell("orderSettingCellId"));
        if (!cell) cell = KXHotelOrderSettingCell::create("orderSettingCellId");
        std::string name, detail;
        if (ip.section == 1) {
            name = roomInfo ? roomInfo->roomTypeName.value_or("") : "";
            detail = std::to_string(quantity) + "间";
        } else if (ip.row == 1) {
            name = localizedString("arrival_time");
            detail = arrivalTimeShow;
        } else if (ip.row == spendRow()) {
            name = "消费类型";
            // Any value but 2 and 3 means no choice yet and leaves the detail blank; orderHotel
            // asks an enterprise member for one before going on.
            detail = spendPattern == 3 ? "企业消费" : spendPattern == 2 ? "个人消费" : "";
        } else if (ip.row == specialRow()) {
            name = localizedString("special_request");
            detail = spacialContent;
        } else if (ip.row == invoiceRow()) {
            name = "发票";
            detail = invoiceModel ? invoiceModel->invoice_title.value_or("") : "不需要";
        }
        // Both labels are written even when empty, so a reused cell shows no text from the row it
        // served before.
        cell->textLabel()->setText(name);
        cell->detailTextLabel()->setText(detail);
        cell->detailTextLabel()->testId =
            "hotel.fill.value" + std::to_string(ip.section) + "." + std::to_string(ip.row);
        result = cell;
    }
    // The last row of a section gets a full-width line, the others one that starts 16 points in.
    result->setSeparatorLeftInset(ip.row == rows - 1 ? 0 : 16);
    return result;
}

// Finds the contact cell only while the table has it. orderHotel calls this before it reads
// contact and phone, which didNameInputComplete copies from that cell.
void KXHotelFillOrderViewController::resignContactFields() {
    if (!tableView) return;
    if (auto cell = std::dynamic_pointer_cast<KXHotelFillUserInfoCell>(tableView->cellForRowAtIndexPath({2, 0})))
        cell->fieldResignFirstResponder();
}

void KXHotelFillOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Ends typing first, so that a picker or a new page does not open over an active field.
    resignContactFields();
    if (ip.section == 1 && ip.row == 0) {
        showRoomPicker();
    } else if (ip.section == 2 && ip.row == 1) {
        showArrivalPicker();
    } else if (ip.section == 2 && ip.row == spendRow()) {
        showSpendPicker();
    } else if (ip.section == 2 && ip.row == specialRow()) {
        openSpecialRequest();
    } else if (ip.section == 2 && ip.row == invoiceRow()) {
        openInvoice();
    }
}

void KXHotelFillOrderViewController::scrollViewWillBeginDragging(ui::ScrollView&) { resignContactFields(); }

// ---- Rows

void KXHotelFillOrderViewController::showRoomPicker() {
    // One picker serves both rooms and arrival time. Title, entries and type are therefore set on
    // each opening, and selectComplete tells the two uses apart by the type: 1 for rooms, 2 for
    // arrival.
    if (!pickerView) {
        pickerView = KXPickerToolView::create();
        pickerView->delegate = weakSelf<KXHotelFillOrderViewController>();
    }
    pickerView->setTitle(std::string("房间数"));
    pickerView->setDataSouce({"1间", "2间", "3间", "4间", "5间", "6间", "7间", "8间"});
    pickerView->setPType(1);
    pickerView->showWithAnimation(true);
}

void KXHotelFillOrderViewController::showArrivalPicker() {
    if (!pickerView) {
        pickerView = KXPickerToolView::create();
        pickerView->delegate = weakSelf<KXHotelFillOrderViewController>();
    }
    pickerView->setTitle(std::string("到店时间"));
    pickerView->setDataSouce(times);
    pickerView->setPType(2);
    pickerView->showWithAnimation(true);
}

void KXHotelFillOrderViewController::showSpendPicker() {
    // This picker has a single use, so it is set up once. selectComplete knows it by its address
    // and not by a type.
    if (!spPickerView) {
        spPickerView = KXPickerToolView::create();
        spPickerView->setTitle(std::string("选择消费种类"));
        spPickerView->setDataSouce({"个人消费", "企业消费"});
        spPickerView->delegate = weakSelf<KXHotelFillOrderViewController>();
    }
    spPickerView->showWithAnimation(true);
}

void KXHotelFillOrderViewController::openSpecialRequest() {
    auto page = KXSpecialRequestViewController::create();
    page->delegate = weakSelf<KXHotelFillOrderViewController>();
    // Every member sees the request typed before, enterprise members too.
    page->content = spacialContent;
    page->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KXHotelFillOrderViewController::openInvoice() {
    auto page = KXHotelInvoiceViewController::create();
    // A null model stands for "no invoice" throughout this page.
    page->needInvoice = invoiceModel != nullptr;
    page->invoiceModel = invoiceModel;
    page->navbarTheme = navbarTheme;
    page->invoiceCallback =
        [weak = weakSelf<KXHotelFillOrderViewController>()](const std::shared_ptr<KXHotelInvoiceModel>& model) {
            auto self = weak.lock();
            if (!self) return;
            self->invoiceModel = model;
            if (self->tableView) self->tableView->reloadData();
            // The delivery fee enters the total only when a check is answered, so a changed
            // invoice needs a new check before the bar is right.
            self->verifyOrderVaild();
        };
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KXHotelFillOrderViewController::openTravellers() {
    auto list = KXPassengerListViewController::create();
    list->navbarTheme = navbarTheme;
    list->delegate = weakSelf<KXHotelFillOrderViewController>();
    list->type = 3;
    // At most one guest a room can be picked.
    list->max = quantity;
    list->selectPassengers = hotelGuest;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void KXHotelFillOrderViewController::selectComplete(KXPickerToolView& sheet) {
    // A negative index, meaning nothing chosen, counts as the first entry.
    int index = std::max(0, sheet.currentIndex);
    if (&sheet == spPickerView.get()) {
        // The first entry, personal, is stored as 2 and the second, enterprise, as 3. The check
        // does not carry this value, so none is started.
        spendPattern = index == 0 ? 2 : 3;
        if (tableView) tableView->reloadData();
        return;
    }
    if (sheet.pType == 1) {
        quantity = std::clamp<int64_t>(index + 1, 1, 8);
        // Fewer rooms drop guests from the end: with three guests and two rooms, the first two
        // stay.
        if (static_cast<int64_t>(hotelGuest.size()) > quantity) hotelGuest.resize(static_cast<size_t>(quantity));
        // Brings the gift points in line with the new room count at once; the total follows when
        // the check is answered.
        updatePriceInfo();
        verifyOrderVaild();
    } else if (sheet.pType == 2 && index < static_cast<int>(times.size())) {
        arrivalTimeShow = times[static_cast<size_t>(index)];
        // The first three entries are hours on the check-in day. A later entry means 06:00 on the
        // day after, worked out with the calendar so that month ends come out right. If the
        // check-in date does not parse, the earlier time is kept.
        if (index < 3) {
            lastArrivalTime = checkInDate + " " + kArrivalHours[index];
        } else if (auto day = fnd::DateFormatter::parse(checkInDate, "yyyy-MM-dd")) {
            lastArrivalTime =
                fnd::DateFormatter::format(fnd::Calendar::current().addingDays(*day, 1), "yyyy-MM-dd") + " 06:00:00";
        }
        verifyOrderVaild();
    }
    if (tableView) tableView->reloadData();
}

void KXHotelFillOrderViewController::specialInputComplete(const std::string& text) {
    // The check does not depend on this text, so none is started. It is part of bookingShown
    // though, so changing it after an order was placed makes the form count as a different
    // booking.
    spacialContent = text;
    if (tableView) tableView->reloadData();
}

void KXHotelFillOrderViewController::didSelectPassengers(const std::vector<std::shared_ptr<KXPassengers>>& list) {
    hotelGuest = list;
    if (static_cast<int64_t>(hotelGuest.size()) > quantity) hotelGuest.resize(static_cast<size_t>(quantity));
    if (tableView) tableView->reloadData();
}

// ---- Contact

void KXHotelFillOrderViewController::displayAllContacts() {
    // The first time, access is asked for and a grant calls this method again, now with a settled
    // status. A refusal at that moment opens nothing.
    if (sdk::AddressBook::authorizationStatus() == sdk::AddressBookAuthorization::NotDetermined) {
        sdk::AddressBook::requestAccess([weak = weakSelf<KXHotelFillOrderViewController>()](bool granted) {
            if (auto self = weak.lock(); self && granted) self->displayAllContacts();
        });
        return;
    }
    auto picker = KXHotelContactPicker::create();
    picker->navbarTheme = navbarTheme;
    picker->onPick = [weak = weakSelf<KXHotelFillOrderViewController>()](const sdk::AddressBookPerson& person) {
        if (auto self = weak.lock()) self->applyPickedContact(person.compositeName, person.organization, person.phones);
    };
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void KXHotelFillOrderViewController::applyPickedContact(const std::string& name,
                                                        const std::optional<std::string>& organization,
                                                        const std::vector<std::string>& phones) {
    // The person's name goes before the organization; with neither, the contact already entered
    // stays.
    if (!name.empty()) {
        contact = name;
    } else if (fnd::hasLength(organization)) {
        contact = *organization;
    }
    if (!phones.empty()) {
        // Takes the first number and keeps its digits only: "+1 (555) 010" becomes "1555010".
        std::string digits;
        for (char c : phones.front())
            if (c >= '0' && c <= '9') digits += c;
        phone = digits;
    }
    // The members are already set, so a contact row that is not on display gets the values when
    // its cell is next built.
    if (!tableView) return;
    if (auto cell = std::dynamic_pointer_cast<KXHotelFillUserInfoCell>(tableView->cellForRowAtIndexPath({2, 0}))) {
        cell->nameField->setText(contact);
        cell->phoneField->setText(phone);
    }
}

void KXHotelFillOrderViewController::cellBecomeFirstResponder(ui::TableViewCell& cell) {
    isEdit = true;
    if (!tableView) return;
    double bottom = cell.frame().y() + cell.frame().height();
    double h = view()->bounds().height();
    if (bottom > h - 266) tableView->setContentOffsetAnimated({0, bottom + 286 - h}, true);
}

void KXHotelFillOrderViewController::didSelectHotelPassenger() { openTravellers(); }

void KXHotelFillOrderViewController::didNameInputComplete(ui::TableViewCell& cell) {
    // The delegate is handed the base type, so cells other than the contact cell are ignored.
    auto* contactCell = dynamic_cast<KXHotelFillUserInfoCell*>(&cell);
    if (!contactCell) return;
    contact = contactCell->nameField->text();
    phone = contactCell->phoneField->text();
}

// ---- Stock and guarantee

void KXHotelFillOrderViewController::verifyOrderVaild() {
    orderSpecial.clear();
    // The new check replaces the one in flight before that one is dropped, so the dropped one
    // is known as replaced, not as failed.
    auto request = KXHotelValidRequest::create();
    auto previous = std::exchange(orderVaildRequest, request);
    if (previous) previous->cancel();
    // Set before sending, so that a press of the order button during the check waits for its
    // answer.
    stockState = StockState::Checking;
    request->productSKUId = roomInfo ? roomInfo->productSKUId : std::nullopt;
    request->hotelRoomTypeId = roomInfo ? roomInfo->commonRoomTypeId : std::nullopt;
    request->latestArrivalTime = arrivalTime();
    // Rooms and guests are both sent as quantity: the check counts one guest a room, whatever the
    // guest list holds so far.
    request->roomNumber = std::to_string(quantity);
    request->customerNumber = std::to_string(quantity);
    sendBusy(
        request, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateRoomSaleStatusWithReponse(result.as<KXHotelValidResponse>(), error);
        });
    // A check that ends unanswered (signed in elsewhere, sign-out) leaves nothing known.
    whenEndedSilently(request, self(),
                      [this, weakRequest = std::weak_ptr<KXHotelValidRequest>(request)](SilentEnd, int64_t) {
                          // A replaced check can end here too, and must not overwrite the state of
                          // the newer one. The weak pointer lets the handler compare requests
                          // without keeping its own alive.
                          if (weakRequest.lock() != orderVaildRequest) return;
                          stockState = StockState::Failed;
                          // Forgets a waiting press, so that a later check does not place an order
                          // nobody has just asked for.
                          orderAfterCheck = false;
                          setOrderTitle(kRecheckTitle);
                          updatePriceInfo();
                      });
}

void KXHotelFillOrderViewController::updateRoomSaleStatusWithReponse(const std::shared_ptr<KXHotelValidResponse>& reply,
                                                                     const std::optional<fnd::Error>& error) {
    // A status-0 answer is no check: neither its total nor its guarantee is the server's word.
    if (error || !reply || reply->status != 200) {
        stockState = StockState::Failed;
        orderAfterCheck = false;
        ui::AlertView::createWith("", kStockFailedMessage, {}, std::string("确定"))->show();
        // The next press that gets past the form tests starts a new check, because the state is
        // Failed.
        setOrderTitle(kRecheckTitle);
        updatePriceInfo();
        return;
    }
    stockState = StockState::Valid;
    Money fee = invoiceModel ? invoiceModel->deliveryFee() : Money();
    // The delivery fee is added on top of either total. A reply of 300 with a fee of 10 gives 310;
    // without a total in the reply, two rooms at 120 give 240 + 10 = 250. A total of zero or less
    // counts as none.
    if (reply->totalAmount.cents() > 0) {
        amountBeforeTax = reply->totalAmount;
        if (fee.cents() > 0) amountBeforeTax += fee;
    } else {
        // No total in the reply: the rooms at the rate's price, never a total left from other rooms.
        amountBeforeTax = Money::leading(roomInfo ? roomInfo->price : std::nullopt) * quantity + fee;
    }
    updatePriceInfo();
    guaranteeAmount = reply->guaranteeAmount;
    // Both signs must be absent. A type code of 1 with an amount of 200 still means a guarantee,
    // and so does a code of 2 with no amount.
    bool noGuarantee = reply->productTypeCode <= 1 && reply->guaranteeAmount.cents() <= 0;
    if (noGuarantee) {
        guarantee = false;
        if (rateIsPrePay()) {
            orderSpecial = reply->guaranteeDescription.value_or("");
            setOrderTitle("支付");
        } else {
            setOrderTitle(localizedString("submit_order"));
        }
    } else {
        orderSpecial = reply->guaranteeDescription.value_or("");
        if (rateIsPrePay()) {
            setOrderTitle("支付");
        } else {
            // Set only for rates that are not prepaid: a prepaid booking goes to submitOrder and
            // is paid, even when the reply asks for a guarantee.
            guarantee = true;
            setOrderTitle(localizedString("guarantee"));
        }
    }
    // The view may have been dropped while the check ran; the values above are kept for the next
    // load.
    if (!tableView) return;
    if (!orderSpecial.empty()) {
        double w = MainScreen::bounds().width();
        if (!tableFooterView) tableFooterView = KXHotelFillOrderFooterView::create(gfx::Rect{0, 0, w, 40});
        tableFooterView->setHidden(false);
        tableFooterView->descLab->setText(orderSpecial);
        double textHeight = tableFooterView->textHeight();
        auto f = tableFooterView->frame();
        // The footer only grows. A text 50 points high makes it 80, and a shorter text later
        // leaves it at 80.
        if (f.height() < textHeight + 30) tableFooterView->setFrame({0, 0, w, textHeight + 30});
        tableFooterView->setNeedsLayout();
        tableView->setTableFooterView(tableFooterView);
    } else if (tableFooterView) {
        tableFooterView->setHidden(true);
    }
    tableView->reloadData();
    if (orderAfterCheck) {
        // Cleared before the call, so one press gives one attempt. orderHotel then runs its tests
        // again on the form as it is now.
        orderAfterCheck = false;
        orderHotel();
    }
}

// ---- Order button

void KXHotelFillOrderViewController::orderHotel() {
    // Reached from the button, from an answered check and after a placed order has gone, so the
    // tests below run anew each time. Their order matters: what was already placed is looked at
    // before the form, and the form before the state of the check.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) {
        AppShell::shared().loadLoginView();
        return;
    }
    // True while an order is being placed, read or cancelled, so a second press cannot start
    // another of these.
    if (isOrdering) return;
    if (placedOrder && bookingShown() == placedBooking) {
        // The booking is placed: open it again rather than placing a second one.
        readPlacedOrder();
        return;
    }
    // An order exists or may exist but is not held here, so it can be neither reopened nor
    // replaced. Nothing in these methods clears the two flags, and the form places no further
    // order.
    if (orderOutcomeUnknown || guaranteedPlaced) {
        ui::Hud::showToast("订单已提交，请到酒店订单中查看");
        return;
    }
    resignContactFields();
    if (contact.empty()) {
        ui::Hud::showToast("请填写联系人姓名");
        return;
    }
    if (isEnterpriseMember() && spendPattern <= 1) {
        // The choice does not resume the order; the member presses the button again.
        showSpendPicker();
        return;
    }
    if (phone.empty() || !checkPhoneNumberValid(phone)) {
        ui::Hud::showToast("请输入正确的手机号码");
        return;
    }
    if (hotelGuest.empty()) {
        ui::Hud::showToast("请添加入住人");
        return;
    }
    // The guarantee and the total are those of a check for this very booking.
    if (stockState == StockState::Checking) {
        // updateRoomSaleStatusWithReponse picks this up and calls orderHotel once the answer is
        // in.
        orderAfterCheck = true;
        return;
    }
    if (stockState == StockState::Failed) {
        // orderAfterCheck stays false here, so the member sees the new total and button title
        // before ordering.
        verifyOrderVaild();
        return;
    }
    // Stands after the form tests, so that a placed order is not given up for a form that could
    // not be sent.
    if (placedOrder) {
        // The form was changed after its order was placed: that order goes before this one is placed.
        readPlacedOrder();
        return;
    }
    // On this path the card page sends the order; submitOrder is not used, and the page needs the
    // whole booking handed over.
    if (guarantee) {
        auto page = KXHotelCreditCardViewController::create();
        page->hotelInfo = hotelInfo;
        page->roomInfo = roomInfo;
        page->checkInDate = checkInDate;
        page->checkOutDate = checkOutDate;
        page->price = amountBeforeTax;
        page->guaranteeAmount = guaranteeAmount;
        // The card page places the order itself and may come back here: one order per form.
        page->orderPlaced = [weak = weakSelf<KXHotelFillOrderViewController>()] {
            if (auto self = weak.lock()) self->guaranteedPlaced = true;
        };
        page->contact = contact;
        page->phoneNumber = phone;
        page->hotelGuest = hotelGuest;
        page->spacialContent = spacialContent;
        page->quantity = quantity;
        page->arrivalTime = arrivalTime();
        page->lastArrivalTime = arrivalTime();
        page->spendPattern = spendPattern;
        page->navbarTheme = navbarTheme;
        if (auto nav = navigationController()) nav->pushViewController(page, true);
        return;
    }
    submitOrder();
}

// ---- Submission

void KXHotelFillOrderViewController::submitOrder() {
    if (orderRequest) orderRequest->cancel();
    orderRequest = KXHotelOrderRequest::create();
    auto& r = *orderRequest;
    if (auto user = userInfo()) r.userId = user->userId.value_or(r.userId);
    // The price of one room at this rate; the total for the booking goes separately in shownTotal.
    r.price = roomInfo ? roomInfo->price : std::nullopt;
    r.quantity = quantity;
    r.startTimeSpan = checkInDate;
    r.endTimeSpan = checkOutDate;
    r.latestArrivalTime = arrivalTime();
    r.contactName = contact;
    r.contactPhone = phone;
    r.contactEmail = email;
    r.productSKUCode = roomInfo ? roomInfo->productSKUId : std::nullopt;
    r.guestPOList = hotelGuest;
    r.remark = spacialContent;
    // The enterprise id goes along only when the member chose enterprise spending.
    if (spendPattern == 3 && userInfo()) r.isEnterprise = userInfo()->enterpriseId;
    if (rateIsPrePay()) {
        r.invoiceModel = invoiceModel;
        r.isNeedInvoice = invoiceModel != nullptr;
    }
    // What goes out is what the bar shows, delivery fee included.
    r.shownTotal = amountBeforeTax;
    sendBusy(
        orderRequest, self(), [this](bool busy) { isOrdering = busy; },
        [this, booking = bookingShown()](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelOrderResponse>();
            // Status 0 answers without an error but with the server's refusal: nothing was placed.
            if (!error && reply && reply->status != 200)
                return showOrderResult(nullptr, fnd::Error{reply->rspDesc.value_or(kOrderRefusedText), reply->status});
            std::shared_ptr<KXHotelOrderBase> order;
            if (!error && reply && !reply->orders.empty()) order = reply->orders.front();
            // An answer with neither error nor order may still have placed one, so orderHotel
            // refuses to send again.
            if (!error && !order) orderOutcomeUnknown = true;
            if (order) placedBooking = booking;
            showOrderResult(order, error);
        });
}

void KXHotelFillOrderViewController::showOrderResult(const std::shared_ptr<KXHotelOrderBase>& order,
                                                     const std::optional<fnd::Error>& error) {
    // Also called by readPlacedOrder with a freshly read order, which then replaces the stored
    // one.
    isOrdering = false;
    auto nav = navigationController();
    if (order) {
        placedOrder = order;
        // A prepaid order in this status goes to the cashier; any other order goes to the result
        // page.
        if (order->isPrePay() && order->status == 32) {
            std::string code = order->orderCode.value_or("");
            Money total = Money::leading(order->orderTotalAmount);
            // What is still due: less than the total once a part of it was paid.
            Money due = fnd::hasLength(order->orderCash) ? Money::leading(order->orderCash) : total;
            auto pay = KXAlipayOrder::withMerchant();
            pay->tradeNO = code;
            pay->productName = "【锦葵酒店】订单编号:" + code;
            pay->productDescription = pay->productName;
            // The payment asks for what is still due: with a total of 500 and an orderCash of 200
            // it is 200. The cashier page gets both figures.
            pay->amount = due.text();
            auto cashier = KXPaymentViewController::create();
            cashier->navbarTheme = navbarTheme;
            cashier->setAlipayOrder(pay);
            cashier->setAmountMoney(total);
            cashier->setPayMoney(due);
            cashier->setOrderID(order->orderId.value_or(""));
            cashier->setOrderCode(code);
            cashier->setType(4);
            if (nav) nav->pushViewController(cashier, true);
            return;
        }
        auto page = KXHotelOrderResultViewController::create();
        page->hotelOrder = order;
        page->hotelInfo = hotelInfo;
        page->navbarTheme = navbarTheme;
        if (nav) nav->pushViewController(page, true);
        return;
    }
    if (error) {
        // The domain carries the message text, including the server's refusal that submitOrder
        // wraps in an error.
        ui::Hud::showToast(error->domain);
        return;
    }
    ui::Hud::showToast("订单已提交，请到酒店订单中查看");
}

// Joins the form's values into one text that is only compared as a whole, never taken apart. A new
// form value sent by submitOrder must be added here too; otherwise changing it would reopen the
// old order instead of replacing it. The total is included, so a new amount from a check also
// counts as a change.
std::string KXHotelFillOrderViewController::bookingShown() {
    std::string text = std::to_string(quantity) + "|" + arrivalTime() + "|" + contact + "|" + phone + "|" +
                       spacialContent + "|" + std::to_string(spendPattern) + "|" + amountBeforeTax.text() + "|";
    // Guests count by id and in order: "4,7," and "7,4," are different bookings. A null guest adds
    // an empty id.
    for (const auto& g : hotelGuest) text += (g ? g->passengerId.value_or("") : std::string()) + ",";
    if (invoiceModel)
        text += "|" + invoiceModel->invoice_title.value_or("") + "|" + invoiceModel->invoice_description.value_or("") +
                "|" + invoiceModel->invoice_address_id.value_or("") + "|" +
                (invoiceModel->method ? invoiceModel->method->shippingMethodId.value_or("") : std::string());
    return text;
}

void KXHotelFillOrderViewController::readPlacedOrder() {
    placedReadRequest = KXHotelOrderDetailRequest::create();
    // Needs placedOrder to be set; orderHotel calls this only then.
    placedReadRequest->orderId = placedOrder->orderId;
    if (auto user = userInfo()) placedReadRequest->userId = user->userId.value_or(placedReadRequest->userId);
    sendBusy(
        placedReadRequest, self(), [this](bool busy) { isOrdering = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelOrderDetailResponse>();
            // Deleted in the order list since: the form's order is gone, so the booking is placed anew.
            if ((error && error->domain == kOrderGoneText) || (reply && reply->rspDesc == kOrderGoneText)) {
                // Both members are cleared before orderHotel runs, or it would come straight back
                // here to read the same order.
                placedOrder.reset();
                placedBooking.clear();
                orderHotel();
                return;
            }
            if (error) {
                // A failed read keeps the placed order, so the next press reads it again and no
                // second order is sent.
                ui::Hud::showToast(error->domain);
                return;
            }
            if (!reply || reply->status != 200 || !reply->orderDetail) {
                ui::Hud::showToast(reply ? reply->rspDesc.value_or(kOrderRefusedText) : std::string(kOrderRefusedText));
                return;
            }
            int32_t status = reply->orderDetail->status;
            // Closed unpaid, cancelled or failed since: nothing holds the booking any more.
            if (status == 8 || status == -1 || status == -99) {
                placedOrder.reset();
                placedBooking.clear();
                orderHotel();
            } else if (bookingShown() == placedBooking) {
                // Compared as the form stands when the reply arrives. An unchanged form shows the
                // order in its current status, which leads to the cashier again if payment is
                // still open.
                showOrderResult(reply->orderDetail, std::nullopt);
            } else {
                replacePlacedOrder();
            }
        });
}

void KXHotelFillOrderViewController::replacePlacedOrder() {
    // Cancels first and orders afterwards, so that two bookings are not held at once. Like
    // readPlacedOrder, it needs placedOrder to be set.
    placedCancelRequest = KXHotelOrderCancelRequest::create();
    placedCancelRequest->orderId = placedOrder->orderId;
    if (auto user = userInfo()) placedCancelRequest->userId = user->userId.value_or(placedCancelRequest->userId);
    sendBusy(
        placedCancelRequest, self(), [this](bool busy) { isOrdering = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelOrderCancelResponse>();
            if (error) {
                // After an error the placed order is kept, and the next press begins again by
                // reading it.
                ui::Hud::showToast(error->domain);
                return;
            }
            // Only 200 cancels: a refusal keeps the placed order, and no second one is placed.
            if (!reply || reply->status != 200) {
                ui::Hud::showToast(reply ? reply->rspDesc.value_or(kOrderRefusedText) : std::string(kOrderRefusedText));
                return;
            }
            placedOrder.reset();
            placedBooking.clear();
            // With placedOrder empty, orderHotel now passes the replacement step and goes on to
            // place the changed booking.
            orderHotel();
        });
}
