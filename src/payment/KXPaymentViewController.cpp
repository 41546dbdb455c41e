/*
 * Runs the cashier: it loads the channels, the wallet balance and the order's state, lets the
 * member combine the wallet with one channel, and asks the server to confirm the choice. The
 * confirmed payment goes to an outside service or is settled by the wallet alone. Results from
 * outside come back through callbacks or notifications, and unless the opener supplied its own
 * callback, the order is usually read again before it is shown as paid. The amounts, the two
 * wallet flags and the selected row are shared state, so recompute the remainder before reloading
 * the table.
 */
#include "payment/KXPaymentViewController.h"

#include "HttpKit/Flight/KXFlightGetOrderInfoRequest.h"
#include "HttpKit/Flower/KXFlowerGetOrderInfoRequest.h"
#include "HttpKit/Hotel/KXHotelOrderDetailRequest.h"
#include "HttpKit/Payment/KXGetPayNORequest.h"
#include "HttpKit/Payment/KXGetPaymentTypeRequest.h"
#include "HttpKit/Payment/KXMallMultiOrderStatusRequest.h"
#include "HttpKit/Payment/OrderPayStatusRequest.h"
#include "HttpKit/User/KXUserCashAccountInfoRequest.h"
#include "account/KXSiRedPacketsViewController.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "payment/KXPayAccountBalanceCell.h"
#include "payment/KXPayWaysCell.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {

const char* const kPageName = "PageKXPaymentViewController";
const char* const kBalanceCellId = "KXPayAccountBalanceCell";
const char* const kPayWayCellId = "hotelNameCell";
// Serves both as the channel code sent to the server and as the value that later selects the
// wallet branch in payWithCreditCardWithTN.
const char* const kWalletOnly = "vtr_wallet";
const char* const kPaidText = "支付成功";
const char* const kTimedOutText = "订单超时异常，请联系客服";
const char* const kRecheckFailedText = "网络异常，订单状态获取失败";
const char* const kTicketFailedText = "出票失败，请联系客服";
const char* const kAlreadyPaidText = "订单已支付，请勿重复支付";

bool channelIs(const std::string& code, const char* prefix) { return code.rfind(prefix, 0) == 0; }

bool isWeChatCode(const std::string& code) { return channelIs(code, "WX") || code == "wechat"; }

void logPayEvent(const char* eventId, const std::string& orderCode) {
    sdk::SocialService::shared().event(eventId, {{"OrderID", orderCode}});
}

}  // namespace

KXPaymentViewController::KXPaymentViewController() { setTitle("支付方式"); }

KXPaymentViewController::~KXPaymentViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this, kAlipayResultNotification);
    // Cancelling ends each request's busy state, which takes its loading indicator down.
    for (const std::shared_ptr<RWBaseRequest>& r : std::vector<std::shared_ptr<RWBaseRequest>>{
             payTypeRequest, getPayNORequest, balanceRequest, mallStatusRequest, flightStatusRequest,
             flowerStatusRequest, hotelStatusRequest, memberStatusRequest, orderStateRequest})
        if (r) r->cancel();
    // The alert may still be on screen when the cashier goes. Detaching it means its button has
    // nobody left to report to.
    if (resultAlert) resultAlert->delegate.reset();
}

// Zero stands for "not set yet": the first call copies the opener's amount. Later the server's
// figures may replace payMoney_, while amountMoney stays as the opener gave it.
Money KXPaymentViewController::payMoney() {
    if (payMoney_.isZero()) payMoney_ = amountMoney;
    return payMoney_;
}

void KXPaymentViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(239, 239, 244));
    setView(v);

    double w = v->bounds().width(), k = MainScreen::factor();
    // The table starts 20 points above the view and its header is 30 high, so the content begins
    // 10 points below the top. The extra 20 in the height keeps the lower edge at the bottom of
    // the view.
    tableView = ui::TableView::create(gfx::Rect{0, -20, w, v->bounds().height() + 20}, ui::TableViewStyle::Grouped);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setScrollEnabled(true);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // The grouped table's own top spacing, under the 20 points it is moved up.
    tableView->setTableHeaderView(ui::View::create(gfx::Rect{0, 0, w, 30}));
    tableView->registerCell(kBalanceCellId, [] { return KXPayAccountBalanceCell::create(kBalanceCellId); });
    tableView->registerCell(kPayWayCellId, [] { return KXPayWaysCell::create(kPayWayCellId); });
    tableView->setDataSource(weakSelf<KXPaymentViewController>());
    tableView->setDelegate(weakSelf<KXPaymentViewController>());
    v->addSubview(tableView);

    checkOutButton = ui::Button::createWithType(ui::ButtonType::Custom);
    checkOutButton->setFrame({30 * k, 370 * k, 260 * k, 40 * k});
    checkOutButton->setTitleForState(std::string("去结算"), ui::ControlStateBit::Normal);
    checkOutButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    checkOutButton->setFont(gfx::Font::system(17));
    checkOutButton->setBackgroundImageForState(gfx::imageNamed("btn_pay_bj").stretchable(5, 5),
                                               ui::ControlStateBit::Normal);
    checkOutButton->testId = "payment.checkOut";
    checkOutButton->addAction(ui::ControlEvent::TouchUpInside,
                              [weak = weakSelf<KXPaymentViewController>()](ui::Control&) {
                                  if (auto self = weak.lock()) self->beginCheckOut();
                              });
    // The button is a child of the table, so it scrolls with the rows. Its position is fixed in
    // table content and does not follow the number of rows.
    tableView->addSubview(checkOutButton);
}

void KXPaymentViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    pageName = kPageName;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Removing first keeps a single registration even if this method runs again; two would handle
    // one payment result twice.
    center.removeObserver(this, kAlipayResultNotification);
    center.addObserver(self(), kAlipayResultNotification,
                       [weak = weakSelf<KXPaymentViewController>()](const fnd::Notification& note) {
                           if (auto self = weak.lock()) self->alipayResultNotification(note);
                       });
    // A member back from an outside app that never answered may check out again.
    activeToken_ = center.addObserver(ui::kApplicationDidBecomeActiveNotification,
                                      [weak = weakSelf<KXPaymentViewController>()](const fnd::Notification&) {
                                          auto self = weak.lock();
                                          if (!self || !self->handedOff_) return;
                                          // Remembers which hand-off was open when the app became
                                          // active. The one-second wait gives a result time to
                                          // arrive first. If hand-off 1 is followed by hand-off 2
                                          // within that second, the counter no longer matches and
                                          // the new payment stays locked.
                                          uint64_t attempt = self->handOffCount_;
                                          fnd::Queue::main().after(1.0, [weak, attempt] {
                                              auto again = weak.lock();
                                              if (again && again->handedOff_ && again->handOffCount_ == attempt)
                                                  again->handedOff_ = false;
                                          });
                                      });
    // These three reads use the type, order id and order code, so the opener must set them before
    // the view loads.
    loadPayTypes();
    loadBalance();
    readOrderState();
    // Until a balance arrives (or when its read fails) the whole amount is still to pay.
    caculateExtraPayment();
    reloadTable();
}

void KXPaymentViewController::backToRootViewController() {
    // An opener's callback replaces the normal way back completely, so the callback itself must do
    // any leaving of the screen.
    if (cancelCallback) {
        cancelCallback(*this);
        return;
    }
    KXCustomNavItemViewController::backToRootViewController();
}

void KXPaymentViewController::loadPayTypes() {
    // Created once and used again for later reads. The business type is written on each call, so
    // it follows the current order type.
    if (!payTypeRequest) payTypeRequest = KXGetPaymentTypeRequest::create();
    payTypeRequest->businessType = KXGetPaymentTypeRequest::businessTypeFor(type);
    sendBusy(payTypeRequest, self(), nullptr, [this](const RequestResult& result, const std::optional<fnd::Error>&) {
        auto reply = result.as<KXGetPaymentTypeResponse>();
        if (!reply) return;
        // The order of this list is the order of the rows. WeChat codes are removed before the
        // table reloads, so row numbers match the filtered list.
        payTypes = reply->payTypes;
        // WeChat's pay ways only where WeChat can take the payment.
        if (!sdk::WeChatService::shared().isWXAppInstalled())
            std::erase_if(payTypes, [](const std::string& code) { return isWeChatCode(code); });
        reloadTable();
    });
}

void KXPaymentViewController::loadBalance() {
    if (!balanceRequest) balanceRequest = KXUserCashAccountInfoRequest::create();
    sendBusy(balanceRequest, self(), nullptr, [this](const RequestResult& result, const std::optional<fnd::Error>&) {
        auto reply = result.as<KXUserCashAccountInfoResponse>();
        // Without a usable reply the balance already held stays, and so does the remainder worked
        // out from it.
        if (!reply) return;
        cashAccountInfo = reply->cashAccountInfo;
        caculateExtraPayment();
        reloadTable();
    });
}

// Serves two occasions: the read at opening, with no refusal, and the read after a refused
// confirmation, which carries the refusal's text. With a refusal the member gets a message in any
// case while the cashier is still in a navigation stack; without one, only a closed or already
// paid order is reported.
void KXPaymentViewController::readOrderState(const std::optional<std::string>& refusal) {
    if (!orderStateRequest) orderStateRequest = OrderPayStatusRequest::create();
    orderStateRequest->orderId = orderID;
    orderStateRequest->orderCode = orderCode;
    orderStateRequest->businessType = KXGetPayNORequest::businessTypeFor(type);
    // Written before the request is sent, so it already tells which kind of read this is when the
    // busy callback runs.
    rereading_ = refusal.has_value();
    sendBusy(
        orderStateRequest, self(), [this](bool busy) { readingOrder_ = busy; },
        [this, refusal](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // A cashier the member has already left says nothing: its opener reads the order itself.
            if (!navigationController()) return;
            // An error is treated like a missing reply: nothing is closed or recalculated, and
            // only a refusal, if there is one, is shown.
            auto reply = error ? nullptr : result.as<OrderPayStatusResponse>();
            // Paid elsewhere is as final as closed; a paid answer to the read at open that comes after
            // the member checked out here belongs to that payment, whose own road shows it.
            bool paidElsewhere = reply && reply->isPaid() && (refusal || paymentType.empty());
            if (reply && (reply->isClosed() || paidElsewhere)) {
                // The refusal's text comes first, then the server's reason for closing, then a
                // standard sentence, so the alert does not appear empty.
                std::string reason = refusal ? *refusal : reply->closeReason.value_or("");
                if (reason.empty()) reason = reply->isPaid() ? kAlreadyPaidText : "订单已关闭";
                return closeOrderWithReason(reason, refusal.has_value());
            }
            // The opener's figure may be older than the order, and a refusal may come of a figure gone
            // stale meanwhile: what is still due is the server's. A payment the member started meanwhile
            // goes on with the figure it was started with.
            if (reply && !reply->isPaid() && reply->dueAmount && !paymentInFlight()) {
                auto due = Money::parse(*reply->dueAmount);
                if (due && due->isPositive() && *due != payMoney()) {
                    // If the opener passed 100.00 and the server says 80.00 is due, 80.00 becomes
                    // the figure to pay. With a wallet of 30.00 applied the remainder is then
                    // 50.00. A due amount that cannot be parsed, or is zero or negative, changes
                    // nothing.
                    payMoney_ = *due;
                    caculateExtraPayment();
                    reloadTable();
                }
            }
            if (refusal) showMessage("提醒", *refusal, "确定", false);
        });
}

