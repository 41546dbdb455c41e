/*
 * Settles one billiards table order: it loads the order, lets the user pick between two prices and
 * sends the payment down one of several roads. showAmounts turns the order and payType into
 * payMoney and payCoupons, and the later steps read those two values. The pay button either checks
 * the member card first or creates a payment order at once; from there control goes to a card
 * payment, the cashier, a coupon shortage page or a result page. The paying flag, driven by
 * sendBusy, keeps a second payment step from starting while a request runs.
 */
#include "local/billiards/KXOrderPayViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Payment/KXAlipayOrder.h"
#include "account/membership/KXExperienceLeakViewController.h"
#include "core/views/ImageAddition.h"
#include "kit/KitImages.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "local/billiards/BilliardOrderViewController.h"
#include "local/billiards/BilliardsOrderAsk.h"
#include "local/billiards/BilliardsSectionHeader.h"
#include "local/billiards/BilliardsTexts.h"
#include "local/billiards/KXBuyDrinksTableViewCell.h"
#include "local/billiards/KXPayTypeTableViewCell.h"
#include "local/billiards/TablePayChoiceAlert.h"
#include "local/common/HexColor.h"
#include "local/order/PaySuccessViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace {

// A balance of the card check's "data", given as a number or its text.
Money orderPayBalance(const fnd::Value* data, const char* key) {
    // A missing object or key, or a value of another type, gives a default Money, the same value
    // showAmounts stores when no coupons are to be paid.
    if (!data || !data->is_object() || !data->contains(key)) return Money();
    const auto& v = data->at(key);
    if (v.is_string()) return Money::leading(v.get<std::string>());
    // A JSON number goes through its own text, so 12.5 and "12.5" are read by the same parser.
    if (v.is_number()) return Money::leading(v.dump());
    return Money();
}

// Lights the mark of a price row when it is the chosen one, and puts it out otherwise.
void showPriceMark(KXPayTypeTableViewCell& cell, bool chosen) {
    cell.selectImg->setImage(kitImage(chosen ? "choosePriceTypeSeleted" : "choosePriceType"));
}

}  // namespace

// Prepares the two price row items, with the first one lit. cellForRowAtIndexPath indexes opArray
// by row, so it must hold as many items as the price section has rows.
KXOrderPayViewController::KXOrderPayViewController() {
    pageName = "PageKXOrderPayViewController";
    auto item = [](const char* mark) {
        auto c = std::make_shared<KXBilliardsCity>();
        c->orderNum = "锦葵坊价支付:";
        c->tabNum = mark;
        return c;
    };
    opArray = {item("choosePriceTypeSeleted"), item("choosePriceType")};
}

// Cancels the requests that were started and takes the controller off the table. Members still
// null are skipped, which covers a screen destroyed before its view was loaded.
KXOrderPayViewController::~KXOrderPayViewController() {
    for (auto r : std::initializer_list<std::shared_ptr<RWBaseRequest>>{createOrderRequest, memberCardPayRequest,
                                                                        checkCardStatusReqeust, orderListRequest})
        if (r) r->cancel();
    if (bdPayTableView) {
        bdPayTableView->setDataSource({});
        bdPayTableView->setDelegate({});
    }
}

// Copies the ids, builds the views and then starts loading. When both sources are set, orderInfo
// wins over billiardsTableInfo, and with neither the ids keep their earlier values.
void KXOrderPayViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    if (orderInfo) {
        merID = billiards::textOr(orderInfo->MerchantId);
        orderID = billiards::textOr(orderInfo->OrderId);
        merName = billiards::textOr(orderInfo->MerchantName);
    } else if (billiardsTableInfo) {
        merID = billiards::textOr(billiardsTableInfo->MerchantId);
        orderID = billiards::textOr(billiardsTableInfo->OrderId);
        merName = billiards::textOr(billiardsTableInfo->MerchantName);
    }
    setTitle("订单结算");
    auto v = view();
    const double w = v->bounds().width(), h = v->bounds().height();
    // One blank per title gives the table block its full set of rows before the order arrives.
    billiardDetails.assign(billiardTitles.size(), "");
    // The table stops 49 points above the bottom, which is the height of the pay bar.
    bdPayTableView = ui::TableView::create(gfx::Rect{0, 0, w, h - 49}, ui::TableViewStyle::Grouped);
    bdPayTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    bdPayTableView->setDataSource(weakSelf<KXOrderPayViewController>());
    bdPayTableView->setDelegate(weakSelf<KXOrderPayViewController>());
    bdPayTableView->testId = "orderPay.table";
    v->addSubview(bdPayTableView);
    buildBottomBar();
    // Loading comes last because its reply touches the pay button, the amount labels and the
    // table, which must exist by then.
    loadData();
}

