/*
 * Runs the screen of one flight order: it shows the order it was given, reads the full record from
 * the server, then pays, cancels or deletes it or leads to customer service. viewDidLoad builds
 * the table and starts the read; the reply lands in queruOrderDetailResult, which swaps
 * flightOrder and refreshes the table and the pay bar. Rows and bar are derived from flightOrder,
 * so a change to it has to be followed by a reload and a pay bar update. Cancel and delete share
 * the busy flag and ask the user before sending. The cashier's callback starts the read again.
 */
#include "flight/KXFlightOrderDetailViewController.h"

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "core/Constants.h"
#include "flight/KXFlightOrderListViewController.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
const gfx::Color kDetailBlue = gfx::Color::rgb255(18, 146, 203);

// The partner's hotline for its own tickets, the club's for the rest.
std::string hotlineOf(const KXFlightOrder& order) {
    // The row's text and the dialled number both come from here, so the number shown is the number
    // called.
    return order.source == 1 ? fnd::Settings::shared().text("flightPartnerHotline") : kCustomerServiceHotline();
}
}  // namespace

KXFlightOrderDetailViewController::KXFlightOrderDetailViewController() {
    pageName = "PageKXFlightOrderDetailViewController";
}

KXFlightOrderDetailViewController::~KXFlightOrderDetailViewController() {
    // The completions given to sendBusy hold a plain this, so requests still held are cancelled
    // before the members go. A pointer is null until its action is first used.
    if (detailRequest) detailRequest->cancel();
    if (cancelRequest) cancelRequest->cancel();
    if (deleteRequest) deleteRequest->cancel();
}

// Looks the user up on first use and then keeps the record for the life of the screen. A null
// result is not kept: the next call asks again, so callers still have to test for null.
const std::shared_ptr<KXUserInfo>& KXFlightOrderDetailViewController::userInfo() {
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

bool KXFlightOrderDetailViewController::enterprise() { return userInfo() && userInfo()->userType == 2; }

void KXFlightOrderDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

// The table has to exist before the query goes out at the end, because the reply reloads it and
// the pay bar resizes it. Until the reply comes, the table draws from the flightOrder set from
// outside.
void KXFlightOrderDetailViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    if (enterprise() && flightOrder && fnd::hasLength(flightOrder->userName))
        setTitle(*flightOrder->userName + "的订单详情");
    else
        setTitle(localizedString("order_detail_info"));
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setDataSource(weakSelf<KXFlightOrderDetailViewController>());
    tableView->setDelegate(weakSelf<KXFlightOrderDetailViewController>());
    tableView->testId = "flight-detail.table";
    view()->addSubview(tableView);
    queryFlightOrderDetail();
}

// Reads the order again by its orderCode. It runs on load and after the cashier reports back, so
// an earlier read may still be under way and is cancelled first.
void KXFlightOrderDetailViewController::queryFlightOrderDetail() {
    if (!flightOrder) return;
    if (detailRequest) detailRequest->cancel();
    detailRequest = KXFlightGetOrderInfoRequest::create();
    detailRequest->orderCode = flightOrder->orderCode;
    detailRequest->user_id = userInfo() ? userInfo()->userId : std::nullopt;
    // For an enterprise user an order of type 1 is asked for with its buyer as well: the request
    // is flagged and carries buyerId as employeeId. Other orders go by orderCode and user_id
    // alone.
    if (enterprise() && flightOrder->orderType == 1) {
        detailRequest->isEnterprise = true;
        detailRequest->employeeId = flightOrder->buyerId;
    }
    // The busy callback does nothing, so a read leaves the busy flag alone and does not block a
    // cancel or delete.
    sendBusy(
        detailRequest, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightGetOrderInfoResponse>();
            auto order = !error && reply ? reply->flightOrder : nullptr;
            // A reply without the order (status 0) is told with the server's message.
            std::optional<fnd::Error> why = error;
            if (!why && !order && result.response && result.response->rspDesc)
                why = fnd::Error{*result.response->rspDesc, result.response->status};
            queruOrderDetailResult(order, why);
        });
}

// Takes the outcome of a read. On failure the order already held stays, so the screen goes on
// showing the earlier record. The pay bar is brought up to date in both cases, from whichever
// order is now held.
void KXFlightOrderDetailViewController::queruOrderDetailResult(const std::shared_ptr<KXFlightOrder>& order,
                                                               const std::optional<fnd::Error>& error) {
    if (!order || error) {
        ui::AlertView::createWith("提示", error ? error->domain : std::string(), {}, std::string("确定"))->show();
    } else {
        flightOrder = order;
        if (tableView) tableView->reloadData();
    }
    updateToolView();
}

