/*
 * Lets the buyer check a ticket order, pick the member or the regular price and place it, then
 * leads to the cashier or, with no money due, directly to the result. viewDidLoad turns the
 * opener's selection into row positions and request lines, so dicTicketSelected and ticketsModel
 * must be set before the view loads. The rows, the sums and the result page go by the same
 * positions, which index the tickets and, as text, the counts. payType decides what is shown, sent
 * and charged. The server's order numbers are kept in orderResult for the result page.
 */
#include "local/travel/PaymentConfirmViewController.h"

#include <algorithm>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Payment/KXAlipayOrder.h"
#include "account/membership/KXExperienceLeakViewController.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/HexColor.h"
#include "local/travel/TicketCode.h"
#include "local/travel/TicketPaySuccessViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr const char* kPriceRowId = "PaymentConfirmPriceRow";
constexpr const char* kHeaderRowId = "PaymentConfirmHeaderRow";

// Price times count, adults and children added: 2 adults at 100 and 1 child at 50 make 250.
Money regularOf(const TravelSightInfo& t, const GNTicketCountModel& c) {
    return travel::amountOf(t.adultPrice) * c.countAdilt + travel::amountOf(t.childPrice) * c.countChild;
}
// The member price has two parts, money and cash coupons, each set per ticket; this is the money,
// and memberCouponsOf gives the coupons.
Money memberMoneyOf(const TravelSightInfo& t, const GNTicketCountModel& c) {
    return travel::amountOf(t.vtrAdultPrice) * c.countAdilt + travel::amountOf(t.vtrChildPrice) * c.countChild;
}
Money memberCouponsOf(const TravelSightInfo& t, const GNTicketCountModel& c) {
    return travel::amountOf(t.vtrAdultCoupon) * c.countAdilt + travel::amountOf(t.vtrChildCoupon) * c.countChild;
}

std::shared_ptr<ui::Label> confirmLabel(double size, const gfx::Color& colour) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colour);
    return l;
}

}  // namespace

PaymentConfirmTableViewCell::PaymentConfirmTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->setBackgroundColor(colorFromHexText("f1f1f1"));
    const gfx::Color dark = colorFromHexText("343434");
    vieWhitewBackground = ui::View::create();
    vieWhitewBackground->setBackgroundColor(gfx::Color::white());
    vieWhitewBackground->layer()->setBorderWidth(0.6);
    vieWhitewBackground->layer()->setBorderColor(colorFromHexText("c7c7c7"));
    contentView()->addSubview(vieWhitewBackground);
    lblTicketName = confirmLabel(16, dark);
    lblDays = confirmLabel(12, colorFromHexText("606060"));
    lblCountAdult = confirmLabel(14, dark);
    lblCountChild = confirmLabel(14, dark);
    lblSubtotal = confirmLabel(15, gfx::Color::rgb255(184, 0, 0));
    lblSubtotal->setTextAlignment(gfx::TextAlignment::Right);
    for (auto& l : {lblTicketName, lblDays, lblCountAdult, lblCountChild, lblSubtotal})
        vieWhitewBackground->addSubview(l);
}

std::shared_ptr<PaymentConfirmTableViewCell> PaymentConfirmTableViewCell::create(std::string reuseIdentifier) {
    return std::make_shared<PaymentConfirmTableViewCell>(std::move(reuseIdentifier));
}

// All the texts are set on each call, so a reused cell keeps nothing from its earlier ticket. Both
// count lines show even when one is 0.
void PaymentConfirmTableViewCell::configureCell(const TravelSightInfo& ticket, const GNTicketCountModel& count,
                                                const ui::IndexPath&, bool isOriginal) {
    lblTicketName->setText(ticket.ticketName.value_or(""));
    lblDays->setText("使用天数:" + ticket.days.value_or("") + "天");
    lblCountAdult->setText("成人票  " + std::to_string(count.countAdilt) + " 张");
    lblCountChild->setText("儿童票  " + std::to_string(count.countChild) + " 张");
    // The regular price is one sum of money; the member price is written as money plus coupons.
    // The helpers are the ones behind memberMoney and computeTotals, so the rows add up to what is
    // charged.
    if (isOriginal)
        lblSubtotal->setText("小计:￥" + regularOf(ticket, count).text());
    else
        lblSubtotal->setText("小计:￥" + memberMoneyOf(ticket, count).text() + "+" +
                             memberCouponsOf(ticket, count).plainText() + "现金券");
}

void PaymentConfirmTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Leaves 12.5 on each side. The card runs from 10 to 170, which is the usual ticket row height
    // in heightForRowAtIndexPath, so changing one means changing the other.
    const double w = contentView()->bounds().width() - 25;
    vieWhitewBackground->setFrame({12.5, 10, w, 160});
    lblTicketName->setFrame({12, 12, w - 24, 22});
    lblDays->setFrame({12, 38, w - 24, 16});
    lblCountAdult->setFrame({12, 66, w - 24, 20});
    lblCountChild->setFrame({12, 92, w - 24, 20});
    lblSubtotal->setFrame({12, 124, w - 24, 22});
}

PaymentConfirmViewController::PaymentConfirmViewController() { pageName = "PagePaymentConfirmViewController"; }

PaymentConfirmViewController::~PaymentConfirmViewController() {
    if (travelBuyRequest) travelBuyRequest->cancel();
    // There is no table if the view never loaded. Otherwise it is detached, so it cannot call back
    // into a screen that is going away.
    if (tbTickets) {
        tbTickets->setDelegate({});
        tbTickets->setDataSource({});
    }
}

void PaymentConfirmViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(colorFromHexText("f1f1f1"));
    setView(v);
}

void PaymentConfirmViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("确认付款信息");
    const double w = view()->bounds().width(), h = view()->bounds().height();
    tbTickets = ui::TableView::create(gfx::Rect{0, 0, w, h - 50}, ui::TableViewStyle::Grouped);
    tbTickets->setBackgroundColor(colorFromHexText("f1f1f1"));
    tbTickets->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tbTickets->setTableFooterView(ui::View::create(gfx::Rect{0, 0, w, 0.0001}));
    tbTickets->testId = "confirm.table";
    view()->addSubview(tbTickets);

    auto bar = ui::View::create(gfx::Rect{0, h - 50, w, 50});
    bar->setBackgroundColor(gfx::Color::white());
    auto line = ui::View::create(gfx::Rect{0, 0, w, 0.5});
    line->setBackgroundColor(colorFromHexText("dedede"));
    bar->addSubview(line);
    lblAllPrice = confirmLabel(15, gfx::Color::rgb255(184, 0, 0));
    lblAllPrice->setFrame({12.5, 4, w - 12.5 - 110, 24});
    lblAllPrice->testId = "confirm.total";
    bar->addSubview(lblAllPrice);
    lblSaveWord = confirmLabel(11, colorFromHexText("606060"));
    lblSaveWord->setFrame({12.5, 28, 70, 18});
    lblSaveWord->setText("会员价已省:￥");
    bar->addSubview(lblSaveWord);
    btnSavePrice = ui::Button::createWithType(ui::ButtonType::Custom);
    btnSavePrice->setFrame({82.5, 28, 90, 18});
    btnSavePrice->setFont(gfx::Font::system(11));
    btnSavePrice->setTitleColorForState(colorFromHexText("317ee7"), ui::ControlStateBit::Normal);
    btnSavePrice->titleLabel()->setTextAlignment(gfx::TextAlignment::Left);
    btnSavePrice->userInteractionEnabled = false;
    bar->addSubview(btnSavePrice);
    payButton = ui::Button::createWithType(ui::ButtonType::Custom);
    payButton->setFrame({w - 100, 0, 100, 50});
    payButton->setBackgroundColor(gfx::Color::rgb255(184, 0, 0));
    payButton->setTitleForState(std::string("确认付款"), ui::ControlStateBit::Normal);
    payButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    payButton->setFont(gfx::Font::system(16));
    payButton->addTarget(self<PaymentConfirmViewController>(), &PaymentConfirmViewController::btnPaymentClick,
                         ui::ControlEvent::TouchUpInside);
    bar->addSubview(payButton);
    view()->addSubview(bar);

    // With nothing to show, the table gets no data source and arrRequestPost stays empty, which
    // makes btnPaymentClick return at once.
    if (dicTicketSelected.empty() || !ticketsModel) return;
    for (const auto& [key, count] : dicTicketSelected) {
        if (count.countAdilt <= 0 && count.countChild <= 0) continue;
        // Keys are positions in tickets written in decimal; std::stoul throws on text that holds
        // no leading number. They must be in plain form, since the totals look them up again
        // through std::to_string: "03" would be read as 3 and then sought as "3".
        const size_t index = static_cast<size_t>(std::stoul(key));
        // Positions past the end are dropped here, so the code that later reads arrCountSelected
        // can index tickets without a check.
        if (index >= ticketsModel->tickets.size()) continue;
        arrCountSelected.push_back(static_cast<int64_t>(index));
        arrRequestPost.push_back(
            *TravelPurchaseRequestTicket::lineFor(*ticketsModel->tickets[index], count.countAdilt, count.countChild));
    }
    // As text "10" comes before "2", so the positions are sorted as numbers to give the rows the
    // order of the ticket list. arrRequestPost is not sorted with them, so the two must not be
    // matched by position.
    std::sort(arrCountSelected.begin(), arrCountSelected.end());
    tbTickets->setDataSource(weakSelf<PaymentConfirmViewController>());
    tbTickets->setDelegate(weakSelf<PaymentConfirmViewController>());
    // Comes last because it reloads the table and works out the totals from the arrays filled
    // above. The page opens at the member price, type 1.
    choosePriceType(1);
}

void PaymentConfirmViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    const bool back = appearedOnce_;
    appearedOnce_ = true;
    // Back from the coupon-shortage notice: the regular price is the way left.
    if (back && isCouponInadequatePopBack) {
        isCouponInadequatePopBack = false;
        choosePriceType(2);
    }
}

// Adds up the money part for the chosen tickets, or gives zero without a model. at() throws on a
// missing key; arrCountSelected was built from the same map, so the map must not lose entries
// afterwards.
Money PaymentConfirmViewController::memberMoney() const {
    Money m;
    if (!ticketsModel) return m;
    for (int64_t i : arrCountSelected)
        m += memberMoneyOf(*ticketsModel->tickets[static_cast<size_t>(i)], dicTicketSelected.at(std::to_string(i)));
    return m;
}

Money PaymentConfirmViewController::memberCoupons() const {
    Money m;
    if (!ticketsModel) return m;
    for (int64_t i : arrCountSelected)
        m += memberCouponsOf(*ticketsModel->tickets[static_cast<size_t>(i)], dicTicketSelected.at(std::to_string(i)));
    return m;
}

// For the regular price this returns the sum that computeTotals stored, so computeTotals must have
// run since the selection was made; the member price is added up anew.
Money PaymentConfirmViewController::amountToPay() const { return payType == 2 ? fOriginalAllPrice : memberMoney(); }

// Switches the price type and redraws what depends on it, so that the marks, the subtotals, the
// saving and the total change together. Type 1 is the member price and 2 the regular one; the
// saving shows for 1.
void PaymentConfirmViewController::choosePriceType(int64_t type) {
    payType = type;
    btnSavePrice->setHidden(payType != 1);
    lblSaveWord->setHidden(payType != 1);
    tbTickets->reloadData();
    computeTotals();
}

void PaymentConfirmViewController::computeTotals() {
    Money regular;
    if (ticketsModel)
        for (int64_t i : arrCountSelected)
            regular +=
                regularOf(*ticketsModel->tickets[static_cast<size_t>(i)], dicTicketSelected.at(std::to_string(i)));
    fOriginalAllPrice = regular;
    if (payType == 1) {
        // The saving counts money alone: 300 regular against 240 and 20 in coupons shows 60.
        btnSavePrice->setTitleForState((regular - memberMoney()).text(), ui::ControlStateBit::Normal);
        // The total shown comes from strAllPrice and strAllCoupon as they stand, while the charge
        // comes from memberMoney(), so both must describe the same selection.
        lblAllPrice->setText(strAllPrice + "+" + strAllCoupon + "现金券");
    } else {
        lblAllPrice->setText("￥" + regular.text());
    }
}