// Builds the bar with its four labels and the pay button. The button starts grey and disabled, and
// loadData's reply is what turns it on, so nothing can be paid before the order is known.
void KXOrderPayViewController::buildBottomBar() {
    auto v = view();
    const double w = v->bounds().width(), h = v->bounds().height();
    auto bar = ui::View::create(gfx::Rect{0, h - 49, w, 49});
    bar->autoresizingMask = ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleWidth;
    auto tile = kitImage("bgpaygray.png");
    bar->setBackgroundColor(gfx::Color::whiteLevel(0.95));
    // The picture is optional: without it the light grey background set above remains.
    if (!tile.isNull()) {
        auto back = ui::ImageView::create(bar->bounds());
        back->setImage(tile);
        back->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        bar->addSubview(back);
    }
    v->addSubview(bar);
    auto label = [&](const std::string& text, bool red) {
        // Labels start with no width; layoutBottomBar gives them their real frames once the texts
        // are known.
        auto l = ui::Label::create(gfx::Rect{0, 0, 0, 49});
        l->setFont(gfx::Font::system(15));
        l->setText(text);
        if (red) l->setTextColor(colorFromHexText("B80000"));
        bar->addSubview(l);
        return l;
    };
    bdMoneyLable = label("金额：", false);
    bdMoney = label("", true);
    bdMoney->testId = "orderPay.money";
    bdCashLable = label("现金券：", false);
    bdCash = label("", true);
    bdCash->testId = "orderPay.coupons";
    orderBut = ui::Button::createWithType(ui::ButtonType::Custom);
    // On a 320-point screen the button is narrowed to leave room for the labels. At 375 points it
    // is 120 wide and starts at x = 255.
    const double bw = w == 320 ? 80 : 120;
    orderBut->setFrame({w - bw, 0, bw, 49});
    orderBut->setFont(gfx::Font::system(15));
    orderBut->setTitleForState("确认支付", ui::ControlStateBit::Normal);
    orderBut->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    orderBut->setBackgroundImageForState(imageWithColor(colorFromHexText("707070")), ui::ControlStateBit::Normal);
    orderBut->setEnabled(false);
    orderBut->testId = "orderPay.pay";
    // The action holds the controller weakly, so the button, which the controller owns, does not
    // keep it alive.
    orderBut->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXOrderPayViewController>()](ui::Control&) {
        if (auto me = weak.lock()) me->bdPayClick();
    });
    bar->addSubview(orderBut);
    layoutBottomBar();
}

// Places the four labels in one row, each as wide as its text, so it must run again whenever a
// text changes. With widths 45, 40, 60 and 20 they start at 10, 55, 105 and 165; the third
// includes the extra gap of 10.
void KXOrderPayViewController::layoutBottomBar() {
    double x = 10;
    for (auto* l : {&bdMoneyLable, &bdMoney, &bdCashLable, &bdCash}) {
        const double lw = (*l)->sizeThatFits({1000, 49}).width;
        // The loop runs over the addresses of the members, so this comparison picks out the coupon
        // caption itself and not its text.
        if (l == &bdCashLable) x += 10;
        (*l)->setFrame({x, 0, lw, 49});
        x += lw;
    }
}

// Asks for the order by merchant and order id. The reply replaces myOrderInfo before bindData
// reads it.
void KXOrderPayViewController::loadData() {
    billiards::askOrderInfo(orderListRequest, self(), merID, orderID,
                            [this](std::shared_ptr<GNBilliardsOrderInfo> info) {
                                myOrderInfo = info;
                                // Only a status that reads as 0 makes the order payable. With
                                // another status the details still show, but the button stays grey
                                // and disabled.
                                if (fnd::longLongValue(info->OrderStatus.value_or("")) == 0) {
                                    orderBut->setBackgroundImageForState(imageWithColor(colorFromHexText("B80000")),
                                                                         ui::ControlStateBit::Normal);
                                    orderBut->setEnabled(true);
                                }
                                bindData();
                            });
}

