/*
 * Shows one hotel order as a table of four sections and lets the user pay, cancel or delete it,
 * reach customer service, and open the hotel, its map or its phone number. hotelOrder is the
 * record handed in and says what to load; orderDetail is the loaded record, null until the first
 * good reply, so the row builders fall back to empty texts. A good reply passes through
 * updateTableviewWithOrderInfo, which refreshes both the table and the pay bar. The handling flag
 * keeps a second cancel or delete from starting while one is running.
 */
#include "hotel/order/KXHotelOrderDetailViewController.h"

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "HttpKit/Payment/KXAlipayOrder.h"
#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "core/Money.h"
#include "hotel/KXHotelCityInfo.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/order/KXHotelOrderDetailCells.h"
#include "hotel/order/KXHotelOrderFormCells.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Date.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// These identifiers tie registerCell to dequeueReusableCell. The dequeued cell is cast statically
// to the class registered under its identifier, so changing one side alone would give a cast to
// the wrong type.
constexpr const char* kOrderTitleId = "orderTitleId";
constexpr const char* kOrderHandleId = "orderHandleId";
constexpr const char* kOrderInfoId = "orderInfoId";
constexpr const char* kAccInfoId = "accInfoId";
constexpr const char* kServiceId = "service";
constexpr int kHotelPhoneSheetTag = 100;

// Groups the digits as 3, 3 and the rest: 0123456789 becomes 012-345-6789. A number shorter than 8
// characters is returned as it is, which also keeps substr within the string.
std::string orderDetailHotlineText() {
    std::string digits = kCustomerServiceHotline();
    if (digits.size() < 8) return digits;
    return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}
}  // namespace

// Takes the leading number out of free text. Spaces are skipped, digits, '-' and '+' are kept, and
// the first other character ends the number, so "012 345-678/9" gives "012345-678". Text that
// starts with a letter, or holds signs but no digit, gives an empty string, which the caller takes
// as nothing to dial.
std::string hotelDialableNumber(const std::string& telephone) {
    std::string number;
    for (char c : telephone) {
        if (c == ' ') continue;
        if ((c >= '0' && c <= '9') || c == '-' || c == '+')
            number += c;
        else
            break;
    }
    return number.find_first_of("0123456789") == std::string::npos ? std::string() : number;
}

KXHotelOrderDetailViewController::KXHotelOrderDetailViewController() {
    pageName = "PageKXHotelOrderDetailViewController";
}

// The reply handlers capture a bare this, so requests that may still be running are cancelled
// before the object goes away.
KXHotelOrderDetailViewController::~KXHotelOrderDetailViewController() {
    if (orderRequest) orderRequest->cancel();
    if (cancelRequest) cancelRequest->cancel();
    if (delOrderRequest) delOrderRequest->cancel();
}