void PaymentConfirmViewController::btnPaymentClick(ui::Control&) {
    // One order at a time: a second tap while the first is placed does nothing.
    if (submitting || arrRequestPost.empty() || !ticketsModel) return;
    auto user = KXUserInfo::getUserInfo();
    if (travelBuyRequest) travelBuyRequest->cancel();
    travelBuyRequest = TravelPurchaseRequest::create();
    local::prepareEnvelope(*travelBuyRequest, TravelPurchaseRequest::url());
    travelBuyRequest->userId = user && user->userId ? *user->userId : "";
    travelBuyRequest->merId = ticketsModel->merId.value_or("");
    travelBuyRequest->cardNo = user && user->number ? *user->number : "";
    travelBuyRequest->priceType = std::to_string(payType);
    travelBuyRequest->merchantName = ticketsModel->touristName.value_or("");
    travelBuyRequest->userName = user && user->realName ? *user->realName : "";
    travelBuyRequest->userDate = strSeletedDate;
    travelBuyRequest->tickets = arrRequestPost;
    const int64_t level = user ? user->userLevel : 0;
    std::weak_ptr<PaymentConfirmViewController> weak = weakSelf<PaymentConfirmViewController>();
    sendBusy(
        travelBuyRequest, self(), [this](bool busy) { submitting = busy; },
        [weak, level](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            if (!me) return;
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                return;
            }
            const auto& reply = r.response->jsonDic;
            const auto msg = local::envelopeMessage(reply);
            if (!local::envelopeSucceeded(reply)) {
                // A shortage of coupons is told apart by the exact text of the message; with other
                // wording it would end in the plain toast below.
                if (msg == std::string("现金券不足")) {
                    me->isCouponInadequatePopBack = true;
                    std::shared_ptr<ui::ViewController> notice;
                    if (level != 0)
                        notice = ScreenRegistry::shared().make(screens::kNormalLeak);
                    else
                        notice = KXExperienceLeakViewController::create();
                    if (auto nav = me->navigationController(); nav && notice) nav->pushViewController(notice, true);
                    return;
                }
                ui::Hud::showToast(msg.value_or("生成订单失败"));
                return;
            }
            const fnd::Value* data = local::objectAt(reply, "data");
            auto answer = data ? GNOrderNumModel::fromDictionary(*data) : nullptr;
            // A reply marked successful but without a readable data object counts as a failure,
            // since gotoPay needs the order numbers in it.
            if (!answer) {
                ui::Hud::showToast("生成订单失败");
                return;
            }
            me->gotoPay(answer);
        });
}