// Turns the loaded order into the table's texts and headings, then refreshes the amounts and
// reloads. goodsList has to be set first, because both the headings here and the section count
// depend on whether it is empty.
void KXOrderPayViewController::bindData() {
    if (!myOrderInfo) return;
    const auto& o = *myOrderInfo;
    goodsList = billiards::drinksWithTotal(o);
    std::string rate = billiards::rateText(o.RateByHour, o.RateCoupon);
    std::string rent = billiards::moneyAndCoupons(o.RateAmount, o.RateTableCoupon, "");
    // The order of these values must follow billiardTitles, since cellForRowAtIndexPath pairs them
    // by index. An empty rate or rent shows as "0".
    billiardDetails = {billiards::textOr(o.TableName),        billiards::textOr(o.StartTime),
                       billiards::textOr(o.EndTime),          rate.empty() ? "0" : rate,
                       "￥" + billiards::textOr(o.MasterFee), rent.empty() ? "0" : rent};
    const std::string shop = billiards::hasText(o.MerchantName) ? *o.MerchantName : "无数据";
    // Headings and pictures run parallel to the sections: with drinks there are three, without
    // them the pay type heading moves up to second place.
    if (!goodsList.empty()) {
        headArr = {shop, "酒水清单", "支付类型"};
        headImgArr = {"store.png", "shoppingcart.png", "payment.png"};
    } else {
        headArr = {shop, "支付类型"};
        headImgArr = {"store.png", "payment.png"};
    }
    showAmounts();
    bdPayTableView->reloadData();
}

// Sets what will be paid from the chosen price and shows it in the bar. For an order of 80 with 20
// coupons, payType 0 gives payMoney 80 and payCoupons 20, while the other price gives payMoney 100
// and no coupons.
void KXOrderPayViewController::showAmounts() {
    if (!myOrderInfo) return;
    const Money amount = Money::leading(myOrderInfo->OrderAmount);
    const Money coupons = Money::leading(myOrderInfo->OrderCoupon);
    if (payType == 0) {
        payMoney = amount;
        payCoupons = coupons;
        bdMoney->setText("￥" + amount.text());
        // The label takes the order's own coupon text, not the parsed amount; the result pages
        // later read it back from this label.
        bdCash->setText(myOrderInfo->OrderCoupon.value_or(""));
    } else {
        // Every cash coupon counts as one yuan, fractions included.
        payMoney = amount + coupons;
        payCoupons = Money();
        bdMoney->setText("￥" + payMoney.text());
        // Clearing the text matters beyond the display: pushPayResult can copy it as the coupon
        // amount. It also leaves the hidden label without stale text.
        bdCash->setText("");
    }
    bdCashLable->setHidden(payType != 0);
    bdCash->setHidden(payType != 0);
    layoutBottomBar();
}

// Records the choice, moves the mark and recomputes the amounts. payType must change first, since
// both the marks and showAmounts read it.
void KXOrderPayViewController::choosePriceType(int64_t type) {
    payType = type;
    // The rows in view take the mark of the choice; a row shown later takes it when it is made.
    for (int row = 0; row < 2; ++row)
        if (auto cell = std::dynamic_pointer_cast<KXPayTypeTableViewCell>(
                bdPayTableView->cellForRowAtIndexPath({priceSection(), row})))
            showPriceMark(*cell, row == payType);
    showAmounts();
}

int KXOrderPayViewController::numberOfSectionsInTableView(ui::TableView&) { return goodsList.empty() ? 2 : 3; }

// The table block has one row per title, even before any details are loaded. The price section has
// two, and what remains are the drinks, whose last entry is the total.
int KXOrderPayViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return static_cast<int>(billiardTitles.size());
    if (section == priceSection()) return 2;
    return static_cast<int>(goodsList.size());
}