void KXPaymentViewController::closeOrderWithReason(const std::string& reason, bool openerTold) {
    if (orderClosed) return;
    // Set before the alert is shown, because the alert's button handler reads it to decide to
    // leave. It also makes a second close, or a later checkout, return at once.
    orderClosed = true;
    if (checkOutButton) checkOutButton->setEnabled(false);
    // The opener reads its orders again (a refused confirmation has told it already).
    if (payCallback && !openerTold) payCallback(false);
    showMessage("提醒", reason, "确定", true);
}

// A balance not yet loaded, or one of zero or less, gives no wallet row. The row count and the
// effective wallet flag both depend on this answer.
bool KXPaymentViewController::hasWalletRow() const {
    return cashAccountInfo && cashAccountInfo->balanceAmount().isPositive();
}

// selectedOfSectionZero is the member's wish, and IsselectedOfSectionZero is that wish while the
// wallet row can be shown. The checkout uses the second, so a ticked wallet whose balance has run
// out is not charged.
void KXPaymentViewController::reloadTable() {
    // The wallet counts as applied only while its row is shown.
    IsselectedOfSectionZero = hasWalletRow() && selectedOfSectionZero;
    if (tableView) tableView->reloadData();
}

// With 100.00 to pay and the wallet ticked, a balance of 30.00 leaves 70.00 and a balance of
// 150.00 leaves zero, not a negative amount. Without the wallet the full 100.00 remains. Call it
// after a change to the amount, the balance or the tick, and before reloadTable, since the number
// of sections depends on the result.
void KXPaymentViewController::caculateExtraPayment() {
    Money pay = payMoney();
    if (selectedOfSectionZero) {
        Money balance = cashAccountInfo ? cashAccountInfo->balanceAmount() : Money();
        stillNeedPay = pay <= balance ? Money() : pay - balance;
    } else {
        stillNeedPay = pay;
    }
}

// The section of payment channels disappears when the wallet covers the whole amount.
int KXPaymentViewController::numberOfSectionsInTableView(ui::TableView&) { return stillNeedPay.isPositive() ? 2 : 1; }

int KXPaymentViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return hasWalletRow() ? 2 : 1;
    // The extra row is the heading with the amount still to pay. Channel rows therefore start at
    // 1, and selectIndex uses the same numbering.
    return 1 + static_cast<int>(payTypes.size());
}

std::shared_ptr<ui::TableViewCell> KXPaymentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    bool last = ip.row + 1 == numberOfRowsInSection(table, ip.section);
    // The wallet row and both amount rows share one cell class and reuse id. The cell therefore
    // has to be put fully into one mode on each use, through setData or showAmountRow.
    if (ip.section == 0 || ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXPayAccountBalanceCell>(table.dequeueReusableCell(kBalanceCellId));
        if (ip.section == 0 && ip.row == 0) {
            cell->showAmountRow("商品金额:¥" + amountMoney.text());
        } else if (ip.section == 0) {
            cell->setData(cashAccountInfo);
            cell->setIsSelected(selectedOfSectionZero);
            IsselectedOfSectionZero = selectedOfSectionZero;
        } else {
            cell->showAmountRow("还需支付:¥" + stillNeedPay.text());
        }
        cell->setSeparatorLeftInset(last ? 0 : 16);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXPayWaysCell>(table.dequeueReusableCell(kPayWayCellId));
    cell->delegate = weakSelf<KXPaymentViewController>();
    // Row 1 shows payTypes[0]. The subtraction relies on row 0 having been handled above.
    cell->showChannel(payTypes[static_cast<size_t>(ip.row - 1)]);
    cell->setIsSelected(ip.row == selectIndex);
    cell->setSeparatorLeftInset(last ? 0 : 16);
    return cell;
}

void KXPaymentViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section == 1) {
        // Row 0 is the amount still to pay, not a pay way.
        if (ip.row >= 1) selectIndex = ip.row;
    } else if (ip.row == 1) {
        // The new wish is the opposite of what the row showed, not of the old wish. The remainder
        // has to follow before the reload below, as the channel section may appear or vanish.
        // selectIndex is kept, so a channel chosen earlier is still selected when the section
        // returns.
        selectedOfSectionZero = !IsselectedOfSectionZero;
        caculateExtraPayment();
    }
    reloadTable();
}

