/*
 * Runs a table form that collects passengers, a phone number, the kind of spending and receipt
 * delivery, and turns them into a flight order. Callbacks from pickers, other screens and requests
 * change shared state such as passengers, childStockInfo, needInvoice and address; the total and
 * the rows follow only when updatePriceInfo and reloadData are called. orderFlight checks that
 * state step by step, then opens the payment choice for partner-issued cabins or sends the order,
 * whose reply leads to the cashier. The row positions of section 1 are worked out anew in several
 * table methods, which must agree.
 */
#include "flight/KXFlightFillOrderViewController.h"

#include <algorithm>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "address/KXDeliveryAddressViewController.h"
#include "core/Constants.h"
#include "flight/FlightContactPicker.h"
#include "flight/FlightTexts.h"
#include "flight/KXFlightPaymentSelectViewController.h"
#include "flight/KXFlightSummaryView.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "traveller/KXEidtPassengerViewController.h"
#include "traveller/KXPassengerListViewController.h"

namespace {
constexpr const char* kFlightPhoneKey = "flightPhoneNumber";
constexpr const char* kPartnerChildAlert = "当前舱位由携程出票，暂不支持儿童/婴儿票，您可以更换锦葵坊航班";
// Marks the arrow image so that invoiceCell can find it in a reused cell and take it out.
constexpr int kOrderFormArrowTag = 901;
const gfx::Color kOrderFormBlue = gfx::Color::rgb255(23, 126, 184);

void orderFormAlert(const std::string& title, const std::string& message) {
    ui::AlertView::createWith(title, message, {}, std::string("确定"))->show();
}
}  // namespace

KXFlightFillOrderViewController::KXFlightFillOrderViewController() {
    pageName = "PageKXFlightFillOrderViewController";
    // The number saved at an earlier order wins over the one in the user's profile; with neither,
    // the field starts without a number.
    auto stored = fnd::UserDefaults::standard().string(kFlightPhoneKey);
    if (stored) {
        phoneNumber = *stored;
    } else if (auto user = KXUserInfo::getUserInfo()) {
        phoneNumber = user->mobilePhone.value_or("");
    }
}

// The reply callbacks use the bare this, so requests still under way are cancelled before the
// controller goes.
KXFlightFillOrderViewController::~KXFlightFillOrderViewController() {
    if (orderRequest) orderRequest->cancel();
    if (journeyPriceReq) journeyPriceReq->cancel();
    if (stockRequest) stockRequest->cancel();
}

std::shared_ptr<KXUserInfo> KXFlightFillOrderViewController::userInfo() {
    // A found user is kept until the login observer resets it; a null result is not kept, so the
    // next call asks again.
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

bool KXFlightFillOrderViewController::isEnterpriseMember() {
    auto user = userInfo();
    // The id has to read as a number of at least 1, so a missing id or "0" does not count as
    // membership.
    return user && user->enterpriseId && fnd::intValue(*user->enterpriseId) >= 1;
}

bool KXFlightFillOrderViewController::partnerIssued() const {
    return orgCabin && orgCabin->expandedResponse && orgCabin->expandedResponse->sourceFrom == 1;
}

int KXFlightFillOrderViewController::enterpriseRows() { return isEnterpriseMember() ? 1 : 0; }
// Either both rows, contact and street, or none. cellForRowAtIndexPath reads address without a
// null check and relies on those rows being absent when there is no address.
int KXFlightFillOrderViewController::addressRows() { return address && fnd::hasLength(address->consignee) ? 2 : 0; }

void KXFlightFillOrderViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width(), s = w / 320;
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    // Ends 65 points early to leave the space for the price bar below.
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, v->bounds().height() - 65}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXFlightFillOrderViewController>());
    tableView->setDelegate(weakSelf<KXFlightFillOrderViewController>());
    tableView->testId = "flight-order-table";
    v->addSubview(tableView);

    auto bar = ui::View::create(gfx::Rect{0, v->bounds().height() - 65, w, 65});
    bar->setBackgroundColor(gfx::Color::white());
    bar->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
    auto total = ui::Label::create(gfx::Rect{10, 6, 44, 22});
    total->setFont(gfx::Font::system(16));
    total->setTextColor(gfx::Color::whiteLevel(0.4));
    total->setText("总额:");
    bar->addSubview(total);
    auto yuan = ui::Label::create(gfx::Rect{50, 6, 16, 22});
    yuan->setFont(gfx::Font::system(15));
    yuan->setTextColor(gfx::Color::red());
    yuan->setText("￥");
    bar->addSubview(yuan);
    priceLab = ui::Label::create(gfx::Rect{66, 6, w - 176, 22});
    priceLab->setFont(gfx::Font::system(15));
    priceLab->setTextColor(gfx::Color::red());
    priceLab->testId = "flight-order-price";
    bar->addSubview(priceLab);
    double lineWidth = (w - 160) / 2 + 5;
    returnAmount = ui::Label::create(gfx::Rect{60, 26, lineWidth, 18});
    returnAmount->setFont(gfx::Font::system(12));
    returnAmount->setTextColor(gfx::Color::rgb255(255, 128, 0));
    returnAmount->setHidden(true);
    returnAmount->testId = "flight-order-return";
    bar->addSubview(returnAmount);
    // Shares the cash back label's place while that one is hidden; updatePriceInfo moves it down
    // when both are shown.
    pointLab = ui::Label::create(returnAmount->frame());
    pointLab->setFont(gfx::Font::system(12));
    pointLab->setTextColor(gfx::Color::rgb255(255, 128, 0));
    pointLab->testId = "flight-order-points";
    bar->addSubview(pointLab);
    orderBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    orderBtn->setFrame({w - 100, 0, 100, 65});
    orderBtn->setBackgroundImageForState(gfx::imageNamed("btn_pay").stretchable(5, 5), ui::ControlStateBit::Normal);
    orderBtn->setBackgroundImageForState(gfx::imageNamed("btn_paypress").stretchable(5, 5),
                                         ui::ControlStateBit::Highlighted);
    orderBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    orderBtn->setFont(gfx::Font::system(15));
    orderBtn->testId = "flight-order-submit";
    // The controller owns the button and the button owns this closure, so a strong pointer here
    // would keep both alive for good.
    orderBtn->addAction(ui::ControlEvent::TouchUpInside,
                        [weak = weakSelf<KXFlightFillOrderViewController>()](ui::Control&) {
                            if (auto self = weak.lock()) self->orderFlight();
                        });
    bar->addSubview(orderBtn);
    v->addSubview(bar);

    // Created once and not added to any view yet: cellForRowAtIndexPath puts it into the cell that
    // shows the phone row, so the text does not depend on cell reuse.
    phoneTextFeild = ui::TextField::create(gfx::Rect{80 * s, 0, 190 * s, 50});
    phoneTextFeild->placeholder = "用于接收短信";
    phoneTextFeild->keyboardType = ui::KeyboardType::NumbersAndPunctuation;
    phoneTextFeild->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    phoneTextFeild->returnKeyType = ui::ReturnKeyType::Done;
    phoneTextFeild->font = gfx::Font::system(16);
    phoneTextFeild->delegate = weakSelf<KXFlightFillOrderViewController>();
    phoneTextFeild->testId = "flight-order-phone";
    contactBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    contactBtn->setFrame({w - 40, 15, 20, 20});
    contactBtn->setImageForState(gfx::imageNamed("flight_cellPhone"), ui::ControlStateBit::Normal);
    contactBtn->testId = "flight-order-contact";
    contactBtn->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = weakSelf<KXFlightFillOrderViewController>()](ui::Control&) {
                              if (auto self = weak.lock()) self->selectFromAddressBook();
                          });
}

void KXFlightFillOrderViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle(localizedString("hotel_order_fill"));
    // Partner-issued cabins go to a payment choice first, so their button says "next step" rather
    // than "submit".
    orderBtn->setTitleForState(partnerIssued() ? "下一步" : "提交订单", ui::ControlStateBit::Normal);
    auto header = KXFlightSummaryView::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 140});
    header->setFlightSummary(flightSummary);
    tableView->setTableHeaderView(header);
    phoneTextFeild->setText(phoneNumber);
    getCabinRules();
    getChildrenTicketInfo();
    // Gives the labels a first value without waiting for the stock reply, which calls this again.
    updatePriceInfo();
    // A visitor signs in from the submit button and comes back here: the check a visitor never sent
    // (the cabin's cash back and child prices) goes out then.
    fnd::NotificationCenter::defaultCenter().addObserver(
        self(), kLoginSuccNotification, [weak = weakSelf<KXFlightFillOrderViewController>()](const fnd::Notification&) {
            auto self = weak.lock();
            if (!self || self->childStockInfo) return;
            // Dropped first, because the request takes its user id from userInfo(), which may
            // still hold a user from before the login.
            self->userInfo_.reset();
            self->getChildrenTicketInfo();
        });
}

void KXFlightFillOrderViewController::viewWillDisappear(bool animated) {
    KXFlightBaseViewController::viewWillDisappear(animated);
    // Each picker is created at its first use, so either pointer may still be null.
    if (pickerView) pickerView->dismissWithAnimation(false);
    if (spPickerView) spPickerView->dismissWithAnimation(false);
}

void KXFlightFillOrderViewController::getCabinRules() {
    // Created even without a cabin record, so that the cabin cell gets an empty set of rules
    // rather than a null pointer.
    rules = KXFlightRTRules::create();
    auto record = orgCabin ? orgCabin->expandedResponse : nullptr;
    if (!record) return;
    rules->Change = record->alertedRule;
    rules->Refund = record->refundRule;
    rules->Remark = record->otherRule;
}

void KXFlightFillOrderViewController::getChildrenTicketInfo() {
    // Only one stock check counts at a time; a new one replaces the one still running.
    if (stockRequest) stockRequest->cancel();
    // A visitor's check would only be refused (and read as a session lost); submitting signs in.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) return;
    stockRequest = KXFlightStockReqeust::create();
    auto user = userInfo();
    stockRequest->userId = user ? user->userId.value_or("") : "";
    stockRequest->skuId = orgCabin ? orgCabin->productSKUId : std::nullopt;
    sendBusy(
        stockRequest, self(), [this](bool busy) { stockChecking = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightStockResponse>();
            if (!error && reply && reply->skuStock) {
                childStockInfo = reply->skuStock;
                if (auto record = orgCabin ? orgCabin->expandedResponse : nullptr) {
                    // The reply decides whether child and infant tickets are offered: a price
                    // above zero means yes. The flags are written into the cabin's own record,
                    // where the price sum, the row heights and the passenger cells read them.
                    record->supportBaby = childStockInfo->babyPrice.isPositive();
                    record->supportChild = childStockInfo->childSinglePrice.isPositive();
                }
            }
            // Runs after a failure too; the sum then goes on with whatever stock record is there,
            // or with adult fares if there is none.
            updatePriceInfo();
            tableView->reloadData();
        });
}