// Looked up on first use and then kept, so a change of account is not noticed by an open screen.
// While there is no user, the lookup is repeated on the next call.
const std::shared_ptr<KXUserInfo>& KXHotelOrderDetailViewController::userInfo() {
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

bool KXHotelOrderDetailViewController::enterprise() { return userInfo() && userInfo()->userType == 2; }

bool KXHotelOrderDetailViewController::showsActionRow() {
    // A deleted order has nothing left to cancel or delete.
    if ((hotelOrder && hotelOrder->status == -99) || (orderDetail && orderDetail->status == -99)) return false;
    // Other accounts get the row even before the detail has loaded; the button inside it stays
    // hidden until then.
    if (!enterprise()) return true;
    // For an enterprise account the decision rests on the record handed in, not on the loaded one.
    // That is why a successful cancel writes its new status into hotelOrder too: 8 is above 7, so
    // the row disappears at the next reload.
    return hotelOrder && hotelOrder->status <= 7 && hotelOrder->orderType == 0;
}

// The pointer leads into orderDetail's own list. It is good only as long as that record and its
// list stay unchanged, so fetch it anew where needed and do not store it. The two functions below
// work the same way.
const KXHotelOrderItemPO* KXHotelOrderDetailViewController::orderItemPO() const {
    return orderDetail && !orderDetail->orderItemPOList.empty() ? &orderDetail->orderItemPOList.front() : nullptr;
}
const KXHotelGuestPO* KXHotelOrderDetailViewController::guestPO() const {
    return orderDetail && !orderDetail->guestPOList.empty() ? &orderDetail->guestPOList.front() : nullptr;
}
const KXDeliveryAddressPO* KXHotelOrderDetailViewController::deliveryAddressPO() const {
    return orderDetail && !orderDetail->deliveryAddressPOList.empty() ? &orderDetail->deliveryAddressPOList.front()
                                                                      : nullptr;
}

void KXHotelOrderDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXHotelOrderDetailViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    // An enterprise account can look at orders placed by others, so the title names the buyer when
    // the nick is known.
    if (enterprise() && hotelOrder && fnd::hasLength(hotelOrder->buyerNick))
        setTitle(*hotelOrder->buyerNick + "的订单详情");
    else
        setTitle(localizedString("order_detail_info"));
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    auto line = ui::ImageView::create(gfx::Rect{0, 0, 320, 1});
    line->setImage(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    tableView->setTableHeaderView(line);
    tableView->registerCell(kOrderTitleId, [] { return std::make_shared<KXHotelOrderDetailTitleCell>(kOrderTitleId); });
    tableView->registerCell(kOrderHandleId,
                            [] { return std::make_shared<KXHotelOrderDetailHandleCell>(kOrderHandleId); });
    tableView->registerCell(kOrderInfoId, [] { return std::make_shared<KXHotelOrderDetailInfoCell>(kOrderInfoId); });
    tableView->registerCell(kAccInfoId, [] { return std::make_shared<KXHotelOrderDetailAccessoryCell>(kAccInfoId); });
    tableView->registerCell(kServiceId, [] { return KXMineInfoServiceCell::create(kServiceId); });
    // The controller owns the table, so the table is handed a weak reference back; a strong one
    // would make a cycle and the destructor would never run.
    tableView->setDataSource(weakSelf<KXHotelOrderDetailViewController>());
    tableView->setDelegate(weakSelf<KXHotelOrderDetailViewController>());
    tableView->testId = "hotel-order-detail.table";
    view()->addSubview(tableView);
    // The table is already in place here and shows rows with empty values until the reply comes.
    loadOrderDetail();
}

// ---- Loading

void KXHotelOrderDetailViewController::loadOrderDetail() {
    orderRequest = KXHotelOrderDetailRequest::create();
    auto& r = *orderRequest;
    // The order is named by the record handed in, so a reload after a payment asks for the same
    // order again.
    r.orderId = hotelOrder ? hotelOrder->orderId : std::nullopt;
    if (userInfo() && userInfo()->userId) r.userId = *userInfo()->userId;
    // An order of type 1 seen by an enterprise account is asked for on behalf of its buyer: userId
    // stays the signed-in user and employeeId carries the buyer. Both conditions must hold, or the
    // plain request is sent.
    if (hotelOrder && hotelOrder->orderType == 1 && enterprise()) {
        r.is_enterprise = "1";
        r.employeeId = hotelOrder->buyerId;
    }
    // The busy callback is empty on purpose: loading does not touch handling, so it does not block
    // a cancel or delete.
    sendBusy(
        orderRequest, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelOrderDetailResponse>();
            // A failed load keeps what the screen showed.
            if (!error && reply && reply->orderDetail) updateTableviewWithOrderInfo(reply->orderDetail);
        });
}

void KXHotelOrderDetailViewController::updateTableviewWithOrderInfo(const std::shared_ptr<KXHotelOrderDetail>& detail) {
    orderDetail = detail;
    // A full reload is needed because the status can also change the number of rows in the first
    // section.
    if (tableView) tableView->reloadData();
    updateToolView();
}

std::string KXHotelOrderDetailViewController::stayText() const {
    // Both ends must be present and match the format with its time part. If either fails, the row
    // stays empty and no half of a range is shown.
    if (!orderDetail || !orderDetail->startTimeSpan || !orderDetail->endTimeSpan) return "";
    auto start = DVDateFormatrer::dateFromStringFormat(orderDetail->startTimeSpan, "yyyy-MM-dd HH:mm:ss");
    auto end = DVDateFormatrer::dateFromStringFormat(orderDetail->endTimeSpan, "yyyy-MM-dd HH:mm:ss");
    if (!start || !end) return "";
    return localDescription(*start) + "-" + localDescription(*end);
}

// ---- Table

int KXHotelOrderDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // These counts must match the switches in cellForRowAtIndexPath, where the last row of the
    // first three sections falls to the default branch: row 8 for the action row, row 6 for the
    // phone and row 4 for the invoice. An extra count here would repeat that last row.
    switch (section) {
        case 0:
            return showsActionRow() ? 9 : 8;
        case 1:
            return 7;
        case 2:
            return 5;
        default:
            return 1;
    }
}

double KXHotelOrderDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Row 8 exists only while showsActionRow is true; the button row is taller than the 35 of a
    // text row.
    if (ip.section == 0 && ip.row == 8) return 50;
    if (ip.section == 3) return 60;
    return 35;
}

std::shared_ptr<ui::View> KXHotelOrderDetailViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto v = ui::View::create(gfx::Rect{0, 0, 320, 5});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    return v;
}

std::shared_ptr<ui::TableViewCell> KXHotelOrderDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    // Null until a detail with at least one item is loaded, so the rows below test it before
    // reading a field.
    const KXHotelOrderItemPO* item = orderItemPO();
    auto text = [](const std::optional<std::string>& t) { return t.value_or(""); };
    auto title = [&](const char* name) {
        auto cell = std::static_pointer_cast<KXHotelOrderDetailTitleCell>(table.dequeueReusableCell(kOrderTitleId));
        cell->textLabel()->setText(name);
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    };
    auto info = [&](const std::string& name, const std::string& value, bool red = false) {
        auto cell = std::static_pointer_cast<KXHotelOrderDetailInfoCell>(table.dequeueReusableCell(kOrderInfoId));
        cell->setInfoName(name);
        cell->setInfoValue(value);
        cell->setIsRed(red);
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    };
    auto accessory = [&](const char* image, const std::string& value) {
        auto cell = std::static_pointer_cast<KXHotelOrderDetailAccessoryCell>(table.dequeueReusableCell(kAccInfoId));
        // Set even when there is no icon, because a reused cell may still carry one from another
        // row. The layout is requested since the icon's size decides where the text starts.
        cell->icon->setImage(image ? gfx::imageNamed(image) : gfx::Image());
        cell->infoLabl->setText(value);
        cell->setNeedsLayout();
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    };
    std::shared_ptr<ui::TableViewCell> cell;
    if (ip.section == 0) {
        switch (ip.row) {
            case 0:
                cell = title("订单信息");
                break;
            case 1:
                cell = info("订单状态:", orderDetail ? orderDetail->orderStatusDesc() : std::string());
                break;
            case 2:
                cell =
                    info("订单总额:", "￥" + (orderDetail ? text(orderDetail->orderTotalAmount) : std::string()), true);
                break;
            case 3:
                cell = info("赠送现金券:", item ? text(item->points) : std::string(), true);
                break;
            case 4:
                cell = info("订单号:", orderDetail ? text(orderDetail->orderCode) : std::string());
                break;
            case 5:
                cell = info("预订日期:", orderDetail ? text(orderDetail->creationTime) : std::string());
                break;
            case 6:
                cell = info("支付方式:", orderDetail ? orderDetail->payTypeDesc() : std::string());
                break;
            case 7:
                cell = info("担保情况", item ? text(item->guaranteeType) : std::string());
                break;
            default: {
                auto handle =
                    std::static_pointer_cast<KXHotelOrderDetailHandleCell>(table.dequeueReusableCell(kOrderHandleId));
                handle->userInfo = userInfo();
                handle->setOrderDetail(orderDetail);
                // A reused cell still has its action. Adding another on each pass would make one
                // tap run handleOrder several times and stack up alerts.
                if (!handle->handelBtn->hasActions(ui::ControlEvent::TouchUpInside))
                    handle->handelBtn->addAction(ui::ControlEvent::TouchUpInside,
                                                 [weak = weakSelf<KXHotelOrderDetailViewController>()](ui::Control&) {
                                                     if (auto self = weak.lock()) self->handleOrder();
                                                 });
                cell = handle;
            }
        }
    } else if (ip.section == 1) {
        switch (ip.row) {
            case 0:
                cell = title("酒店信息");
                break;
            case 1:
                cell = accessory(nullptr, item ? text(item->productName) : std::string());
                // The rows built by accessory each set their own testId, so a reused cell does not
                // keep that of another row.
                cell->testId = "hotel-order-detail.hotel";
                break;
            case 2:
                // The room name serves as the label here and the quantity as its value: a quantity
                // of 2 reads "2间".
                cell = info(item ? text(item->roomName) : std::string(),
                            (item ? text(item->quantity) : std::string()) + "间");
                break;
            case 3:
                cell = info("入住时间", stayText());
                break;
            case 4:
                cell = info("最晚到店时间", orderDetail ? text(orderDetail->latestArrivalTime) : std::string());
                break;
            case 5:
                cell = accessory("icon_hotel_address", item ? text(item->address) : std::string());
                cell->testId = "hotel-order-detail.address";
                break;
            default:
                cell = accessory("phone_icon", item ? text(item->telephone) : std::string());
                cell->testId = "hotel-order-detail.phone";
        }
    } else if (ip.section == 2) {
        const KXHotelGuestPO* guest = guestPO();
        const KXDeliveryAddressPO* delivery = deliveryAddressPO();
        switch (ip.row) {
            case 0:
                cell = title("其他信息");
                break;
            case 1:
                cell = info("入住人:", guest ? text(guest->name) : std::string());
                break;
            case 2:
                cell = info("联系人:", orderDetail ? text(orderDetail->contactName) : std::string());
                break;
            case 3:
                cell = info("特殊要求:", orderDetail ? text(orderDetail->remark) : std::string());
                break;
            default:
                // Joins the invoice title and the remark of the first delivery address with a
                // space; the space stays when one of them is missing.
                cell = info("发票:", (orderDetail ? text(orderDetail->invoiceTitle) : std::string()) + " " +
                                         (delivery ? text(delivery->remark) : std::string()));
        }
    } else {
        auto service = std::static_pointer_cast<KXMineInfoServiceCell>(table.dequeueReusableCell(kServiceId));
        service->delegate = weakSelf<KXHotelOrderDetailViewController>();
        cell = service;
    }
    // The last row of a section gets a separator over the full width, the others start at 16. The
    // count is asked again because the first section ends at row 7 or row 8, depending on the
    // action row.
    if (auto line = std::dynamic_pointer_cast<KXBaseLineCell>(cell))
        line->setSeparatorLeftInset(ip.row == numberOfRowsInSection(table, ip.section) - 1 ? 0 : 16);
    return cell;
}

void KXHotelOrderDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Just the second section has rows that open something. The numbers 1, 5 and 6 are the
    // accessory rows of cellForRowAtIndexPath and have to move with them.
    if (ip.section != 1) return;
    if (ip.row == 1)
        openHotel();
    else if (ip.row == 5)
        openMap();
    else if (ip.row == 6)
        callHotel();
}

// ---- The hotel

void KXHotelOrderDetailViewController::openHotel() {
    const KXHotelOrderItemPO* item = orderItemPO();
    auto nav = navigationController();
    if (!item || !nav) return;
    // The hotel screen expects a list summary and a city, so both are put together from what the
    // order item knows; other fields keep the values create gave them.
    auto summary = KXHotelListSummary::create();
    summary->productId = item->productId;
    summary->productName = item->productName;
    summary->address = item->address;
    auto city = KXHotelCityInfo::create();
    city->cityId = item->cityId.value_or("");
    city->cityName = item->cityName.value_or("");
    auto detail = KXHotelDetailViewController::create();
    detail->navbarTheme = navbarTheme;
    detail->setHotleSummary(summary);
    detail->setHotleCity(city);
    // The hotel opens for a new stay from today to tomorrow, not for the dates of this order.
    // 86400 is one day in seconds.
    fnd::Date today = fnd::Date::now();
    detail->setCheckInDate(DVDateFormatrer::stringFromDateFormat(today, "yyyy-MM-dd"));
    detail->setCheckOutDate(DVDateFormatrer::stringFromDateFormat(today.addingTimeInterval(86400), "yyyy-MM-dd"));
    nav->pushViewController(detail, true);
}

void KXHotelOrderDetailViewController::openMap() {
    const KXHotelOrderItemPO* item = orderItemPO();
    // Both coordinates must be present, since they are dereferenced below. An order that has not
    // loaded ends in the same message.
    if (!item || !fnd::hasLength(item->lat) || !fnd::hasLength(item->lon)) {
        ui::AlertView::createWith("提示", "酒店地理信息为空，地图暂不可用。", {}, std::string("确定"))->show();
        return;
    }
    auto map = KXHotelMapViewController::create();
    map->showAroundShops = true;
    map->location = {fnd::doubleValue(*item->lat), fnd::doubleValue(*item->lon)};
    map->annotationTitle = item->productName.value_or("");
    map->navbarTheme = navbarTheme;
    map->coorType = 1;
    if (auto nav = navigationController()) nav->pushViewController(map, true);
}