// cashierListens decides what the button does. When true, it reaches
// alertViewClickedButtonAtIndex, which may leave the cashier; when false, it just closes the
// alert, which suits hints the member can act on here.
void KXPaymentViewController::showMessage(const std::string& title, const std::string& message,
                                          const std::string& button, bool cashierListens) {
    std::weak_ptr<ui::AlertViewDelegate> listener;
    if (cashierListens) listener = weakSelf<KXPaymentViewController>();
    auto alert = ui::AlertView::createWith(title, message, listener, button);
    if (cashierListens) {
        // Only the newest result alert may navigate. An older one still on screen would otherwise
        // run the same handler a second time.
        if (resultAlert) resultAlert->delegate.reset();
        resultAlert = alert;
    }
    alert->show();
}

// Checks the choice first and then takes one of three roads: the flight partner's web page, a
// confirmation for the selected channel, or a confirmation for the wallet alone. A closed order
// stops here.
void KXPaymentViewController::beginCheckOut() {
    if (orderClosed) return;
    logPayEvent("v430_vantoriashouyintai_dibu_qujiesuananniu_jishu", orderCode);
    if (!IsselectedOfSectionZero && selectIndex == -1) {
        showMessage("提示", "请选择支付方式", "确定", false);
        return;
    }
    // The wallet alone is not enough when something remains: with 100.00 due and 30.00 in the
    // wallet, a channel must be chosen for the other 70.00.
    if (IsselectedOfSectionZero && selectIndex == -1 && stillNeedPay.isPositive()) {
        showMessage("提示", "请选择支付方式", "确定", false);
        return;
    }
    if (selectIndex >= 1 && selectIndex <= static_cast<int64_t>(payTypes.size())) {
        // selectIndex is a row number, so 2 means payTypes[1]. The bounds test above protects this
        // access when a reloaded list is shorter than the one the member chose from.
        const std::string code = payTypes[static_cast<size_t>(selectIndex - 1)];
        // One payment at a time: nothing starts while one is with a service or being confirmed.
        if (paymentInFlight()) return;
        if (code == "wap") {
            // This channel skips the confirmation request. The screen is made by name and reports
            // back through didPaymentResult, so its delegate is set before it is pushed.
            auto wap = ScreenRegistry::shared().make(screens::kFlightWapPay,
                                                     {{"orderNO", orderCode}, {"navbarTheme", navbarTheme}});
            if (auto screen = std::dynamic_pointer_cast<FlightWapPayScreen>(wap))
                screen->delegate = weakSelf<KXPaymentViewController>();
            if (auto nav = navigationController(); nav && wap) nav->pushViewController(wap, true);
            return;
        }
        // Set before the request goes out, so the confirmation counts as running from this point.
        // The busy callback and payWithCreditCardWithTN both clear it.
        isGetPayNO = true;
        paymentType = code;
        getPayNOWithPaymentType();
        return;
    }
    // Reached when no channel is selected and the wallet covers the amount. The
    // one-payment-at-a-time rule is repeated because the check above belongs to the channel
    // branch.
    if (paymentInFlight()) return;
    isGetPayNO = true;
    paymentType = kWalletOnly;
    getPayNOWithPaymentType();
}

// Splits the amount between wallet and channel, then asks the server to confirm. The reply fields
// are stored or passed on to payWithCreditCardWithTN, which starts the actual payment.
void KXPaymentViewController::getPayNOWithPaymentType() {
    if (IsselectedOfSectionZero) {
        Money balance = cashAccountInfo ? cashAccountInfo->balanceAmount() : Money();
        Money pay = payMoney();
        // With 100.00 to pay, a balance of 150.00 sends a wallet amount of 100.00 and replaces
        // even a selected channel with the wallet. A balance of 30.00 sends 30.00 and keeps the
        // channel for the rest.
        if (balance >= pay) {
            paymentType = kWalletOnly;
            walletAmout = pay;
        } else if (!stillNeedPay.isZero()) {
            walletAmout = balance;
        }
    } else {
        // walletAmout outlives an attempt, so it must be cleared here. Otherwise a share from an
        // earlier try would be sent although the wallet is no longer ticked.
        walletAmout = Money();
    }
    if (!getPayNORequest) getPayNORequest = KXGetPayNORequest::create();
    auto& r = *getPayNORequest;
    r.orderId = orderID;
    r.orderCode = orderCode;
    r.channelCode = paymentType;
    auto user = KXUserInfo::getUserInfo();
    r.cardNumber = user ? user->number : std::nullopt;
    r.walletAmount = walletAmout;
    r.orderAmount = amountMoney;
    r.businessType = KXGetPayNORequest::businessTypeFor(type);
    sendBusy(
        getPayNORequest, self(),
        [this](bool busy) {
            if (!busy) isGetPayNO = false;
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXGetPayNOResponse>();
            // True only for a reply without an error and with status 200. It is stored before the
            // call below because the wallet branch there reads it.
            confirmationPaid = !error && reply && reply->status == 200;
            // Overwritten on each confirmation, with nothing if the reply lacks them.
            // payAlipayWithPrice reads both when it fills the order.
            tradeItemCode = reply ? reply->tradeItemCode : std::nullopt;
            alipayNotifyUrl = reply ? reply->notifyUrl : std::nullopt;
            payWithCreditCardWithTN(reply ? reply->ylPrepayNo : std::nullopt, reply ? reply->cashAmount : std::nullopt,
                                    amountMoney, reply ? reply->wxPayInfo : nullptr, error);
        });
}