// Returns true when there are more adults than seats, and has then already shown the alert, so
// callers only need to stop.
bool KXFlightFillOrderViewController::checkPassengersCountOver() {
    int64_t adults = 0;
    for (const auto& p : passengers) {
        // Set before type() is read, the same order as in didSelectPassengers and
        // didUpdateWithPassenger.
        if (flight) p->setTripDate(flight->flightDate);
        if (p->type() == 0) ++adults;
    }
    // Only type 0 takes a seat here: with stock "2", two adults and a child pass, three adults do
    // not. A missing stock value counts as 0 seats, so a single adult is already too many.
    int64_t seats = orgCabin && orgCabin->stock ? fnd::intValue(*orgCabin->stock) : 0;
    if (adults <= seats) return false;
    orderFormAlert("提示", "当前舱位余票不足");
    return true;
}

void KXFlightFillOrderViewController::addNewPassenger() {
    auto list = KXPassengerListViewController::create();
    list->navbarTheme = navbarTheme;
    list->type = 2;
    list->delegate = weakSelf<KXFlightFillOrderViewController>();
    // Hands over the current choice; the new one comes back through didSelectPassengers and
    // replaces the whole list.
    list->selectPassengers = passengers;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void KXFlightFillOrderViewController::openPassenger(size_t index) {
    // The row may point past the list, in which case nothing opens.
    if (index >= passengers.size()) return;
    auto form = KXEidtPassengerViewController::create();
    form->navbarTheme = navbarTheme;
    form->type = 2;
    // The form edits a copy: the row shows only what the server saved.
    form->passenger = passengers[index]->copy();
    form->delegate = weakSelf<KXFlightFillOrderViewController>();
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXFlightFillOrderViewController::selectFromAddressBook() {
    // An undecided permission is asked for first, and a grant calls this method again, which then
    // goes on to the picker. A refusal at that prompt opens nothing.
    if (sdk::AddressBook::authorizationStatus() == sdk::AddressBookAuthorization::NotDetermined) {
        sdk::AddressBook::requestAccess([weak = weakSelf<KXFlightFillOrderViewController>()](bool granted) {
            if (auto self = weak.lock(); self && granted) self->selectFromAddressBook();
        });
        return;
    }
    auto picker = FlightContactPicker::create();
    picker->navbarTheme = navbarTheme;
    picker->onPick = [weak = weakSelf<KXFlightFillOrderViewController>()](const std::string& phone) {
        auto self = weak.lock();
        if (!self) return;
        // Keeps the digits alone, so "010-1234" becomes "0101234"; a pick without a single digit
        // leaves the present number as it is.
        std::string digits;
        for (char c : phone)
            if (c >= '0' && c <= '9') digits += c;
        if (digits.empty()) return;
        // Both are set, because the phone row refills the field from phoneNumber whenever it is
        // not being edited.
        self->phoneNumber = digits;
        self->phoneTextFeild->setText(digits);
    };
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

// True when a child or infant is to travel on its own kind of ticket but the stock record with
// those prices is not there, so the total holds adult fares in their place.
bool KXFlightFillOrderViewController::childPricesMissing() {
    if (childStockInfo) return false;
    return std::any_of(passengers.begin(), passengers.end(),
                       [](const auto& p) { return p->isChildren() && p->buyChildren(); });
}

void KXFlightFillOrderViewController::updatePriceInfo() {
    // The sums start from zero at each call, so it can be called after any change and as often as
    // needed.
    Money t, pts, r;
    auto record = orgCabin ? orgCabin->expandedResponse : nullptr;
    Money adultFare = orgCabin ? Money::leading(orgCabin->price) : Money();
    Money taxes = record ? record->fuelTax + record->airportTax : Money();
    // The points are whole units and Money counts cents, hence the factor: 50 points become 5000
    // cents.
    Money adultPoints = Money::fromCents(orgCabin && orgCabin->points ? fnd::intValue(*orgCabin->points) * 100LL : 0);
    const KXFlightSKUStock* stock = childStockInfo.get();
    // Until the cabin's stock record is known, a child or infant counts at the adult fare: never at 0.
    auto adult = [&] {
        t += adultFare + taxes;
        pts += adultPoints;
    };
    // Adds up one passenger at a time. With a fare of 800 and taxes of 30 and 50, an adult adds
    // 880; a child priced at 400 with 10 fuel tax and no airport tax adds 410, which makes 1290
    // for the two.
    for (const auto& p : passengers) {
        int64_t type = p->type();
        if (record && record->supportChild) {
            if (stock && p->isChildren() && p->buyChildren()) {
                if (type == 1) {
                    // A child has separate fuel and airport taxes, while an infant has a single
                    // fee on top of its price.
                    t += stock->childSinglePrice + stock->childFuelTax + stock->childAirportTax;
                    pts += stock->childPoints;
                } else {
                    t += stock->babyFee + stock->babyPrice;
                    pts += stock->babyPoints;
                }
            } else {
                adult();
                // Cash back is counted once for each passenger who pays the adult fare: two adults
                // at 20 give 40. Child and infant tickets add none.
                if (stock) r += Money::leading(stock->returnAmount);
                bool showBack = stock && stock->returnAmount && fnd::intValue(*stock->returnAmount) != 0;
                returnAmount->setHidden(!showBack);
                // With cash back on show the points move to the line below it; otherwise they take
                // its place.
                pointLab->setFrame(showBack ? gfx::Rect{60, 42, returnAmount->frame().width(), 20}
                                            : returnAmount->frame());
            }
        } else if (type == 2 && stock) {
            // Reached when the cabin sells no child tickets or has no record: an infant still gets
            // the infant price once it is known, while a child goes on to the adult fare.
            t += stock->babyFee + stock->babyPrice;
            pts += stock->babyPoints;
        } else {
            adult();
        }
    }
    // Charged once per order, however many passengers there are.
    if (needInvoice) {
        t += journeyPrice;
        pts += journeyPoint;
    }
    // Kept besides the labels, because orderFlight passes totalPrice on to the payment choice.
    totalPrice = t;
    totalPoints = pts;
    totalReturn = r;
    pointLab->setText("现金券:" + std::to_string(pts.roundedUnits()));
    priceLab->setText(t.text());
    returnAmount->setText("返现:" + r.text());
}

// Builds the text for one passenger's row as fare plus taxes, two amounts left unadded: a fare of
// 800 with taxes of 30 and 50 shows 800 and 80. Child or infant prices replace the adult ones when
// they are known and the passenger is to buy such a ticket.
std::string KXFlightFillOrderViewController::fareText(const std::shared_ptr<KXPassengers>& p) {
    auto record = orgCabin ? orgCabin->expandedResponse : nullptr;
    Money fare = orgCabin ? Money::leading(orgCabin->price) : Money();
    Money taxes = record ? record->fuelTax + record->airportTax : Money();
    if (childStockInfo && p->isChildren() && p->buyChildren()) {
        if (p->type() == 1) {
            fare = childStockInfo->childSinglePrice;
            taxes = childStockInfo->childFuelTax + childStockInfo->childAirportTax;
        } else {
            fare = childStockInfo->babyPrice;
            // An infant's fee stands where the taxes would be, so the row adds up to what
            // updatePriceInfo counts for an infant ticket.
            taxes = childStockInfo->babyFee;
        }
    }
    return "￥" + flighttext::yuan(fare) + "+￥" + flighttext::yuan(taxes);
}

void KXFlightFillOrderViewController::getJourneyPrice() {
    // The picker can be used again before the reply is there; only the latest request may set the
    // price.
    if (journeyPriceReq) journeyPriceReq->cancel();
    journeyPriceReq = KXFlightGetJourneyPriceReq::create();
    sendBusy(
        journeyPriceReq, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            if (auto reply = result.as<KXFlightGetJourneyPriceResp>(); reply && !error) {
                // After a failure the earlier price and points stay in force, and the total below
                // is built with them.
                journeyPrice = reply->price;
                journeyPoint = reply->point;
            }
            updatePriceInfo();
        },
        BusyOptions{.showLoading = false});
}

void KXFlightFillOrderViewController::orderFlight() {
    // Ends editing before anything is checked, so that textFieldDidEndEditing copies the typed
    // number into phoneNumber, which is saved further down.
    view()->endEditing(true);
    // A visitor is sent to sign in and has to press the button again afterwards; nothing is sent
    // on return.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) {
        AppShell::shared().loadLoginView();
        return;
    }
    // Set while an order request is running, so a second tap does not place a second order.
    if (isOrder) return;
    if (passengers.empty()) {
        ui::Hud::showToast("请添加乘机人", 2);
        return;
    }
    if (phoneTextFeild->text().empty()) {
        ui::Hud::showToast("请输入手机号码", 2);
        return;
    }
    // selectComplete stores 2 or 3, so a value up to 1 means that nothing has been chosen yet. The
    // picker only records the choice; the order needs another tap.
    if (isEnterpriseMember() && spendPattern <= 1) {
        showSpendPicker();
        return;
    }
    if (checkPassengersCountOver()) return;
    if (childPricesMissing()) {
        // The total would be wrong without the cabin's child prices: ask for them again first.
        ui::Hud::showToast("儿童/婴儿票价获取失败, 请稍后再试", 2);
        // A check already running is left alone, since starting another would cancel it.
        if (!stockChecking) getChildrenTicketInfo();
        return;
    }
    if (!phoneNumber.empty()) fnd::UserDefaults::standard().setString(kFlightPhoneKey, phoneNumber);
    // Stricter than addressRows, which needs just the consignee: an address can show in the table
    // and still be refused here.
    bool addressComplete = address && fnd::hasLength(address->consignee) && fnd::hasLength(address->phoneMobile) &&
                           fnd::hasLength(address->provinceName);
    if (partnerIssued()) {
        if (needInvoice && !addressComplete) {
            ui::Hud::showToast("请填写行程单收件信息", 2);
            return;
        }
        auto choice = std::dynamic_pointer_cast<KXFlightPaymentSelectViewController>(
            ScreenRegistry::shared().make(screens::kFlightPaymentSelect));
        // The registry may have no such screen or one of another type; the form then stays open.
        if (!choice) return;
        choice->navbarTheme = navbarTheme;
        choice->cabin = orgCabin;
        choice->flight = flight;
        choice->passengers = passengers;
        choice->spendPattern = spendPattern;
        choice->phoneNumber = phoneTextFeild->text();
        choice->totalPrice = totalPrice;
        // The address goes along only when receipt delivery was chosen.
        if (needInvoice) choice->invoiceAdds = address;
        if (auto nav = navigationController()) nav->pushViewController(choice, true);
        return;
    }
    if (orderRequest) orderRequest->cancel();
    orderRequest = KXFlightOrderRequest::create();
    orderRequest->contactPhone = phoneTextFeild->text();
    orderRequest->guestItems = passengers;
    orderRequest->cabin = orgCabin;
    orderRequest->flight = flight;
    // 3 stands for company spending, as set in selectComplete; private spending leaves the company
    // id out.
    if (spendPattern == 3) orderRequest->isEnterprise = userInfo() ? userInfo()->enterpriseId : std::nullopt;
    if (needInvoice) {
        if (!addressComplete) {
            // Returning here sends nothing, as the request has only been filled in and goes out
            // with sendBusy below.
            ui::Hud::showToast("请填写行程单收件信息", 2);
            return;
        }
        orderRequest->isNeenJourney = true;
        orderRequest->userAddressId = address->addr_id;
    }
    sendBusy(
        orderRequest, self(),
        [this](bool busy) {
            // Flag and button change together, so the form locks while the request runs and opens
            // again when it ends.
            isOrder = busy;
            orderBtn->setEnabled(!busy);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightOrderResponse>();
            // A reply of another type or without an order arrives as null, which orderFlightResult
            // treats as a failure.
            orderFlightResult(reply ? reply->filghtOrder : nullptr, error);
        });
}

void KXFlightFillOrderViewController::orderFlightResult(const std::shared_ptr<KXFlightOrder>& order,
                                                        const std::optional<fnd::Error>& error) {
    isOrder = false;
    // Without an order id there is nothing the cashier could pay for, so such a reply counts as
    // failed even when no error came with it.
    if (error || !order || !fnd::hasLength(order->orderId)) {
        // The error's domain is used as the message for the user, with a general text when it is
        // empty.
        std::string text = error && !error->domain.empty() ? error->domain : "机票下单失败, 建议您重新选择航班";
        orderFormAlert("", text);
        return;
    }
    if (!phoneNumber.empty()) fnd::UserDefaults::standard().setString(kFlightPhoneKey, phoneNumber);
    std::string code = order->orderCode.value_or("");
    auto pay = KXAlipayOrder::withMerchant();
    pay->tradeNO = code;
    // The cashier's title names the order it pays.
    pay->productName = "【锦葵机票】订单编号:" + code;
    // Named after the first item only; an order without items gets the description without an
    // airline.
    std::string airline = order->orderItems.empty() ? "" : order->orderItems.front()->airlineName.value_or("");
    pay->productDescription = airline + "机票订单";
    // The payment takes the amount as text, the cashier as Money; both come from the order in the
    // reply, not from the total computed on this form.
    pay->amount = order->orderTotalAmount.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(pay);
    cashier->setAmountMoney(order->orderTotalAmount);
    cashier->setPayMoney(order->orderTotalAmount);
    cashier->setOrderID(order->orderId.value_or(""));
    cashier->setOrderCode(code);
    cashier->setType(2);
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

void KXFlightFillOrderViewController::didSelectPassengers(const std::vector<std::shared_ptr<KXPassengers>>& list) {
    // An empty choice clears the form at once; with no passengers there is nothing to warn about
    // and no seat to count.
    if (list.empty()) {
        passengers.clear();
        updatePriceInfo();
        tableView->reloadData();
        return;
    }
    passengers = list;
    bool young = false;
    for (const auto& p : passengers) {
        if (flight) p->setTripDate(flight->flightDate);
        young = young || p->type() != 0;
    }
    if (young && partnerIssued()) orderFormAlert("提示", kPartnerChildAlert);
    // Asks again only when no stock record is there and no check is running, since the prices of a
    // child or infant depend on it.
    if (young && !childStockInfo && !stockChecking) getChildrenTicketInfo();
    updatePriceInfo();
    tableView->reloadData();
    // Comes last, so the rows and the total already show the new list behind the alert. The result
    // is not used: the choice stays, and orderFlight checks again before ordering.
    checkPassengersCountOver();
}

void KXFlightFillOrderViewController::didUpdateWithPassenger(const std::shared_ptr<KXPassengers>& saved) {
    for (const auto& p : passengers) {
        if (!saved || p->passengerId.value_or("") != saved->passengerId.value_or("")) continue;
        // The saved values are copied into the existing object instead of replacing it, so
        // whatever is not copied, such as the choice behind buyChildren(), stays with the
        // passenger.
        p->name = saved->name;
        p->phone = saved->phone;
        p->cardID = saved->cardID;
        p->cardName = saved->cardName;
        p->id_card_type_id = saved->id_card_type_id;
        p->setBirthday(saved->birthday());
        // A new birthday can go with a new type, so the trip date is set again before type() is
        // read for the partner warning.
        if (flight) p->setTripDate(flight->flightDate);
        if (p->type() != 0 && partnerIssued()) orderFormAlert("提示", kPartnerChildAlert);
        break;
    }
    checkPassengersCountOver();
    updatePriceInfo();
    tableView->reloadData();
}

void KXFlightFillOrderViewController::deletePassengerCellForIndexPath(const ui::IndexPath& ip) {
    // Row 0 is the "add passenger" row, so passengers have rows 1 to size and row 2 removes index
    // 1. Other positions are ignored.
    if (ip.section != 1 || ip.row < 1 || ip.row > static_cast<int>(passengers.size())) return;
    passengers.erase(passengers.begin() + (ip.row - 1));
    tableView->reloadData();
    updatePriceInfo();
}

void KXFlightFillOrderViewController::childUpdateBuyTicketType(const std::shared_ptr<KXPassengers>&) {
    // The whole sum is built again, so it does not matter which passenger changed; the rows are
    // not reloaded here.
    updatePriceInfo();
}

void KXFlightFillOrderViewController::cellExpand(bool expanded) {
    // Read by heightForRowAtIndexPath, so the cabin row changes its height only with the reload
    // that follows.
    isExpand = expanded;
    tableView->reloadData();
}

void KXFlightFillOrderViewController::selectComplete(KXPickerToolView& sheet) {
    // Both pickers report here and are told apart by address; the first entry, private, becomes 2
    // and the second, company, becomes 3.
    if (&sheet == spPickerView.get()) {
        spendPattern = sheet.currentIndex == 1 ? 3 : 2;
        tableView->reloadData();
        return;
    }
    if (!partnerIssued()) needInvoice = sheet.currentIndex == 1;
    getJourneyPrice();
    // The fee counts at once (20 and 20 until the service answers).
    updatePriceInfo();
    if (needInvoice) {
        auto book = KXDeliveryAddressViewController::create();
        book->navbarTheme = navbarTheme;
        book->type = 1;
        // The chosen address comes back through getAdress, which reloads the table; this path
        // therefore returns without a reload.
        book->delegate = weakSelf<KXFlightFillOrderViewController>();
        showNeedInvoice = false;
        if (auto nav = navigationController()) nav->pushViewController(book, true);
        return;
    }
    // Without an address addressRows gives 0, so the contact and street rows vanish with the
    // reload.
    address.reset();
    showNeedInvoice = true;
    tableView->reloadData();
}

void KXFlightFillOrderViewController::getAdress(const std::shared_ptr<KXAddressInfo>& info) {
    address = info;
    tableView->reloadData();
}

int KXFlightFillOrderViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    // The 3 fixed rows are add passenger, phone and receipt delivery. Two passengers, a company
    // member and an address make 8 rows: 0 add, 1 and 2 passengers, 3 phone, 4 spending, 5
    // delivery, 6 contact, 7 street.
    return static_cast<int>(passengers.size()) + 3 + enterpriseRows() + addressRows();
}

// Serves the spending, delivery, contact and street rows from one reuse pool, so text, colour,
// alignment, font and line count are set anew each time; a reused cell would otherwise keep the
// look of its former row.
std::shared_ptr<ui::TableViewCell> KXFlightFillOrderViewController::invoiceCell(ui::TableView& table,
                                                                                const std::string& title,
                                                                                const std::string& detail, bool arrow) {
    auto cell = std::dynamic_pointer_cast<KXFlightInvoiceCell>(table.dequeueReusableCell("invoiceCellId"));
    if (!cell) {
        cell = KXFlightInvoiceCell::create("invoiceCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    }
    // Taken out even if this row wants an arrow, because a new one is added below and two would
    // pile up.
    if (auto old = cell->contentView()->viewWithTag(kOrderFormArrowTag)) old->removeFromSuperview();
    cell->detailTextLabel()->setText("");
    cell->textLabel()->setText(title);
    cell->textLabel()->setTextAlignment(gfx::TextAlignment::Left);
    cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    cell->textLabel()->setFont(gfx::Font::system(15));
    cell->textLabel()->setNumberOfLines(1);
    cell->detailTextLabel()->setTextColor(kOrderFormBlue);
    cell->detailTextLabel()->setFont(gfx::Font::system(15));
    cell->detailTextLabel()->setText(detail);
    if (arrow) {
        auto image = ui::ImageView::create(gfx::Rect{cell->contentView()->bounds().width() - 24, 18, 8, 13});
        image->setImage(gfx::imageNamed("ico_arrow_list"));
        image->tag = kOrderFormArrowTag;
        // Keeps the arrow at the right edge when the cell is laid out at another width.
        image->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin;
        cell->contentView()->addSubview(image);
    }
    cell->setSeparatorLeftInset(16);
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXFlightFillOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<KXFlightFillOrderCabinInfoCell>(table.dequeueReusableCell("cabinRTInfoCellId"));
        if (!cell) cell = KXFlightFillOrderCabinInfoCell::create("cabinRTInfoCellId");
        cell->setHiddenLine(true);
        cell->delegate = weakSelf<KXFlightFillOrderViewController>();
        cell->setRules(rules);
        cell->setCabin(orgCabin);
        return cell;
    }
    const int n = static_cast<int>(passengers.size());
    const int e = enterpriseRows();
    // Needed for the separator at the end: the last row gets a full-width line, the others one
    // that starts at 16.
    const int last = numberOfRowsInSection(table, 1) - 1;
    std::shared_ptr<KXBaseLineCell> out;
    if (ip.row == 0) {
        auto cell =
            std::dynamic_pointer_cast<KXFlightAddPassengerCell>(table.dequeueReusableCell("addPassengerCellId"));
        if (!cell) cell = KXFlightAddPassengerCell::create("addPassengerCellId");
        out = cell;
    } else if (ip.row <= n) {
        auto cell = std::dynamic_pointer_cast<KXFlightPassengerCell>(table.dequeueReusableCell("passengerCellId"));
        if (!cell) cell = KXFlightPassengerCell::create("passengerCellId");
        // Delegate and row are set at each use, since a reused cell may have stood for another
        // passenger.
        cell->delegate = weakSelf<KXFlightFillOrderViewController>();
        cell->indexPath = ip;
        auto p = passengers[static_cast<size_t>(ip.row - 1)];
        auto record = orgCabin ? orgCabin->expandedResponse : nullptr;
        bool support = record && (p->type() == 1 ? record->supportChild : record->supportBaby);
        cell->updateWithPassenger(p, fareText(p), support);
        cell->testId = "flight-passenger-" + std::to_string(ip.row - 1);
        out = cell;
    } else if (ip.row == n + 1) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("fullMobileCellId"));
        if (!cell) {
            // The caption is added only when the cell is made; a reused cell already has it.
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "fullMobileCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            auto label = ui::Label::create(gfx::Rect{16, 0, 60, 50});
            label->setFont(gfx::Font::system(15));
            label->setTextColor(gfx::Color::whiteLevel(0.4));
            label->setText("手机号");
            cell->contentView()->addSubview(label);
        }
        // One field and one contact button, moved into whichever cell shows the row.
        phoneTextFeild->removeFromSuperview();
        cell->contentView()->addSubview(phoneTextFeild);
        contactBtn->removeFromSuperview();
        cell->contentView()->addSubview(contactBtn);
        // While the user types, phoneNumber still holds the older text, so writing it back would
        // wipe the input on a reload.
        if (!phoneTextFeild->isEditing()) phoneTextFeild->setText(phoneNumber);
        out = cell;
    } else if (e == 1 && ip.row == n + 2) {
        // Before a choice the row shows an arrow and no text; afterwards the chosen kind takes the
        // arrow's place.
        std::string detail = spendPattern == 2 ? "个人消费" : spendPattern == 3 ? "企业消费" : "";
        out = std::static_pointer_cast<KXBaseLineCell>(invoiceCell(table, "消费类型", detail, detail.empty()));
    } else if (ip.row == n + 2 + e) {
        // didSelectRowAtIndexPath makes the same test, so the row without an offer does not react
        // to taps.
        bool offered = orgCabin && orgCabin->expandedResponse && orgCabin->expandedResponse->supportJourney;
        if (offered) {
            out = std::static_pointer_cast<KXBaseLineCell>(
                invoiceCell(table, "报销凭证配送", showNeedInvoice ? "不需要配送" : "", true));
        } else {
            out = std::static_pointer_cast<KXBaseLineCell>(invoiceCell(table, "该航班不支持报销凭证配送", "", false));
            out->textLabel()->setTextAlignment(gfx::TextAlignment::Center);
            out->textLabel()->setTextColor(kOrderFormBlue);
        }
    } else if (ip.row == n + 3 + e) {
        // address is set here, because rows past the delivery row exist only when addressRows has
        // counted them.
        out = std::static_pointer_cast<KXBaseLineCell>(
            invoiceCell(table, "联系人：" + address->consignee.value_or(""), "", false));
    } else {
        out =
            std::static_pointer_cast<KXBaseLineCell>(invoiceCell(table, "地址：" + address->fullAddress(), "", false));
        // A street address rarely fits one line: it takes two, smaller.
        out->textLabel()->setNumberOfLines(2);
        out->textLabel()->setFont(gfx::Font::system(13));
    }
    out->setSeparatorLeftInset(ip.row == last ? 0 : 16);
    return out;
}

double KXFlightFillOrderViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) {
        // Each rule text that has a height adds itself and 26 points: heights of 30, 0 and 44 give
        // 90 + 56 + 70 = 216 when expanded.
        double h = 90;
        if (isExpand && rules)
            for (double part : {rules->changeHeight(), rules->refundHeight(), rules->remarkHeight()})
                if (part > 0) h += part + 26;
        return h;
    }
    const int n = static_cast<int>(passengers.size());
    if (ip.row >= 1 && ip.row <= n) {
        auto p = passengers[static_cast<size_t>(ip.row - 1)];
        auto record = orgCabin ? orgCabin->expandedResponse : nullptr;
        int64_t type = p->type();
        // Child and infant rows are taller only when the cabin offers that ticket; adults and
        // unsupported types keep the normal 50.
        if (record && ((type == 2 && record->supportBaby) || (type == 1 && record->supportChild))) return 90;
    }
    return 50;
}

double KXFlightFillOrderViewController::heightForHeaderInSection(ui::TableView&, int section) {
    if (section == 0) return 0;
    // Has to match the view made in viewForHeaderInSection, which uses the same 60 and 10.
    return partnerIssued() ? 60 : 10;
}

std::shared_ptr<ui::View> KXFlightFillOrderViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section == 0) return nullptr;
    double w = MainScreen::bounds().width(), s = w / 320;
    auto header = ui::View::create(gfx::Rect{0, 0, w, partnerIssued() ? 60.0 : 10.0});
    header->setBackgroundColor(std::nullopt);
    if (partnerIssued()) {
        auto backdrop = ui::ImageView::create(gfx::Rect{0, 0, w, 60});
        backdrop->setImage(gfx::imageNamed("ticket_bg_gray_g5").stretchable(10, 10));
        header->addSubview(backdrop);
        // Two whole lines of 14-point text.
        auto note = ui::Label::create(gfx::Rect{10, 8, 300 * s, 44});
        note->setFont(gfx::Font::system(14));
        note->setTextColor(gfx::Color::whiteLevel(0.4));
        note->setNumberOfLines(2);
        note->setText("＊该航班由携程出票，暂不支持儿童/婴儿票，不便之处敬请谅解。");
        header->addSubview(note);
        return header;
    }
    auto strip = ui::ImageView::create(gfx::Rect{0, 0, w, 8});
    strip->setImage(gfx::imageNamed("flight_suihua"));
    header->addSubview(strip);
    return header;
}

void KXFlightFillOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Ends editing first, so the typed number is stored before another screen or picker opens.
    phoneTextFeild->resignFirstResponder();
    if (ip.section != 1) return;
    const int n = static_cast<int>(passengers.size());
    const int e = enterpriseRows();
    if (ip.row == 0) {
        addNewPassenger();
    } else if (ip.row <= n) {
        openPassenger(static_cast<size_t>(ip.row - 1));
    } else if (e == 1 && ip.row == n + 2) {
        showSpendPicker();
    } else if (ip.row == n + 2 + e) {
        if (!orgCabin || !orgCabin->expandedResponse || !orgCabin->expandedResponse->supportJourney) return;
        // Made at the first tap and reused, with the entries in the order selectComplete expects:
        // index 1 means delivery.
        if (!pickerView) {
            pickerView = KXPickerToolView::create();
            pickerView->setDataSouce({"不需要配送", "快递报销凭证"});
            pickerView->setTitle(std::string("选择配送方式"));
            pickerView->delegate = weakSelf<KXFlightFillOrderViewController>();
        }
        pickerView->showWithAnimation(true);
    }
}

// Opened from the spending row and from orderFlight; the answer arrives in selectComplete, which
// compares against this pointer.
void KXFlightFillOrderViewController::showSpendPicker() {
    if (!spPickerView) {
        spPickerView = KXPickerToolView::create();
        // The order matters, because selectComplete turns index 0 into private and index 1 into
        // company spending.
        spPickerView->setDataSouce({"个人消费", "企业消费"});
        spPickerView->setTitle(std::string("选择消费种类"));
        spPickerView->delegate = weakSelf<KXFlightFillOrderViewController>();
    }
    spPickerView->showWithAnimation(true);
}

void KXFlightFillOrderViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    dragging_ = true;
    // The starting point for the comparison in scrollViewDidScroll, so the first movement is
    // measured from where the finger went down.
    prevContentOffsetY = scroll.contentOffset().y;
}

void KXFlightFillOrderViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Only a finger may close the keyboard: the scroll started by textFieldDidBeginEditing also
    // arrives here and would otherwise take the focus away again.
    if (!dragging_ || !scroll.isDragging()) {
        dragging_ = false;
        return;
    }
    double y = scroll.contentOffset().y;
    // A falling offset means the content is pulled downwards, which puts the keyboard away.
    if (y < prevContentOffsetY) phoneTextFeild->resignFirstResponder();
    // A pull beyond the top is not remembered: with no inset, an offset of -30 is stored as 0.
    prevContentOffsetY = std::max(y, -scroll.contentInset().top);
}

void KXFlightFillOrderViewController::textFieldDidBeginEditing(ui::TextField&) {
    // Scrolls towards the end of the form, leaving 220 points of content below the offset on
    // screens up to 480 high and 260 on taller ones: a content height of 600 gives 340 there.
    // Short content stays at 0.
    double lift = MainScreen::bounds().height() <= 480 ? 220 : 260;
    double y = std::max(0.0, tableView->contentSize().height - lift);
    tableView->setContentOffsetAnimated({0, y}, true);
}

// This is where typed text reaches phoneNumber, so code that needs the latest number has to end
// editing first.
void KXFlightFillOrderViewController::textFieldDidEndEditing(ui::TextField& field) { phoneNumber = field.text(); }

bool KXFlightFillOrderViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Moves the table back down once the keyboard goes, but not past the top: 340 becomes 88, and
    // 100 becomes 0.
    double y = std::max(0.0, tableView->contentOffset().y - 252);
    tableView->setContentOffsetAnimated({0, y}, true);
    return true;
}