// Builds a price row, a table detail row or a drinks row. The price section is tested first
// because its cells are of another class.
std::shared_ptr<ui::TableViewCell> KXOrderPayViewController::cellForRowAtIndexPath(ui::TableView& tv,
                                                                                   const ui::IndexPath& ip) {
    const auto row = static_cast<size_t>(ip.row);
    if (ip.section == priceSection()) {
        auto cell = KXPayTypeTableViewCell::initPayTypeTableView(tv);
        cell->setBillCity(opArray[row]);
        // Replaces the text that setBillCity took from the item, so the row's position decides the
        // caption.
        cell->typeLable->setText(ip.row == 0 ? "会员价：" : "原价：");
        // A reused cell still shows the mark of the row it showed before: the choice decides it.
        showPriceMark(*cell, ip.row == payType);
        (ip.row == 0 ? selectImg : noSelectImg) = cell->selectImg;
        return cell;
    }
    auto cell = KXBuyDrinksTableViewCell::initBuyDrinksTableView(tv);
    if (ip.section == 0) {
        // The last title is the table rent, the sum of its block, and so it is shown in red.
        const bool rent = row + 1 == billiardTitles.size();
        cell->show(billiardTitles[row], row < billiardDetails.size() ? billiardDetails[row] : "",
                   rent ? billiards::totalRed() : gfx::Color::black());
        return cell;
    }
    const auto& line = *goodsList[row];
    // bindData takes goodsList with the total as its last entry. That entry shows its plain name
    // in red, while the others get a drink title in black.
    const bool total = row + 1 == goodsList.size();
    cell->show(total ? billiards::textOr(line.GoodsName) : billiards::drinkTitle(line), billiards::drinkPrice(line),
               total ? billiards::totalRed() : gfx::Color::black());
    return cell;
}

// An index beyond either list gives a blank picture or title, so a header asked for before
// bindData has filled the lists does not read out of range.
std::shared_ptr<ui::View> KXOrderPayViewController::viewForHeaderInSection(ui::TableView& tv, int section) {
    const auto s = static_cast<size_t>(section);
    return billiards::sectionHeader(tv.bounds().width(), s < headImgArr.size() ? headImgArr[s] : "",
                                    s < headArr.size() ? headArr[s] : "", gfx::Color::clear());
}

// Only the price rows react to a tap. Row 0 selects payType 0 and the other row payType 1.
void KXOrderPayViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section != priceSection()) return;
    choosePriceType(ip.row == 0 ? 0 : 1);
}

// ---- the payment roads

void KXOrderPayViewController::bdPayClick() {
    if (paying) return;
    // Before an order has been loaded, or when it costs nothing, there is no amount to send.
    if (payMoney.isZero() && payCoupons.isZero()) {
        ui::Hud::showToast("无效支付金额");
        return;
    }
    if (payType == 1 || payMoney.isZero()) {
        createPayOrder();
        return;
    }
    checkCard();
}

// Asks for the member card's balances and decides from them. Too few coupons ends on the shortage
// page, too little money leads to createPayOrder, and when both suffice the user chooses between
// the card and the cashier.
void KXOrderPayViewController::checkCard() {
    checkCardStatusReqeust = CheckCardStatusReqeust::create();
    local::prepareEnvelope(*checkCardStatusReqeust, CheckCardStatusReqeust::url());
    checkCardStatusReqeust->cardNo = billiards::memberField(&KXUserInfo::number);
    sendBusy(
        checkCardStatusReqeust, self(), [this](bool busy) { paying = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                return;
            }
            const auto& reply = r.response->jsonDic;
            if (!local::envelopeSucceeded(reply)) {
                ui::Hud::showToast(local::envelopeMessage(reply).value_or("支付方式获取失败"));
                return;
            }
            const auto* data = local::objectAt(reply, "data");
            const Money card = orderPayBalance(data, "card"), coupons = orderPayBalance(data, "coupon");
            // Coupons are compared before money, because neither of the roads below can make up
            // for missing coupons at the member price. A balance equal to the amount due is enough
            // in both tests.
            if (coupons < payCoupons) {
                pushCouponShortage();
                return;
            }
            if (card < payMoney) {
                // createPayOrder returns at once while paying is set, so this direct call relies
                // on sendBusy having cleared the flag before it runs this handler.
                createPayOrder();
                return;
            }
            // The button order fixes the indexes used below: 0 pays by card, 1 goes through
            // createPayOrder and 2 cancels.
            auto sheet = TablePayChoiceAlert::createWith(
                {"充值卡支付(余额：￥" + card.text() + ")", "锦葵坊会员支付", "取消返回"});
            std::weak_ptr<KXOrderPayViewController> weak = weakSelf<KXOrderPayViewController>();
            sheet->completion = [weak](ui::AlertView&, int index) {
                if (index != 0 && index != 1) return;
                // The alert reports its index before it goes, so the next step waits 0.3 seconds.
                // The controller is held weakly meanwhile, and nothing is paid if it has gone by
                // then.
                fnd::Queue::main().after(0.3, [weak, index] {
                    auto me = weak.lock();
                    if (!me) return;
                    if (index == 0)
                        me->memberCardPay();
                    else
                        me->createPayOrder();
                });
            };
            sheet->show();
        });
}