void KXFlightOrderDetailViewController::updateToolView() {
    Money due = flightOrder ? flightOrder->amountDue() : Money();
    // One bar at most, and none once a re-read finds nothing due.
    if (!due.isPositive()) return removeToolBar();
    auto b = view()->bounds();
    if (!toolBar) {
        // The table gives up 46 points while the bar takes 45, which leaves one point of
        // background between them: in a view 504 high the table ends at 458 and the bar starts at
        // 459.
        tableView->setFrame({0, 0, b.width(), b.height() - 46});
        toolBar = ui::View::create(gfx::Rect{0, b.height() - 45, b.width(), 45});
        toolBar->setBackgroundColor(gfx::Color::white());
        toolBar->testId = "flight-detail.paybar";
        auto caption = ui::Label::create(gfx::Rect{15, 12, 40, 21});
        caption->setFont(gfx::Font::system(14));
        caption->setText("总额:");
        toolBar->addSubview(caption);
        amountLab = ui::Label::create(gfx::Rect{55, 11, b.width() - 170, 23});
        amountLab->setFont(gfx::Font::system(19));
        amountLab->setTextColor(gfx::Color::red());
        amountLab->testId = "flight-detail.due";
        toolBar->addSubview(amountLab);
        payBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        payBtn->setFrame({b.width() - 100, 0, 100, 45});
        payBtn->setBackgroundImageForState(gfx::imageNamed("btn_pay").stretchable(2, 0), ui::ControlStateBit::Normal);
        payBtn->setBackgroundImageForState(gfx::imageNamed("btn_paypress").stretchable(2, 0),
                                           ui::ControlStateBit::Highlighted);
        payBtn->setTitleForState(localizedString("payment"), ui::ControlStateBit::Normal);
        payBtn->setFont(gfx::Font::system(15));
        payBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        payBtn->testId = "flight-detail.pay";
        payBtn->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = weakSelf<KXFlightOrderDetailViewController>()](ui::Control&) {
                              if (auto self = weak.lock()) self->flightPayment();
                          });
        toolBar->addSubview(payBtn);
        view()->addSubview(toolBar);
    }
    // Runs for a new bar and a standing one alike, so a re-read with another sum changes only this
    // text.
    amountLab->setText("￥" + due.text());
}

// Undoes updateToolView and can be called when there is no bar. Resetting toolBar is what lets a
// later update build a new one, and the table gets its full height back.
void KXFlightOrderDetailViewController::removeToolBar() {
    if (toolBar) toolBar->removeFromSuperview();
    toolBar.reset();
    amountLab.reset();
    payBtn.reset();
    if (tableView) tableView->setFrame(view()->bounds());
}