void KXHotelOrderDetailViewController::callHotel() {
    const KXHotelOrderItemPO* item = orderItemPO();
    // Only a number is dialled: whatever else the server's text holds never reaches the dialler.
    std::string number = item ? hotelDialableNumber(item->telephone.value_or("")) : std::string();
    if (number.empty()) return;
    // The button shows the very number that is dialled, after the cleaning above.
    auto sheet = ui::ActionSheet::createWith("联系酒店客服", {}, std::string("取消"), "拨打电话" + number);
    sheet->tag = kHotelPhoneSheetTag;
    // The number is captured by value because the sheet answers after this function has returned.
    sheet->completion = [number](ui::ActionSheet& s, int index) {
        // The call sits on the destructive button, so a cancel has a different index and does
        // nothing.
        if (index == s.destructiveButtonIndex) ui::Application::shared().openURL("telprompt:" + number);
    };
    sheet->showInView(view());
}

void KXHotelOrderDetailViewController::callCustomnerService() {
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, std::string("取消"),
                                             "拨打电话" + orderDetailHotlineText());
    sheet->completion = [](ui::ActionSheet& s, int index) {
        if (index != s.destructiveButtonIndex) return;
        // The sheet shows the hotline grouped with dashes, but the dialler gets the digits alone,
        // whatever separators the constant holds.
        std::string digits;
        for (char c : kCustomerServiceHotline())
            if (c >= '0' && c <= '9') digits += c;
        ui::Application::shared().openURL("telprompt:" + digits);
    };
    sheet->showInView(view());
}

void KXHotelOrderDetailViewController::connectOnlineCustomnerService() {
    // Opens a chat in the QQ app through its URL scheme, with the service account passed as uin.
    ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQHotelOrder() +
                                      "&version=1&src_type=web");
}

// ---- Pay, cancel and delete

void KXHotelOrderDetailViewController::updateToolView() {
    std::string me = userInfo() && userInfo()->userId ? *userInfo()->userId : std::string();
    // Payment is offered only to the person who placed the order. The test for an empty user id
    // matters: a missing buyerId is read as an empty string, and without the test it would match a
    // user who is not signed in.
    bool payable = orderDetail && orderDetail->isPrePay() && orderDetail->status == 32 && !me.empty() &&
                   orderDetail->buyerId.value_or("") == me;
    auto bounds = view()->bounds();
    if (!payable) {
        // A later read found the order paid, cancelled or timed out: nothing is left to pay.
        if (paymentView) {
            paymentView->removeFromSuperview();
            paymentView.reset();
            // The table gets back the space that the bar had taken.
            if (tableView) tableView->setFrame(bounds);
        }
        return;
    }
    if (!paymentView) {
        // The bar is made once and stays until the order is no longer payable. The table gives up
        // 46 points for a bar of 45, so with a height of 504 it ends at 458 and the bar starts at
        // 459.
        if (tableView) tableView->setFrame({0, 0, bounds.width(), bounds.height() - 46});
        paymentView = KXHotelPaymentFootView::create(gfx::Rect{0, bounds.height() - 45, bounds.width(), 45});
        paymentView->orderBtn->setTitleForState("支付", ui::ControlStateBit::Normal);
        paymentView->orderBtn->testId = "hotel-order-detail.pay";
        paymentView->orderBtn->addAction(ui::ControlEvent::TouchUpInside,
                                         [weak = weakSelf<KXHotelOrderDetailViewController>()](ui::Control&) {
                                             if (auto self = weak.lock()) self->hotelPayment();
                                         });
        view()->addSubview(paymentView);
    }
    const KXHotelOrderItemPO* item = orderItemPO();
    // Outside the creation block, so a bar that is already showing follows the amounts of a later
    // load.
    paymentView->setPrice(orderDetail->orderPayAmount.value_or(""));
    paymentView->setPoints(item ? item->points.value_or("") : std::string());
}