// Carries on after a confirmation: a refusal leads to a new read of the order, and a success
// updates the amounts and goes to the branch for paymentType. That field may hold the wallet code
// even though a channel was selected, because getPayNOWithPaymentType can replace it.
void KXPaymentViewController::payWithCreditCardWithTN(const std::optional<std::string>& tn,
                                                      const std::optional<std::string>& orderCash, Money,
                                                      const std::shared_ptr<sdk::PayReq>& wxPay,
                                                      const std::optional<fnd::Error>& error) {
    isGetPayNO = false;
    if (error) {
        // A refusal may mean the order was cancelled or closed meanwhile: the opener reads it again,
        // and a closed order is not offered any more.
        if (payCallback) payCallback(false);
        // The error's domain is used as the text for the member. Passing it on also tells
        // readOrderState that the opener has already been called, so closing the order does not
        // call it twice.
        readOrderState(error->domain);
        return;
    }
    auto cash = orderCash ? Money::parse(*orderCash) : std::nullopt;
    if (cash && cash->isPositive()) {
        // The cash amount in the reply becomes the new figure to pay. If 30.00 of 100.00 goes to
        // the wallet and the reply says "70.00", a later attempt starts from 70.00. The balance is
        // read again so that it matches.
        payMoney_ = *cash;
        loadBalance();
    }
    // With a wallet share in the confirmation, the opener is told before the channel has paid
    // anything. The value is false because the order is not known to be paid.
    if (!walletAmout.isZero() && payCallback) payCallback(false);

    if (channelIs(paymentType, "ZFB")) {
        logPayEvent("v430_vantoriashouyintai_zhifubaozhifu_jishu", orderCode);
        payAlipayWithPrice(orderCash);
    } else if (channelIs(paymentType, "ZGYL")) {
        logPayEvent("v430_vantoriashouyintai_yinlianzhifu_jishu", orderCode);
        if (tn && !tn->empty()) {
            // The hand-off is marked before the service starts, so that even an immediate result
            // finds it open and can close it. The same order is kept for Alipay and WeChat.
            handOff();
            sdk::BankCardPay::startPay(*tn, kUnionPayMode, weakSelf<KXPaymentViewController>());
        } else {
            showMessage("提醒", "银联交易流水号获取失败，请选择其它支付方式", "确定", false);
        }
    } else if (channelIs(paymentType, "WX")) {
        logPayEvent("v430_vantoriashouyintai_weixinzhifu_jishu", orderCode);
        auto& wechat = sdk::WeChatService::shared();
        // Collects the reason why WeChat cannot be used. It stays empty when the request was sent,
        // and then no alert appears.
        std::string problem;
        // A reply without a prepay id has nothing WeChat could pay.
        if (!wxPay || wxPay->prepayId.empty()) {
            problem = "微信支付信息获取失败，暂不能使用微信支付!";
        } else if (!wechat.isWXAppInstalled()) {
            problem = "抱歉，您尚未安装微信客户端，暂不能使用微信支付!";
        } else if (wechat.isWXAppSupportApi()) {
            handOff();
            if (!wechat.sendReq(*wxPay)) {
                // A request that was not sent will bring no response, so the lock is released
                // here. Without this the cashier would stay blocked until the app next became
                // active.
                handedBack();
                problem = "微信支付失败，请选择其它支付方式";
            }
        } else {
            problem = "抱歉，您的微信客户端版本过低，暂不能使用微信支付!";
        }
        if (!problem.empty()) showMessage("", problem, "选择其他支付方式", false);
    } else if (paymentType == kWalletOnly) {
        // The confirmation's success is the payment server's word that the wallet paid; any other
        // answer is none, so the order's status is asked before anything goes on as paid.
        if (type == 8 || paymentCallback) {
            // Passes a paid order on: type 8 goes to its result page and other types to the
            // opener's callback. It is shared by the direct success and by the re-check below.
            auto goOn = [this] {
                if (type == 8)
                    goToPayResultPage();
                else if (paymentCallback)
                    paymentCallback(*this);
            };
            if (confirmationPaid) return goOn();
            // Local services and the taxi have no re-check of their own: the payment server's
            // record of the order decides.
            if (memberStatusRequest) memberStatusRequest->cancel();
            // A new request after cancelling the old one, so that only the latest re-check is
            // still running and the destructor can reach it through the member.
            memberStatusRequest = OrderPayStatusRequest::create();
            memberStatusRequest->orderId = orderID;
            memberStatusRequest->orderCode = orderCode;
            memberStatusRequest->businessType = KXGetPayNORequest::businessTypeFor(type);
            sendBusy(
                memberStatusRequest, self(), [this](bool b) { rechecking_ = b; },
                [this, goOn](const RequestResult& result, const std::optional<fnd::Error>& recheckError) {
                    auto reply = result.as<OrderPayStatusResponse>();
                    if (recheckError || !reply || !reply->payStatus)
                        return updatePaymentStatus(kRecheckFailedText, false);
                    // A missing or unreadable status has already been reported as a failed check.
                    // From here, paid continues, closed shows the time-out text, and anything else
                    // counts as not yet paid.
                    if (reply->isPaid()) return goOn();
                    updatePaymentStatus(reply->isClosed() ? kTimedOutText : kNotYetPaidMessage, false);
                },
                BusyOptions{false});
        } else if (confirmationPaid) {
            updatePaymentStatus("支付成功！", true);
        } else {
            // The confirmation did not prove the payment and no callback is set, so the service
            // that owns the order is asked.
            getOrderDetailInfo();
        }
    }
}