void PaymentConfirmViewController::gotoPay(const std::shared_ptr<GNOrderNumModel>& answer) {
    orderResult = answer;
    const Money amount = amountToPay();
    // An order of cash coupons alone is settled when it is placed: nothing is left for the cashier.
    if (amount.isZero()) {
        pushPaySuccess();
        return;
    }
    const std::string trade = answer->c2b_trade_no.value_or("");
    auto order = KXAlipayOrder::withMerchant();
    order->tradeNO = trade;
    order->productName = "【锦葵坊】O2O旅游购票订单: " + trade;
    order->productDescription = order->productName;
    // The same sum goes to the cashier twice, as text in the order and as Money, so both must come
    // from amount.
    order->amount = amount.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(order);
    cashier->setAmountMoney(amount);
    // Cash coupons are spent only at the member price; the regular price is money alone.
    cashier->point = payType == 1 ? memberCoupons() : Money();
    cashier->setOrderID(answer->c2b_order_id.value_or(""));
    cashier->setOrderCode(trade);
    cashier->setType(8);
    cashier->O2OpayType = 1;
    std::weak_ptr<PaymentConfirmViewController> weak = weakSelf<PaymentConfirmViewController>();
    // Success at the cashier comes back here to open the result page. The weak capture keeps the
    // cashier from holding this screen alive.
    cashier->travelTicketsPaymentSuccess = [weak] {
        if (auto me = weak.lock()) me->pushPaySuccess();
    };
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

// Reached from gotoPay when no money is due and from the cashier's callback otherwise; both come
// after orderResult is stored.
void PaymentConfirmViewController::pushPaySuccess() {
    if (!orderResult || !ticketsModel) return;
    auto result = TicketPaySuccessViewController::create();
    result->setArrCountSelected(arrCountSelected);
    result->setArrTicketsList(ticketsModel->tickets);
    result->setDicTicketSelected(dicTicketSelected);
    result->setStrScenicName(ticketsModel->touristName.value_or(""));
    // Copied from the label, so it has the wording computeTotals gave it for the current type,
    // with the coupons at the member price.
    result->setStrPaymentPrice(lblAllPrice->text());
    result->setStrAllPrice(payType == 2 ? "￥" + fOriginalAllPrice.text() : strAllPrice);
    result->setStrTicketDate(strSeletedDate);
    result->setOrderModel(orderResult);
    // At the regular price the hidden button still has its title from the member price, so the
    // saving is passed on for type 1 alone.
    if (payType == 1) result->setStrSavePrce(btnSavePrice->titleForState(ui::ControlStateBit::Normal).value_or(""));
    result->setO2O_OrderNo(orderResult->o2o_trade_no.value_or(""));
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

int PaymentConfirmViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // Section 0 has a header and one row per chosen ticket, the other a header and the two prices:
    // with 2 tickets that is 3 rows in each.
    return section == 0 ? 1 + static_cast<int>(arrCountSelected.size()) : 3;
}

std::shared_ptr<ui::TableViewCell> PaymentConfirmViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    if (ip.row == 0) {
        auto header = std::dynamic_pointer_cast<travel::TicketHeaderCell>(table.dequeueReusableCell(kHeaderRowId));
        if (!header) header = travel::TicketHeaderCell::create(kHeaderRowId);
        header->tapArea->setHidden(true);
        if (ip.section == 0)
            header->configure("ticketlist", "购票", "票使用日期:" + strSeletedDate);
        else
            header->configure("payment", "支付类型", "");
        return header;
    }
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<PaymentConfirmTableViewCell>(
            table.dequeueReusableCell(PaymentConfirmTableViewCell::kReuseId));
        if (!cell) cell = PaymentConfirmTableViewCell::create();
        // Row 0 is the header, so row 1 shows arrCountSelected[0]; the value found there is the
        // position in tickets and, as text, the key to the counts.
        const int64_t index = arrCountSelected[static_cast<size_t>(ip.row - 1)];
        cell->configureCell(*ticketsModel->tickets[static_cast<size_t>(index)],
                            dicTicketSelected.at(std::to_string(index)), ip, payType == 2);
        return cell;
    }
    auto cell = table.dequeueReusableCell(kPriceRowId);
    if (!cell) {
        // What stays the same is built once; the text and the mark below are set on each call
        // because a reused cell may come from the other row.
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kPriceRowId);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->textLabel()->setFont(gfx::Font::system(14));
        cell->textLabel()->setTextColor(colorFromHexText("343434"));
        auto mark = ui::ImageView::create(gfx::Rect{0, 0, 20, 20});
        cell->setAccessoryView(mark);
        auto line = ui::View::create(gfx::Rect{0, 43.5, MainScreen::bounds().width(), 0.5});
        line->setBackgroundColor(colorFromHexText("dedede"));
        cell->contentView()->addSubview(line);
    }
    // Row numbers double as price types, 1 member and 2 regular, so the row equal to payType gets
    // the selected mark. didSelectRowAtIndexPath passes the row on as the type, so moving the rows
    // would change what is charged.
    cell->textLabel()->setText(ip.row == 1 ? "会员价" : "原价");
    if (auto mark = std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView()))
        mark->setImage(gfx::imageNamed(ip.row == payType ? "choosePriceTypeSeleted" : "choosePriceType"));
    return cell;
}

double PaymentConfirmViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row == 0) return travel::TicketHeaderCell::kHeight;
    if (ip.section == 1) return 44;
    // The last ticket row has the number size(), as the header takes 0. It gets 10 more, which
    // leaves a gap under the last card equal to the one above it.
    return ip.row == static_cast<int>(arrCountSelected.size()) ? 180 : 170;
}

void PaymentConfirmViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section != 1 || ip.row == 0) return;
    choosePriceType(ip.row);
}