void KXHotelOrderDetailViewController::hotelPayment() {
    // The order id is dereferenced further down, so an order without one stops here.
    if (!orderDetail || !fnd::hasLength(orderDetail->orderId)) return;
    std::string code = orderDetail->orderCode.value_or("");
    // One value feeds both the payment order and the cashier's amount to pay, so the two cannot
    // differ. The order total is passed separately.
    Money cash = Money::leading(orderDetail->orderCash);
    auto pay = KXAlipayOrder::withMerchant();
    pay->tradeNO = code;
    pay->productName = "【锦葵酒店】订单编号:" + code;
    pay->productDescription = pay->productName;
    pay->amount = cash.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(pay);
    cashier->setAmountMoney(Money::leading(orderDetail->orderTotalAmount));
    cashier->setPayMoney(cash);
    cashier->setOrderID(*orderDetail->orderId);
    cashier->setOrderCode(code);
    cashier->setType(4);
    // The result flag is ignored. Whatever the cashier reports, the order is read again, and the
    // status in the reply decides whether the pay bar stays.
    cashier->payCallback = [weak = weakSelf<KXHotelOrderDetailViewController>()](bool) {
        if (auto self = weak.lock()) self->loadOrderDetail();
    };
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

void KXHotelOrderDetailViewController::handleOrder() {
    if (handling || !orderDetail) return;
    // Asks the same function that titled the button, so the question in the alert fits what the
    // user tapped.
    auto action = hotelOrderAction(*orderDetail);
    if (action == KXHotelOrderAction::None) return;
    bool remove = action == KXHotelOrderAction::Delete;
    auto alert = remove ? ui::AlertView::createWith("提示", "确定删除该订单?", {}, std::string("取消"), {"删除"})
                        : ui::AlertView::createWith("提示", "确定取消该酒店订单？", {}, localizedString("cancel"),
                                                    {localizedString("done")});
    // The tag carries the choice into the completion: 10 deletes, 0 cancels. The action is
    // therefore fixed when the alert opens, even if the order is loaded again meanwhile.
    alert->tag = remove ? 10 : 0;
    alert->showWithCompletion([weak = weakSelf<KXHotelOrderDetailViewController>()](ui::AlertView& a, int index) {
        // The user may answer after the screen has gone, so the controller is locked first and a
        // dead one is left alone.
        auto self = weak.lock();
        if (!self || index == a.cancelButtonIndex) return;
        if (a.tag == 10)
            self->deleteHotelOrder();
        else
            self->cancelHotelOrder();
    });
}

void KXHotelOrderDetailViewController::cancelHotelOrder() {
    // Checked again although handleOrder did so, because time passes while the alert is open and
    // another request may have started.
    if (handling || !orderDetail) return;
    if (cancelRequest) cancelRequest->cancel();
    cancelRequest = KXHotelOrderCancelRequest::create();
    cancelRequest->orderId = orderDetail->orderId;
    // The orderer acts on the order.
    if (fnd::hasLength(orderDetail->buyerId)) cancelRequest->userId = *orderDetail->buyerId;
    sendBusy(
        cancelRequest, self(), [this](bool busy) { handling = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelOrderCancelResponse>();
            // Only 200 cancels; status 0 comes without an error but with the server's refusal.
            if (!error && reply && reply->status != 200) {
                // The server's own reason is preferred; the general text is for a refusal that
                // gives none.
                ui::Hud::showToast(reply->rspDesc.value_or("请求失败, 请稍后再试"));
            } else if (!error && reply) {
                // The new status is written locally, without another load. With 8,
                // hotelOrderAction turns from Cancel to Delete, so the reloaded button offers
                // deletion, and updateToolView removes the pay bar because the status is not 32.
                // hotelOrder gets it too, so a list that holds the same record can show it.
                orderDetail->status = 8;
                if (hotelOrder) hotelOrder->status = 8;
                if (tableView) tableView->reloadData();
                updateToolView();
            } else if (error) {
                ui::Hud::showToast(error->domain);
            }
        });
}

void KXHotelOrderDetailViewController::deleteHotelOrder() {
    if (handling || !orderDetail) return;
    if (delOrderRequest) delOrderRequest->cancel();
    delOrderRequest = KXHotelDelOrderRequest::create();
    delOrderRequest->orderId = orderDetail->orderId;
    // As with a cancel, the request goes out in the name of the buyer, who need not be the
    // signed-in user. Without a buyerId the request keeps the userId it was created with.
    if (fnd::hasLength(orderDetail->buyerId)) delOrderRequest->userId = *orderDetail->buyerId;
    sendBusy(
        delOrderRequest, self(), [this](bool busy) { handling = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelDelOrderResponse>();
            // Success needs a reply that says so; a missing reply counts as a failure even without
            // an error.
            if (!error && reply && reply->succ)
                ui::Hud::showToast("订单删除成功", 1.0);
            else
                ui::Hud::showToast("订单删除失败", error ? 1.5 : 1.0);
            if (auto nav = navigationController()) nav->popToRootViewController(true);
        });
}