// Fills an Alipay order, signs its text form and hands it to the wallet service. The order object
// is kept between attempts, so a value missing this time leaves its field as it was.
void KXPaymentViewController::payAlipayWithPrice(const std::optional<std::string>& price) {
    if (!alipayOrder) alipayOrder = KXAlipayOrder::withMerchant();
    auto& order = *alipayOrder;
    order.service = "mobile.securitypay.pay";
    order.paymentType = "1";
    order.inputCharset = "utf-8";
    // The it_b_pay setting of Alipay: an unpaid trade is closed after this time, here 30 minutes.
    order.itBPay = "30m";
    order.showUrl = kAlipayShowUrl();
    if (price) order.amount = *price;
    if (tradeItemCode) order.tradeNO = *tradeItemCode;
    if (alipayNotifyUrl) order.notifyURL = *alipayNotifyUrl;
    // The signature covers the text built from the fields, so they must all be set before this
    // line. A field changed afterwards would no longer match it.
    auto signedString = KXAlipayOrder::signedOrderString(order.description(), kAlipayPrivateKey());
    if (!signedString) {
        showMessage("提醒", "支付宝支付失败，请选择其它支付方式", "确定", false);
        return;
    }
    handOff();
    sdk::WalletService::shared().payOrder(*signedString, kAlipayAppScheme,
                                          [weak = weakSelf<KXPaymentViewController>()](const fnd::Value& result) {
                                              if (auto self = weak.lock()) self->paymentResultHandle(result);
                                          });
}

// The flag says that a payment is with an outside service, and the counter tells one hand-off from
// the next. handedBack clears only the flag, so a delayed check can still recognise an old
// attempt.
void KXPaymentViewController::handOff() {
    handedOff_ = true;
    ++handOffCount_;
}

void KXPaymentViewController::handedBack() { handedOff_ = false; }

void KXPaymentViewController::alipayResultNotification(const fnd::Notification& note) {
    if (!note.object) return;
    // The wallet service posts its result dictionary, WeChat its pay response.
    std::string kind = fnd::stringValue(note.userInfo, kPaymentResultKind);
    if (kind == kPaymentResultOfWeChat) {
        handlerWeChatPayResult(*std::static_pointer_cast<sdk::WeChatResponse>(note.object));
    } else if (kind == kPaymentResultOfWallet) {
        auto dict = std::static_pointer_cast<fnd::Value>(note.object);
        if (dict->is_object()) paymentResultHandle(*dict);
    }
}

// Both the direct callback and the notification bring Alipay's result here. The hand-off is closed
// first, so the member can check out again after a failure.
void KXPaymentViewController::paymentResultHandle(const fnd::Value& result) {
    handedBack();
    int status = fnd::intValue(result, "resultStatus");
    std::string memo = fnd::stringValue(result, "memo");
    // 9000 is Alipay's code for success. Other values lead to the alert below, with the service's
    // memo or, if that is empty, the text for a cancelled payment.
    paySuccess = status == 9000;
    if (paySuccess) {
        successPath();
        return;
    }
    if (!walletAmout.isZero() && payCallback) payCallback(false);
    showMessage("", memo.empty() ? std::string("您已经取消支付宝支付") : memo, "确定", true);
}

// Receives the bank card service's answer. Only the exact text "success" counts; anything else,
// cancelling included, shows the same failure message.
void KXPaymentViewController::paymentResult(const std::string& result) {
    handedBack();
    paySuccess = result == "success";
    if (paySuccess) {
        successPath();
        return;
    }
    showMessage("", "支付失败", "知道了", true);
}

void KXPaymentViewController::handlerWeChatPayResult(const sdk::WeChatResponse& resp) {
    handedBack();
    const char* message = nullptr;
    // Code 0 is WeChat's success and the only case that leaves the method early. Each of the
    // others just picks a message for the common ending below.
    switch (resp.errCode) {
        case 0:
            paySuccess = true;
            successPath();
            return;
        case -1:
            message = "微信支付失败";
            break;
        case -2:
            message = "您已取消微信支付";
            break;
        case -3:
            message = "微信支付发生失败";
            break;
        case -4:
            message = "微信支付验证失败";
            break;
        case -5:
            message = "抱歉，您的微信客户端版本过低，暂不能使用微信支付!";
            break;
        // A code WeChat does not document is no payment.
        default:
            message = "微信支付失败";
            break;
    }
    // Must be cleared before the alert is shown, because the alert's button handler leaves the
    // cashier when this flag is true.
    paySuccess = false;
    showMessage("", message, "知道了", true);
}