// Pays the order with the member card by merchant and order id. The amount is not part of the
// fields set here; payMoney serves only for the zero check and the result page.
void KXOrderPayViewController::memberCardPay() {
    if (paying) return;
    if (payMoney.isZero()) {
        ui::Hud::showToast("无效支付金额");
        return;
    }
    memberCardPayRequest = MemberCardPayRequest::create();
    local::prepareEnvelope(*memberCardPayRequest, MemberCardPayRequest::url());
    memberCardPayRequest->payType = "0";
    memberCardPayRequest->cardNo = billiards::memberField(&KXUserInfo::number);
    memberCardPayRequest->merId = merID;
    memberCardPayRequest->orId = orderID;
    sendBusy(
        memberCardPayRequest, self(), [this](bool busy) { paying = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                return;
            }
            if (!local::envelopeSucceeded(r.response->jsonDic)) {
                ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("支付失败"));
                return;
            }
            pushPayResult(true);
        });
}

// Creates the payment order that the cashier needs. It is reached from the pay button, from a card
// with too little money and from the choice alert, so it checks paying for itself.
void KXOrderPayViewController::createPayOrder() {
    if (paying) return;
    // An earlier request is cancelled before its pointer is replaced, as afterwards this class
    // could no longer reach it.
    if (createOrderRequest) createOrderRequest->cancel();
    createOrderRequest = BilliardsCreateOrderRequest::create();
    local::prepareEnvelope(*createOrderRequest, BilliardsCreateOrderRequest::url());
    const std::string realName = billiards::memberField(&KXUserInfo::realName);
    const std::string mobile = billiards::memberField(&KXUserInfo::mobilePhone);
    createOrderRequest->uId = billiards::memberId();
    // A member without a real name is sent under the mobile number.
    createOrderRequest->uName = realName.empty() ? mobile : realName;
    createOrderRequest->mobile = mobile;
    createOrderRequest->cardNo = billiards::memberField(&KXUserInfo::number);
    createOrderRequest->merId = merID;
    createOrderRequest->orId = orderID;
    // Only whether coupons are used is sent, not how many: 20 coupons give 1, and the full price
    // gives 0.
    createOrderRequest->isPayCoupon = payCoupons.isZero() ? 0 : 1;
    sendBusy(
        createOrderRequest, self(), [this](bool busy) { paying = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                return;
            }
            const auto& reply = r.response->jsonDic;
            if (!local::envelopeSucceeded(reply)) {
                auto msg = local::envelopeMessage(reply);
                // The shortage is recognised by its exact message text, so a change of wording in
                // the reply would turn the page into a plain toast.
                if (msg == std::optional<std::string>("现金券不足"))
                    pushCouponShortage();
                else
                    ui::Hud::showToast(msg.value_or("创建订单失败"));
                return;
            }
            const auto* data = local::objectAt(reply, "data");
            // A missing data object or key leaves the number as an empty text, and the flow goes
            // on.
            auto field = [data](const char* key) {
                return data ? local::textOf(*data, key).value_or("") : std::string();
            };
            o2o_trade_no = field("o2o_trade_no");
            c2b_trade_no = field("c2b_trade_no");
            c2b_order_id = field("c2b_order_id");
            // With money due the cashier takes over. When only coupons were due, for example 0
            // money and 20 coupons, there is nothing left for it to collect and the result page
            // opens directly.
            if (!payMoney.isZero() || payCoupons.isZero())
                gotoPay();
            else
                pushPayResult(false);
        });
}