// Hands the order to the cashier. The state decides what is paid: the ticket itself, an upgrade or
// a change, each with its own trade number and sums. amount and pay are kept apart because the
// cashier takes both, while the Alipay order is given only pay.
void KXFlightOrderDetailViewController::flightPayment() {
    if (!flightOrder) return;
    auto& o = *flightOrder;
    // Besides telling the user, this test is what *o.orderId further down relies on.
    if (!fnd::hasLength(o.orderId)) {
        ui::Hud::showToast("订单支付失败:订单号为空", 2);
        return;
    }
    std::string code = o.orderCode.value_or("");
    std::string trade = code;
    Money amount, pay;
    if (o.status == 1) {
        amount = o.orderTotalAmount;
        pay = o.orderCash;
    } else if (o.status == 1024 && o.cabinInfo && o.cabinInfo->status == 1) {
        // The suffix tells this charge from the ticket's own payment: code F100 with riseId 7
        // gives F100_R_7, and a change with alterId 7 gives F100_A_7. originCode below still
        // carries the plain F100.
        trade = code + "_R_" + o.cabinInfo->riseId.value_or("");
        amount = o.cabinInfo->payTotal;
        pay = o.cabinInfo->orderCash;
    } else if (o.status == 32 && o.alteredInfo && o.alteredInfo->status == 1) {
        trade = code + "_A_" + o.alteredInfo->alterId.value_or("");
        amount = o.alteredInfo->payTotal;
        pay = o.alteredInfo->orderCash;
    }
    // A journey record in status 2 adds its cash to pay on top of the case chosen above: 500 for
    // the ticket and 20 here make 520.
    if (o.journeyInfo && o.journeyInfo->status == 2) pay += o.journeyInfo->orderCash;
    auto alipay = KXAlipayOrder::withMerchant();
    alipay->tradeNO = trade;
    alipay->productName = "【锦葵机票】订单编号:" + code;
    std::string airline = o.orderItems.empty() ? std::string() : o.orderItems.front()->airlineName.value_or("");
    alipay->productDescription = airline + "机票订单";
    alipay->amount = pay.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(alipay);
    cashier->setAmountMoney(amount);
    cashier->setPayMoney(pay);
    cashier->setOrderID(*o.orderId);
    cashier->setOrderCode(trade);
    cashier->originCode = code;
    cashier->type = 2;
    // The callback's bool is ignored: whatever the cashier reports, the order is read again and
    // the server's record decides whether the bar stays. The weak pointer covers a screen closed
    // in the meantime.
    cashier->payCallback = [weak = weakSelf<KXFlightOrderDetailViewController>()](bool) {
        if (auto self = weak.lock()) self->queryFlightOrderDetail();
    };
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

// Maps a table section to the optional block it shows. The blocks start at 3 and close up, so an
// absent one takes no number. With a journey and a change but no upgrade, asking for 4 steps past
// Journey at 3, passes over Rise without counting and returns Altered.
std::optional<KXFlightOrderDetailViewController::Optional> KXFlightOrderDetailViewController::optionalAt(
    int section) const {
    if (!flightOrder) return std::nullopt;
    int s = 3;
    // The order here is the order on screen. rulesSection() counts the same three tests, so a new
    // block has to be added in both places.
    const std::pair<bool, Optional> present[] = {{flightOrder->hasJourney(), Optional::Journey},
                                                 {flightOrder->hasRiseCabinInfo(), Optional::Rise},
                                                 {flightOrder->hasAlteredInfo(), Optional::Altered}};
    for (const auto& [has, which] : present) {
        if (!has) continue;
        if (s == section) return which;
        ++s;
    }
    return std::nullopt;
}

// The section just after the optional blocks: 3 with none of them, 5 with two. The customer
// service section comes next, which is why sectionCount() adds 2 and gives 7 in the second case.
int KXFlightOrderDetailViewController::rulesSection() const {
    if (!flightOrder) return 3;
    return 3 + (flightOrder->hasJourney() ? 1 : 0) + (flightOrder->hasRiseCabinInfo() ? 1 : 0) +
           (flightOrder->hasAlteredInfo() ? 1 : 0);
}

int KXFlightOrderDetailViewController::sectionCount() const { return flightOrder ? rulesSection() + 2 : 0; }

// A personal user gets the row for status 1, 512 and 8192. An enterprise user gets it only for
// status 1 on an order whose type is not 1, and so is not offered the delete.
bool KXFlightOrderDetailViewController::showsCancelRow() {
    if (!flightOrder) return false;
    int64_t s = flightOrder->status;
    if (!enterprise()) return s == 1 || s == 512 || s == 8192;
    return flightOrder->orderType != 1 && s == 1;
}

int KXFlightOrderDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (!flightOrder) return 0;
    if (section == 0) return showsCancelRow() ? 2 : 1;
    if (section == 1) return static_cast<int>(flightOrder->guests.size());
    return 1;
}

// Has to branch by section as cellForRowAtIndexPath does. The optional blocks share one height,
// and the two closing rows fall through to 44.
double KXFlightOrderDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) return ip.row == 0 ? 380 : 40;
    if (ip.section == 1) return 108;
    if (ip.section == 2) return 44;
    if (optionalAt(ip.section)) return 240;
    return 44;
}