// Follows a success reported by an outside service. An opener with its own callback takes over
// from here; otherwise the order is read again, as the report alone is not shown as paid.
void KXPaymentViewController::successPath() {
    if (paymentCallback) {
        paymentCallback(*this);
        return;
    }
    getOrderDetailInfo();
}

// Asks the service that owns the order for its status, chosen by type, and turns the answer into
// one message through updatePaymentStatus. Each query cancels the previous one of its kind first.
// A reply that is missing or lacks a status is reported as a failed check, not as an unpaid order.
// Types 7 and 8 have no status query and go straight on.
void KXPaymentViewController::getOrderDetailInfo() {
    auto weak = weakSelf<KXPaymentViewController>();
    auto user = KXUserInfo::getUserInfo();
    bool enterprise = user && user->userType == 2;
    auto busy = [this](bool b) { rechecking_ = b; };
    BusyOptions quiet{false};
    auto failed = [this] { updatePaymentStatus(kRecheckFailedText, false); };
    // An order's status read by its own service: its time-out code, its "not paid" code, else paid.
    auto verdict = [this](int64_t status, int64_t timedOut, int64_t unpaid) {
        // Any status that matches neither code counts as paid, so callers must first rule out
        // values that prove nothing. For a hotel, 8 means timed out, 32 means not paid, and the
        // rest reads as paid.
        if (status == timedOut)
            updatePaymentStatus(kTimedOutText, false);
        else if (status == unpaid)
            updatePaymentStatus(kNotYetPaidMessage, false);
        else
            updatePaymentStatus(kPaidText, true);
    };
    switch (type) {
        case 1: {
            if (mallStatusRequest) mallStatusRequest->cancel();
            mallStatusRequest = KXMallMultiOrderStatusRequest::create();
            // The mall query needs just the order id and gives a yes or no: isValid leads to the
            // paid path, otherwise the order is reported as timed out.
            mallStatusRequest->order_id = orderID;
            sendBusy(
                mallStatusRequest, self(), busy,
                [this, failed](const RequestResult& result, const std::optional<fnd::Error>& error) {
                    auto reply = result.as<KXMallMultiOrderStatusResponse>();
                    // Only the portal's empty "data" is a paid order; a reply that says nothing is no proof.
                    if (error || !reply || !reply->answered) return failed();
                    if (reply->isValid)
                        updatePaymentStatus(kPaidText, true);
                    else
                        updatePaymentStatus(kTimedOutText, false);
                },
                quiet);
            break;
        }
        case 2: {
            if (flightStatusRequest) flightStatusRequest->cancel();
            flightStatusRequest = KXFlightGetOrderInfoRequest::create();
            // Uses the first code that is not empty: the original order's, then this order's, then
            // the id.
            flightStatusRequest->orderCode = !originCode.empty()  ? originCode
                                             : !orderCode.empty() ? orderCode
                                                                  : orderID;
            flightStatusRequest->user_id = user ? user->userId : std::nullopt;
            flightStatusRequest->isEnterprise = enterprise;
            sendBusy(
                flightStatusRequest, self(), busy,
                [this, failed, verdict](const RequestResult& result, const std::optional<fnd::Error>& error) {
                    auto reply = result.as<KXFlightGetOrderInfoResponse>();
                    if (error || !reply || !reply->flightOrder || !reply->flightOrder->hasStatus) return failed();
                    // Only a status that follows a payment is one; a failed ticket says so.
                    const auto& order = *reply->flightOrder;
                    // Tested before the paid check, so a failed ticket gets its own message
                    // whatever paidStatus would say about it.
                    if (order.status == 16) return updatePaymentStatus(kTicketFailedText, false);
                    // A fee that closed unpaid leaves the order at its ticket, which reads as paid.
                    if (order.feeCancelled(orderCode)) return updatePaymentStatus(kTimedOutText, false);
                    // 512 is let through next to the paid states so that verdict can turn it into
                    // the time-out message. A status that is neither falls to the line below and
                    // is shown as not yet paid.
                    if (order.status == 512 || order.paidStatus()) return verdict(order.status, 512, 1);
                    updatePaymentStatus(kNotYetPaidMessage, false);
                },
                quiet);
            break;
        }
        case 3: {
            if (flowerStatusRequest) flowerStatusRequest->cancel();
            flowerStatusRequest = KXFlowerGetOrderInfoRequest::create();
            flowerStatusRequest->OrderNo = orderID;
            flowerStatusRequest->IsEnterprise = enterprise;
            sendBusy(
                flowerStatusRequest, self(), busy,
                [failed, verdict](const RequestResult& result, const std::optional<fnd::Error>& error) {
                    auto reply = result.as<KXFlowerGetOrderInfoResponse>();
                    if (error || !reply || !reply->flowerOrder || !reply->flowerOrder->hasStatus) return failed();
                    // Paid, on its way, signed for or completed: the money arrived. Any other code
                    // (returned, deleted, one the shop never gives) proves no payment.
                    int64_t status = reply->flowerOrder->order_status;
                    // Within 1 to 6, verdict reads 1 as not paid and 6 as timed out, which leaves
                    // 2 to 5 as paid. A 0 or a 7 would otherwise pass as paid, so it is reported
                    // as a failed check.
                    if (status >= 1 && status <= 6) return verdict(status, 6, 1);
                    failed();
                },
                quiet);
            break;
        }
        case 4: {
            if (hotelStatusRequest) hotelStatusRequest->cancel();
            hotelStatusRequest = KXHotelOrderDetailRequest::create();
            hotelStatusRequest->orderId = orderID;
            // The request is new each time, so for a personal member this field simply stays at
            // its default.
            if (enterprise) hotelStatusRequest->is_enterprise = "1";
            sendBusy(
                hotelStatusRequest, self(), busy,
                [failed, verdict](const RequestResult& result, const std::optional<fnd::Error>& error) {
                    auto reply = result.as<KXHotelOrderDetailResponse>();
                    if (error || !reply || !reply->orderDetail || !reply->orderDetail->hasStatus) return failed();
                    // No range test comes first here: apart from 8 and 32, each status the service
                    // returns is shown as paid.
                    verdict(reply->orderDetail->status, 8, 32);
                },
                quiet);
            break;
        }
        case 5:
        case 6: {
            // A card purchase or upgrade is confirmed by the payment server's own record too.
            if (memberStatusRequest) memberStatusRequest->cancel();
            memberStatusRequest = OrderPayStatusRequest::create();
            memberStatusRequest->orderId = orderID;
            memberStatusRequest->orderCode = orderCode;
            memberStatusRequest->businessType = KXGetPayNORequest::businessTypeFor(type);
            // Chosen before sending and captured by copy, so the message fits the type this query
            // was made for, even if the reply comes late.
            std::string paidText = type == 5 ? "恭喜您购卡成功！请注意查收短信" : "恭喜您已升级成锦葵坊会员!";
            sendBusy(
                memberStatusRequest, self(), busy,
                [this, failed, paidText](const RequestResult& result, const std::optional<fnd::Error>& error) {
                    auto reply = result.as<OrderPayStatusResponse>();
                    if (error || !reply || !reply->payStatus) return failed();
                    if (reply->isPaid())
                        updatePaymentStatus(paidText, true);
                    else if (reply->isClosed())
                        updatePaymentStatus(kTimedOutText, false);
                    else
                        updatePaymentStatus(kNotYetPaidMessage, false);
                },
                quiet);
            break;
        }
        case 7:
            // No status is read for this type: the opener is told of the payment and the cashier
            // goes back one screen.
            if (payCallback) payCallback(true);
            if (auto nav = navigationController()) nav->popViewController(true);
            break;
        case 8:
            goToPayResultPage();
            break;
        default:
            break;
    }
}

