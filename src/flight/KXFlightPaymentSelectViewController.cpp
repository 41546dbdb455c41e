/*
 * Shows a price header over two payment rows and leads each tap to the screen that takes the
 * payment. The card row opens its screen at once with the collected order data. The web row needs
 * a placed order first, so wapPayment falls back to orderFlight, whose reply reaches
 * orderFlightResult, which stores the order and returns to wapPayment. The order field links these
 * steps: once it is set, later taps skip the request and pay the same order.
 */
#include "flight/KXFlightPaymentSelectViewController.h"

#include "core/KXUserInfo.h"
#include "flight/KXFlightCreditCardPayViewController.h"
#include "flight/KXFlightWapPayViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

// The callbacks handed to sendBusy capture a raw this, so a request still held here is cancelled
// as the screen goes away.
KXFlightPaymentSelectViewController::~KXFlightPaymentSelectViewController() {
    if (orderRequest) orderRequest->cancel();
}

void KXFlightPaymentSelectViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXFlightPaymentSelectViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("支付方式");
    pageName = "PageKXFlightPaymentSelectViewController";
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setScrollEnabled(false);
    tableView->setBackgroundColor(std::nullopt);
    // The screen owns the table through tableView, so the table gets weak references back; strong
    // ones would form an ownership cycle.
    tableView->setDataSource(weakSelf<KXFlightPaymentSelectViewController>());
    tableView->setDelegate(weakSelf<KXFlightPaymentSelectViewController>());
    tableView->testId = "flight-pay-way.table";
    view()->addSubview(tableView);
}

std::shared_ptr<ui::View> KXFlightPaymentSelectViewController::viewForHeaderInSection(ui::TableView&, int) {
    double w = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, w, 45});
    header->setBackgroundColor(gfx::Color::white());
    auto caption = ui::Label::create(gfx::Rect{15, 10, 50, 24});
    caption->setFont(gfx::Font::system(18));
    caption->setTextColor(gfx::Color::whiteLevel(0.2));
    caption->setText("金额:");
    header->addSubview(caption);
    // Starts where the caption ends (15 + 50 = 65) and keeps a right margin of 15: on a width of
    // 320 it runs from 65 to 305.
    auto amount = ui::Label::create(gfx::Rect{65, 10, w - 80, 24});
    amount->setFont(gfx::Font::system(18));
    amount->setTextColor(gfx::Color::rgb255(255, 154, 19));
    amount->setText("¥" + totalPrice.text());
    amount->testId = "flight-pay-way.amount";
    header->addSubview(amount);
    // Takes the last point of the 45 high header, so its y of 44 must follow any change of that
    // height.
    auto line = ui::ImageView::create(gfx::Rect{0, 44, w, 1});
    line->setImage(gfx::imageNamed("line_cell_top"));
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXFlightPaymentSelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                              const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("payWayCellId"));
    // The cast gives null both for an empty reuse queue and for a cell of another type. Settings
    // shared by both rows are made once here; those that differ are set below on every call,
    // because a reused cell may come from the other row.
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "payWayCellId");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(gfx::Font::system(15));
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    }
    // Row 0 is the card and any other row the web page; didSelectRowAtIndexPath tests the same way
    // and must change together with this.
    bool card = ip.row == 0;
    cell->imageView()->setImage(gfx::imageNamed(card ? "person_icon_t3" : "ctrip_icon"));
    cell->textLabel()->setText(card ? "信用卡支付" : "携程支付");
    cell->setSeparatorLeftInset(card ? 16 : 0);
    cell->testId = card ? "flight-pay-way.card" : "flight-pay-way.wap";
    return cell;
}

void KXFlightPaymentSelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row == 0)
        payByCard();
    else
        wapPayment();
}

// Places no order itself: the order handed over is null unless the web row has already placed one.
void KXFlightPaymentSelectViewController::payByCard() {
    auto card = KXFlightCreditCardPayViewController::create();
    card->navbarTheme = navbarTheme;
    card->cabin = cabin;
    card->flight = flight;
    card->passengers = passengers;
    card->invoiceAdds = invoiceAdds;
    card->spendPattern = spendPattern;
    card->phoneNumber = phoneNumber;
    card->totalPrice = totalPrice;
    // An order placed here for the partner's page is the one the card pays: never a second one.
    card->order = order;
    if (auto nav = navigationController()) nav->pushViewController(card, true);
}

// This and orderFlight call each other, but cannot loop: this one passes on only while order is
// null, the other only once it is set.
void KXFlightPaymentSelectViewController::wapPayment() {
    if (!order) return orderFlight();
    auto wap = KXFlightWapPayViewController::create();
    wap->orderNO = order->orderCode.value_or("");
    // The web screen gets this object as its FlightWapPayDelegate; didPaymentResult is where the
    // outcome arrives.
    wap->delegate = std::static_pointer_cast<FlightWapPayDelegate>(self<KXFlightPaymentSelectViewController>());
    wap->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(wap, true);
}

void KXFlightPaymentSelectViewController::orderFlight() {
    if (order) return wapPayment();
    // A second tap while the first request is under way ends here, so it does not send another
    // order.
    if (ordering) return;
    if (orderRequest) orderRequest->cancel();
    orderRequest = KXFlightOrderRequest::create();
    auto user = KXUserInfo::getUserInfo();
    // Without a logged-in user the id stays empty and the request is still sent.
    orderRequest->user_id = user ? user->userId : std::nullopt;
    orderRequest->contactPhone = phoneNumber;
    orderRequest->guestItems = passengers;
    orderRequest->cabin = cabin;
    orderRequest->flight = flight;
    // Only pattern 3 sends the enterprise id; with the default of 1 the field is left as the
    // request created it.
    if (spendPattern == 3) orderRequest->isEnterprise = user ? user->enterpriseId : std::nullopt;
    // An address both asks for the journey document and says where it goes, so the two fields are
    // set together or not at all.
    if (invoiceAdds) {
        orderRequest->isNeenJourney = true;
        orderRequest->userAddressId = invoiceAdds->addr_id;
    }
    // The first callback keeps ordering in step with the request. The second passes a null order
    // when the reply is missing or of another type, which orderFlightResult treats as a failure.
    sendBusy(
        orderRequest, self(), [this](bool busy) { ordering = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightOrderResponse>();
            orderFlightResult(reply ? reply->filghtOrder : nullptr, error);
        });
}

void KXFlightPaymentSelectViewController::orderFlightResult(const std::shared_ptr<KXFlightOrder>& placed,
                                                            const std::optional<fnd::Error>& error) {
    // An order counts only with a non-empty code, since the code is what the web payment is opened
    // with. Otherwise order stays null and the next tap on the web row starts a new request.
    if (!error && placed && fnd::hasLength(placed->orderCode)) {
        order = placed;
        wapPayment();
        return;
    }
    // The error's domain serves as the message text; the fixed text covers a reply that came
    // without an error but held no usable order.
    auto alert = ui::AlertView::createWith("", error ? error->domain : "机票下单失败, 建议您重新选择航班", {},
                                           std::string("确定"));
    alert->show();
}

void KXFlightPaymentSelectViewController::didPaymentResult(bool success) {
    // A failed payment leaves the screens as they are, so the user can try again with the order
    // kept here.
    if (!success) return;
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