// Builds or reuses the row's cell. Each kind has its own reuse identifier; fixed looks are set on
// creation only, while the order's data is set outside that branch, because a reused cell still
// holds what it showed before. The order is not tested for null: without one the table has no
// sections and asks for no cell.
std::shared_ptr<ui::TableViewCell> KXFlightOrderDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& ip) {
    auto& o = *flightOrder;
    std::shared_ptr<KXBaseLineCell> out;
    if (ip.section == 0 && ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXFlightOrderSummaryCell>(table.dequeueReusableCell("summaryCellId"));
        if (!cell) {
            cell = KXFlightOrderSummaryCell::create("summaryCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->setHiddenLine(true);
        }
        cell->setOrder(flightOrder);
        out = cell;
    } else if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXFlightCancelCell>(table.dequeueReusableCell("cancelCellId"));
        if (!cell) {
            cell = KXFlightCancelCell::create("cancelCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->textLabel()->setFont(gfx::Font::system(18));
            cell->textLabel()->setTextColor(kDetailBlue);
            cell->textLabel()->setTextAlignment(gfx::TextAlignment::Center);
            cell->setHiddenLine(true);
            cell->delegate = weakSelf<KXFlightOrderDetailViewController>();
        }
        cell->setOrderStatus(o.status);
        cell->indexPath = ip;
        out = cell;
    } else if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<KXFlightOrderPassengerCell>(table.dequeueReusableCell("passengerCellId"));
        if (!cell) cell = KXFlightOrderPassengerCell::create("passengerCellId");
        if (ip.row >= 0 && ip.row < static_cast<int>(o.guests.size()))
            cell->setPassenger(o.guests[static_cast<size_t>(ip.row)]);
        out = cell;
    } else if (ip.section == 2) {
        auto cell = std::dynamic_pointer_cast<KXFlightOrderContactsCell>(table.dequeueReusableCell("contactsCellId"));
        if (!cell) {
            cell = KXFlightOrderContactsCell::create("contactsCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        cell->valueLab->setText(o.buyerMobile.value_or(""));
        out = cell;
    } else if (auto which = optionalAt(ip.section)) {
        if (*which == Optional::Journey) {
            auto cell =
                std::dynamic_pointer_cast<KXFlightOrderInvoiceInfoCell>(table.dequeueReusableCell("invoiceCellId"));
            if (!cell) cell = KXFlightOrderInvoiceInfoCell::create("invoiceCellId");
            cell->setJourney(o.journeyInfo);
            out = cell;
        } else if (*which == Optional::Rise) {
            auto cell = std::dynamic_pointer_cast<KXFlightRiseCabinCell>(table.dequeueReusableCell("riseCabinCellId"));
            if (!cell) cell = KXFlightRiseCabinCell::create("riseCabinCellId");
            cell->setRiseCabin(o.cabinInfo);
            out = cell;
        } else {
            auto cell = std::dynamic_pointer_cast<KXFlightAlertedCell>(table.dequeueReusableCell("alertedCellId"));
            if (!cell) cell = KXFlightAlertedCell::create("alertedCellId");
            cell->setAlertInfo(o.alteredInfo);
            out = cell;
        }
    } else if (ip.section == rulesSection()) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("rtCellId"));
        if (!cell) {
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "rtCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->textLabel()->setFont(gfx::Font::system(14));
            cell->textLabel()->setTextColor(kDetailBlue);
        }
        cell->textLabel()->setText("退改签，升舱请联系客服 " + hotlineOf(o));
        out = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<KXCustomerServiceCell>(table.dequeueReusableCell("customerCellId"));
        if (!cell) {
            cell = KXCustomerServiceCell::create("customerCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->delegate = weakSelf<KXFlightOrderDetailViewController>();
        }
        out = cell;
    }
    // The last row of a section is given no left inset: with three guests that is row 2, since 2 +
    // 1 equals the row count.
    if (ip.row + 1 == numberOfRowsInSection(table, ip.section)) out->setSeparatorLeftInset(0);
    return out;
}

// Only the hotline row acts on selection; the cancel and customer service cells report through
// their delegates instead.
void KXFlightOrderDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section == rulesSection()) telphone();
}

// Answers the cancel cell by asking the user; a request goes out only after the confirmation. The
// order passed in is ignored in favour of flightOrder. Status 1 leads to a cancel, 512 and 8192 to
// a delete, and any other status to nothing.
void KXFlightOrderDetailViewController::cancelFilghtOrder(const std::shared_ptr<KXFlightOrder>&) {
    if (!flightOrder || busy) return;
    int64_t status = flightOrder->status;
    auto weak = weakSelf<KXFlightOrderDetailViewController>();
    if (status == 1) {
        auto alert = ui::AlertView::createWith("", "确定取消该航班订单？", {}, localizedString("cancel"),
                                               {localizedString("done")});
        alert->showWithCompletion([weak](ui::AlertView& a, int index) {
            if (index == a.cancelButtonIndex) return;
            if (auto self = weak.lock()) self->cancelFilghtOrder();
        });
    } else if (status == 512 || status == 8192) {
        auto alert = ui::AlertView::createWith("提示", "确定删除该订单?", {}, std::string("取消"), {"删除"});
        alert->showWithCompletion([weak](ui::AlertView& a, int index) {
            if (index == a.cancelButtonIndex) return;
            // The orderId is read when the user confirms, not when the alert opens, so it comes
            // from the order held at that moment.
            if (auto self = weak.lock()) self->deleteOrderWith(self->flightOrder->orderId);
        });
    }
}