void KXPaymentViewController::updatePaymentStatus(const std::string& message, bool succ) {
    // Recorded before anything is shown, because the alert's button handler uses it to choose
    // between leaving and staying.
    paySuccess = succ;
    if (type == 1 && succ) {
        // The mall owns its success page.
        auto page = ScreenRegistry::shared().make(screens::kPaymentSuccess, {{"orderCode", orderCode},
                                                                             {"pointCents", point.cents()},
                                                                             {"priceCents", amountMoney.cents()},
                                                                             {"navbarTheme", navbarTheme}});
        if (auto nav = navigationController(); nav && page) nav->pushViewController(page, true);
        return;
    }
    showMessage("提示", message, "确定", true);
}

// Passes the success to one of the opener's callbacks. Pay types 2 and 3 belong to the merchant
// callback; if it is not set, nothing happens, and the travel callback is not tried in its place.
void KXPaymentViewController::goToPayResultPage() {
    if (O2OpayType == 2 || O2OpayType == 3) {
        if (businessPaymentSuccess) businessPaymentSuccess(O2OpayType);
    } else if (travelTicketsPaymentSuccess) {
        travelTicketsPaymentSuccess();
    }
}

// Runs when a result alert is closed and reads orderClosed and paySuccess as they are at that
// moment. Both must therefore be set before the alert is shown.
void KXPaymentViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int) {
    auto nav = navigationController();
    // Checked first, so a closed order leads back whatever paySuccess holds. The pop happens only
    // while the cashier is on top, as otherwise it would remove some other screen.
    if (orderClosed) {
        // Back to the opener, which reads the order anew.
        if (nav && nav->topViewController().get() == this) nav->popViewController(true);
        return;
    }
    // After a failure the cashier stays open, so the member can try again or choose another
    // channel.
    if (!paySuccess) return;
    // The order matters: a gift page, if one exists for this type, comes before the other endings.
    // Without one, type 7 tells its opener, and other types return to the root of the stack.
    if (auto gift = KXSiRedPacketsViewController::createAfterPayment(type)) {
        if (nav) nav->pushViewController(gift, true);
    } else if (type == 7) {
        if (payCallback) payCallback(true);
    } else if (nav) {
        nav->popToRootViewController(true);
    }
}

void KXPaymentViewController::didPaymentResult(bool success) {
    // After a failed web payment the cashier does nothing further and remains in the stack, so
    // another channel can be tried.
    if (!success) return;
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