// Opens the cashier with the numbers stored by createPayOrder, which must have succeeded first.
// The same payMoney goes into the Alipay order and the cashier, so the two agree.
void KXOrderPayViewController::gotoPay() {
    auto order = KXAlipayOrder::withMerchant();
    order->tradeNO = c2b_trade_no;
    order->productName = "【锦葵坊】O2O商家订单: " + c2b_trade_no;
    order->productDescription = order->productName;
    order->amount = payMoney.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(order);
    cashier->setAmountMoney(payMoney);
    // Coupons are passed on only at the member price; at the other price they are already counted
    // in payMoney.
    cashier->point = payType == 0 ? payCoupons : Money();
    cashier->setOrderID(c2b_order_id);
    cashier->setOrderCode(c2b_trade_no);
    cashier->setType(8);
    cashier->O2OpayType = 3;
    std::weak_ptr<KXOrderPayViewController> weak = weakSelf<KXOrderPayViewController>();
    // A weak reference keeps the cashier's callback from prolonging this controller's life.
    cashier->businessPaymentSuccess = [weak](int64_t type) {
        if (auto me = weak.lock()) me->pushPaySuccessWithType(type);
    };
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

// Chooses the page by member level: a user with a nonzero level gets the registered one, while
// level 0 or no user gets the experience page. If the registry yields no page, nothing is pushed.
void KXOrderPayViewController::pushCouponShortage() {
    auto user = KXUserInfo::getUserInfo();
    std::shared_ptr<ui::ViewController> page;
    if (user && user->userLevel != 0)
        page = ScreenRegistry::shared().make(screens::kNormalLeak);
    else
        page = KXExperienceLeakViewController::create();
    if (auto nav = navigationController(); nav && page) nav->pushViewController(page, true);
}

// Opens the result page for payments that do not pass through the cashier. A card payment reports
// its money and coupons where they are not zero; otherwise only coupons were paid, and their text
// comes from the bar.
void KXOrderPayViewController::pushPayResult(bool memberCard) {
    auto result = PaySuccessViewController::create();
    if (orderInfo) result->merId = orderInfo->MerchantId.value_or("");
    result->storeName =
        (orderInfo ? orderInfo->MerchantName : (billiardsTableInfo ? billiardsTableInfo->MerchantName : std::nullopt))
            .value_or("");
    result->O2O_OrderNo =
        (orderInfo ? orderInfo->OrderId : (billiardsTableInfo ? billiardsTableInfo->OrderId : std::nullopt))
            .value_or("");
    if (memberCard) {
        if (!payMoney.isZero()) result->money = payMoney.text();
        if (!payCoupons.isZero()) result->coupon = payCoupons.plainText();
        result->memberPay = true;
    } else {
        result->coupon = bdCash->text();
    }
    result->orderType = "1";
    result->payType = 3;
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

// Opens the result page after the cashier reports success. It shows o2o_trade_no from the created
// order, unlike pushPayResult, which shows the id of the table order.
void KXOrderPayViewController::pushPaySuccessWithType(int64_t type) {
    auto result = PaySuccessViewController::create();
    result->merId = merID;
    result->storeName = merName;
    result->O2O_OrderNo = o2o_trade_no;
    result->money = payMoney.text();
    if (!payCoupons.isZero()) result->coupon = bdCash->text();
    result->payType = type;
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

// Returns to the first billiards order list on the navigation stack, or to the root when there is
// none.
void KXOrderPayViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    for (const auto& vc : nav->viewControllers()) {
        if (!std::dynamic_pointer_cast<BilliardOrderViewController>(vc)) continue;
        if (backRefresh) {
            // The list is told of the change first and shown 0.3 seconds later. Both it and the
            // navigation controller are held weakly, so the pop is dropped if either has gone.
            fnd::NotificationCenter::defaultCenter().post(kNotificationWithBilliardsOrderListChanged);
            std::weak_ptr<ui::ViewController> list = vc;
            std::weak_ptr<ui::NavigationController> weakNav = nav;
            fnd::Queue::main().after(0.3, [list, weakNav] {
                auto n = weakNav.lock();
                auto target = list.lock();
                if (n && target) n->popToViewController(target.get(), true);
            });
        } else {
            nav->popToViewController(vc.get(), true);
        }
        return;
    }
    nav->popToRootViewController(true);
}