// Sends the cancel once confirmed. busy is tested again because things may have changed while the
// alert was open. sendBusy then drives the flag through its callback, so a second cancel or a
// delete is turned away while it is up.
void KXFlightOrderDetailViewController::cancelFilghtOrder() {
    if (busy || !flightOrder) return;
    cancelRequest = KXFlilghtCancelRequest::create();
    cancelRequest->user_id = userInfo() ? userInfo()->userId : std::nullopt;
    cancelRequest->orderCode = flightOrder->orderCode;
    sendBusy(
        cancelRequest, self(), [this](bool b) { busy = b; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            cancelOrderResult(result.response, error);
        });
}

// Applies an accepted cancel locally instead of reading the order again: status, shown text, pay
// bar, table, then the list. A missing reply or one of another class fails the cast and counts as
// a failure, just as an error does.
void KXFlightOrderDetailViewController::cancelOrderResult(const std::shared_ptr<RWBaseResponse>& reply,
                                                          const std::optional<fnd::Error>& error) {
    auto cancelled = std::dynamic_pointer_cast<KXFlilghtCancelResponse>(reply);
    // Only 200 is a cancel; a 0 carries the server's refusal, so the row stays as it is too.
    if (error || !cancelled || cancelled->status != 200) {
        ui::Hud::showToast("订单取消失败", 2);
        return;
    }
    flightOrder->status = 512;
    // The header reads the shown status, which the list's reply gave: it says 已取消 as the list does.
    flightOrder->orderShowStatus = flightOrder->statusDesc();
    removeToolBar();
    // With status 512 a personal user's row stays, while an enterprise user's row goes, so section
    // 0 drops from two rows to one.
    if (tableView) tableView->reloadData();
    if (auto list = orderListVC.lock()) list->cancelOrder(flightOrder);
}

// Unlike the cancel, which goes by orderCode, the delete goes by orderId, and an empty one sends
// nothing.
void KXFlightOrderDetailViewController::deleteOrderWith(const std::optional<std::string>& orderId) {
    if (!fnd::hasLength(orderId) || busy) return;
    if (deleteRequest) deleteRequest->cancel();
    deleteRequest = KXFlightDelOrderRequest::create();
    deleteRequest->order_id = orderId;
    deleteRequest->user_id = userInfo() ? userInfo()->userId : std::nullopt;
    sendBusy(
        deleteRequest, self(), [this](bool b) { busy = b; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            deleteFlightOrderResult(result.response, error);
        });
}

void KXFlightOrderDetailViewController::deleteFlightOrderResult(const std::shared_ptr<RWBaseResponse>& reply,
                                                                const std::optional<fnd::Error>& error) {
    auto deleted = std::dynamic_pointer_cast<KXFlightDelOrderResponse>(reply);
    if (error || !deleted) {
        ui::Hud::showToast(error ? error->domain : std::string("订单删除失败"), 2);
    } else if (deleted->status == 200) {
        ui::Hud::showToast("订单删除成功", 1);
        // The list is told only after status 200, and is skipped if it no longer exists.
        if (auto list = orderListVC.lock()) list->deleteOrder(flightOrder);
    } else {
        // A 0 carries the server's refusal: the order is still there, and so is its row.
        ui::Hud::showToast("订单删除失败", 2);
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Offers the hotline in an action sheet and dials only when the call is chosen. The completion
// copies the number, so it needs neither the screen nor the order once the sheet is up.
void KXFlightOrderDetailViewController::telphone() {
    if (!flightOrder) return;
    std::string number = hotlineOf(*flightOrder);
    auto sheet = ui::ActionSheet::createWith(flightOrder->source == 1 ? "联系携程客服" : "锦葵坊客服竭诚为您服务", {},
                                             localizedString("cancel"), "拨打电话 " + number);
    sheet->completion = [number](ui::ActionSheet& s, int index) {
        if (index != s.destructiveButtonIndex) return;
        std::string digits;
        // Only digits go into the phone URL: 400-123 4567 becomes 4001234567. A plus sign is
        // dropped as well.
        for (char c : number)
            if (c >= '0' && c <= '9') digits += c;
        ui::Application::shared().openURL("telprompt://" + digits);
    };
    sheet->showInView(view());
}

void KXFlightOrderDetailViewController::connectOnlineCustomnerService() {
    ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQFlightOrder() +
                                      "&version=1&src_type=web");
}

void KXFlightOrderDetailViewController::didConnectCustomerServiceWithTpye(int32_t type) {
    if (type == 1)
        connectOnlineCustomnerService();
    else
        telphone();
}
