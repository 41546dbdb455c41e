/*
 * Runs the order confirmation from the chosen goods to a placed order. The table shows the address
 * in section 0 and one store in each later section, and the edits made there (folding, delivery
 * option, message) live in the store groups of storeList, from which cells, totals and the
 * submission are read back. A new address clears the delivery options, because they depend on it.
 * didCommitOrder builds the request from the groups, answerSubmission sorts the reply, and after a
 * success goPay or checkOrders replaces this screen on the navigation stack. The list must be set
 * before the view loads, since viewDidLoad computes the first totals.
 */
#include "mall/order/KXMallFullOrderViewController.h"

#include <algorithm>

#include "HttpKit/Payment/KXAlipayOrder.h"
#include "account/membership/KXExperienceLeakViewController.h"
#include "address/KXDeliveryAddressViewController.h"
#include "core/KXAnalyticsManager.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/order/KXMallFullOrderGoodsInfoCell.h"
#include "mall/order/KXMallOrderAddressCell.h"
#include "mall/order/KXMallOrderGuestbookCell.h"
#include "mall/order/KXMallOrderListViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ca/Layer.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kFullOrderPage = "PageKXMallFullOrderViewController";

void fullOrderEvent(const char* id, const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
    sdk::SocialService::shared().event(id, attributes);
}
}  // namespace

KXMallFullOrderViewController::KXMallFullOrderViewController() { setTitle("确定订单"); }

KXMallFullOrderViewController::~KXMallFullOrderViewController() {
    // Cancelling takes the loading indicator down; later replies are dropped.
    if (addressRequest) addressRequest->cancel();
    if (submitRequest) submitRequest->cancel();
}

void KXMallFullOrderViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    // The table stops 44 above the bottom edge, the height of the bar added below, so its last
    // rows are not covered.
    tableView =
        ui::TableView::create(gfx::Rect{0, 0, screen.width(), v->bounds().height() - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // The controller owns the table, the bar and the expand view, so they get only weak references
    // back to it; strong ones would form a cycle.
    tableView->setDataSource(weakSelf<KXMallFullOrderViewController>());
    tableView->setDelegate(weakSelf<KXMallFullOrderViewController>());
    v->addSubview(tableView);
    toolView = KXMallFullOrderToolView::initWithFrame(gfx::Rect{0, v->bounds().height() - 44, screen.width(), 44});
    toolView->delegate = weakSelf<KXMallFullOrderViewController>();
    v->addSubview(toolView);
    // This view is not added to the screen here: the table takes it as the footer of section 0,
    // whose height of 40 matches this frame.
    expandView = KXMallOrderExpandSectionView::initWithFrame(gfx::Rect{0, 0, screen.width(), 40});
    expandView->delegate = weakSelf<KXMallFullOrderViewController>();
}

void KXMallFullOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kFullOrderPage;
    addressRequest = KXGetAdressListRequest::create();
    if (auto user = KXUserInfo::getUserInfo()) addressRequest->userId = user->userId.value_or("");
    // The reply only supplies a default, the first address of the list. On an error or an empty
    // list adressInfo stays null, and a tap on a delivery row then asks for an address first. The
    // weak capture lets the screen go away while the request is on its way.
    addressRequest->sendReuqest([weak = weakSelf<KXMallFullOrderViewController>()](
                                    const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        if (!self || error) return;
        auto reply = r.as<KXGetAdressListResponse>();
        if (!reply || !reply->addressList || reply->addressList->empty()) return;
        // An address the member picked meanwhile stays.
        if (self->adressInfo) return;
        self->adressInfo = reply->addressList->front();
        self->tableView->reloadData();
    });
    // The totals come from the store groups alone, so they need not wait for the address.
    calculateTotal();
}

void KXMallFullOrderViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Ending the edit here makes an open message field report its end, which stores the text in
    // its group before the screen is covered or left.
    view()->endEditing(true);
}

// Adds up the subtotals of the ticked lines only: ticked lines of 30 and 20 beside an unticked one
// of 15 give 50. A group with no ticked line gives the empty Money.
Money KXMallFullOrderViewController::storeGoodsAmount(const KXMallCartShopInfo& group) {
    Money goods;
    for (const auto& line : group.goods)
        if (line->isSelect) goods += Money::leading(line->subTotal);
    return goods;
}

// Sums the groups afresh instead of adjusting the old total, so it can be called after any change
// without counting something twice. Whoever changes an address or a delivery option has to call
// it, as the groups do not report changes.
void KXMallFullOrderViewController::calculateTotal() {
    Money money;
    int64_t points = 0;
    for (const auto& group : storeList) {
        money += group->totalPrice();
        points += group->totalPoint();
    }
    totalQueryAmount = money;
    toolView->setPrice(money);
    toolView->setPoint(points);
}

// Section 0 is the address, so section n shows storeList[n - 1]. The same shift by one is used
// wherever a section or a field's tag is turned into a store.
int KXMallFullOrderViewController::numberOfSectionsInTableView(ui::TableView&) {
    return 1 + static_cast<int>(storeList.size());
}

int KXMallFullOrderViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    if (section > static_cast<int>(storeList.size())) return 0;
    const auto& group = storeList[static_cast<size_t>(section - 1)];
    // A group's isSelect is its fold flag on this screen. An open store has its goods plus two
    // rows: with two goods, rows 0 and 1 are goods, row 2 is the delivery option and row 3 the
    // message. A folded store has no rows and keeps only its header.
    return group->isSelect ? static_cast<int>(group->goods.size()) + 2 : 0;
}

double KXMallFullOrderViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) return KXMallOrderAddressCell::heightFor(adressInfo, table.bounds().width());
    const auto& group = storeList[static_cast<size_t>(ip.section - 1)];
    // Goods rows come first and are 106 high; the delivery and message rows after them are 44.
    // This split must match the one in cellForRowAtIndexPath.
    return ip.row < static_cast<int>(group->goods.size()) ? 106 : 44;
}

double KXMallFullOrderViewController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 0 ? 6 : 60;
}
double KXMallFullOrderViewController::heightForFooterInSection(ui::TableView&, int section) {
    return section == 0 ? 40 : 0;
}

std::shared_ptr<ui::View> KXMallFullOrderViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section == 0) return ui::View::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 6});
    // The lookup inserts a null entry on first use, and the reference lets the new header be
    // stored straight into the map. Later requests for the section get the same header back, so
    // the store is set again each time below to refresh what it shows.
    auto& header = sectionsView[section];
    if (!header) {
        header = KXMallFullOrderSectionView::initWithFrame(gfx::Rect{0, 0, MainScreen::bounds().width(), 60});
        header->tag = section;
        header->delegate = weakSelf<KXMallFullOrderViewController>();
    }
    header->setStore(storeList[static_cast<size_t>(section - 1)]);
    header->testId = "order-store-" + storeList[static_cast<size_t>(section - 1)]->store_id.value_or("");
    return header;
}

std::shared_ptr<ui::View> KXMallFullOrderViewController::viewForFooterInSection(ui::TableView&, int section) {
    return section == 0 ? expandView : nullptr;
}

std::shared_ptr<ui::TableViewCell> KXMallFullOrderViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXMallOrderAddressCell>(table.dequeueReusableCell("addressCell"));
        if (!cell) cell = std::make_shared<KXMallOrderAddressCell>("addressCell");
        cell->setAdressInfo(adressInfo);
        cell->setSeparatorLeftInset(0);
        cell->layer()->setBorderColor(gfx::Color::red());
        // Both branches set the border, because the cell is reused: without the zero case the red
        // frame would remain after the alarm is cleared.
        cell->layer()->setBorderWidth(addressAlarm ? 2 : 0);
        cell->layer()->setCornerRadius(addressAlarm ? 2 : 0);
        return cell;
    }
    const auto& group = storeList[static_cast<size_t>(ip.section - 1)];
    const int lines = static_cast<int>(group->goods.size());
    std::shared_ptr<KXBaseLineCell> out;
    if (ip.row < lines) {
        auto cell = std::dynamic_pointer_cast<KXMallFullOrderGoodsInfoCell>(table.dequeueReusableCell("goodsCell"));
        if (!cell) cell = std::make_shared<KXMallFullOrderGoodsInfoCell>("goodsCell");
        cell->setGoodsInfo(group->goods[static_cast<size_t>(ip.row)]);
        out = cell;
    } else if (ip.row == lines) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("deliveryCell"));
        if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "deliveryCell");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(gfx::Font::system(14));
        cell->detailTextLabel()->setFont(gfx::Font::system(14));
        cell->textLabel()->setText("配送方式:");
        // The string stays empty when no option is chosen, and it is still written to the label,
        // which wipes the text a reused cell had from another store. With an option, a price of 10
        // adds the freight amount after the name, and a price that is not positive adds \"免运费\".
        std::string detail;
        if (const auto& e = group->expressInfo)
            detail = e->expressName.value_or("") + (e->price.isPositive() ? "  运费：¥" + e->price.text() : "  免运费");
        cell->detailTextLabel()->setText(detail);
        cell->testId = "order-delivery-" + group->store_id.value_or("");
        out = cell;
    } else {
        auto cell = std::dynamic_pointer_cast<KXMallOrderGuestbookCell>(table.dequeueReusableCell("guestbookCell"));
        if (!cell) cell = std::make_shared<KXMallOrderGuestbookCell>("guestbookCell");
        // The tag is how the text field callbacks find the store, so it has to be set on every
        // reuse, together with that store's saved message.
        cell->guestbookField->tag = ip.section;
        cell->guestbookField->setText(group->guestbook.value_or(""));
        cell->guestbookField->testId = "order-message-" + group->store_id.value_or("");
        cell->setFieldDelegate(weakSelf<KXMallFullOrderViewController>());
        out = cell;
    }
    // The last row of a section draws its line across.
    out->setSeparatorLeftInset(ip.row == lines + 1 ? 0 : 16);
    return out;
}

void KXMallFullOrderViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section == 0) {
        fullOrderEvent("v430_shangcheng_querendingdan_shouhuoxinxilan_jishu");
        auto book = KXDeliveryAddressViewController::create();
        book->navbarTheme = navbarTheme;
        book->delegate = weakSelf<KXMallFullOrderViewController>();
        book->type = 1;
        if (auto nav = navigationController()) nav->pushViewController(book, true);
        return;
    }
    fullOrderEvent("v430_shangcheng_querendingdan_peisongfangshilan_jishu");
    if (ip.section > static_cast<int>(storeList.size())) return;
    const auto& group = storeList[static_cast<size_t>(ip.section - 1)];
    // Only the row right after the goods opens the delivery picker; taps on goods and on the
    // message row end here.
    if (ip.row != static_cast<int>(group->goods.size())) return;
    // The picker is given the address to work with, so without one the member is told to choose it
    // first and nothing is opened.
    if (!adressInfo) {
        goodsAdressAlert =
            ui::AlertView::createWith("提示", "请选择您的收货地址之后再选择物流", {}, std::string("确定"));
        goodsAdressAlert->showWithCompletion([](ui::AlertView&, int) {
            fullOrderEvent("v430_shangcheng_querendingdan_peisongfangshixuanzefuceng_querenanniu_jishu");
        });
        return;
    }
    auto picker = KXExpressSelectViewController::create();
    picker->address = adressInfo;
    // The picker gets the shared group itself, not a copy, so a change made to it there shows in
    // this table.
    picker->storeInfo = group;
    // The freight is that of this store's goods, not of the whole order.
    picker->price = storeGoodsAmount(*group);
    picker->delegate = weakSelf<KXMallFullOrderViewController>();
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void KXMallFullOrderViewController::getAdress(const std::shared_ptr<KXAddressInfo>& info) {
    // The comparison is by pointer: picking the very same object keeps the delivery options, while
    // another object with equal contents counts as a new address.
    if (!info || info == adressInfo) return;
    addressAlarm = false;
    adressInfo = info;
    // Delivery options depend on the address: they are chosen again.
    for (const auto& group : storeList) group->expressInfo.reset();
    toolView->setHasExpress(false);
    // The groups have just lost their options, so the totals are taken again before the table is
    // redrawn.
    calculateTotal();
    tableView->reloadData();
}

// The option passed in is not stored here. The table and the totals read each group's expressInfo,
// so it must already be set on the group when this is called.
void KXMallFullOrderViewController::didSelectExperss(const std::shared_ptr<KXExpressInfo>&) {
    tableView->reloadData();
    toolView->setHasExpress(true);
    calculateTotal();
}

void KXMallFullOrderViewController::didExpandCellWithSection(int section) {
    // Section 0 is the address and cannot fold. The fold flag is not changed here either: the
    // reload asks for the row count again, so isSelect must hold its new value before this call.
    if (section < 1 || section > static_cast<int>(storeList.size())) return;
    tableView->reloadSections({section}, ui::TableViewRowAnimation::Automatic);
}

void KXMallFullOrderViewController::didExpandAllCell(bool expand) {
    for (const auto& group : storeList) group->isSelect = expand;
    tableView->reloadData();
}

void KXMallFullOrderViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (field.tag < 1 || field.tag > static_cast<int>(storeList.size())) return;
    // Scrolls so that the bottom of the store's section, where its message row is, lies this far
    // below the top of the table. A section starting at 300 with one goods line is 60 + 106 + 44 +
    // 44 = 254 high, so with a gap of 214 the offset becomes 554 - 214 = 340. Sections near the
    // top would give a negative offset, hence the limit at 0.
    double gap = MainScreen::bounds().height() <= 480 ? 164 : 214;
    auto section = tableView->rectForSection(field.tag);
    double y = std::max(0.0, section.y() + section.height() - gap);
    tableView->setContentOffsetAnimated({0, y}, true);
}

void KXMallFullOrderViewController::textFieldDidEndEditing(ui::TextField& field) {
    std::string text = field.text();
    if (!text.empty()) fullOrderEvent("v430_shangcheng_querendingdan_maijialiuyanlan_jishu");
    if (field.tag < 1 || field.tag > static_cast<int>(storeList.size())) return;
    // The group keeps the text because cells are reused and take it back from there. An empty text
    // is stored too, so a message can be deleted.
    storeList[static_cast<size_t>(field.tag - 1)]->guestbook = text;
}

bool KXMallFullOrderViewController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up focus comes first, so the message is stored through the end-of-edit callback. The
    // list then moves back by 254, but not above its top: an offset of 340 becomes 86, and 100
    // becomes 0.
    field.resignFirstResponder();
    auto offset = tableView->contentOffset();
    tableView->setContentOffsetAnimated({0, std::max(0.0, offset.y - 254)}, true);
    return true;
}

void KXMallFullOrderViewController::didCommitOrder() {
    // One submission at a time, and none once the order exists.
    if (submitting || submitted) return;
    // This has to come before the request is built: it closes an open message field, and only then
    // is the text being typed in its store group.
    view()->endEditing(true);
    std::string stores;
    for (const auto& group : storeList) stores += (stores.empty() ? "" : ",") + group->store_id.value_or("");
    fullOrderEvent("v430_shangcheng_querendingdan_dibu_querenanniu_jishu", {{"ProudctID", "[" + stores + "]"}});
    // Filled in by the request builder below. If it stays false, the member is asked for a
    // delivery option and nothing is sent; submitting is still false, so the button can be tapped
    // again.
    bool isSelect = false;
    auto request = KXMallSubmitOrderRequest::requestWithStoreListIsSelectExpress(storeList, &isSelect);
    if (!request || !isSelect) {
        ui::AlertView::createWith("提示", "请选择配送的物流", {}, std::string("确定"))->show();
        return;
    }
    // Kept in a member so that the destructor can cancel it.
    submitRequest = request;
    submitRequest->userAddressId = adressInfo ? adressInfo->addr_id : std::nullopt;
    submitRequest->isCommonlyAddress = false;
    sendBusy(
        submitRequest, self(),
        [this](bool busy) {
            submitting = busy;
            // Checking submitted as well makes the order of the two callbacks irrelevant: the end
            // of the busy state cannot switch the button back on once the order is placed.
            toolView->setCommitEnabled(!busy && !submitted);
        },
        [this](const RequestResult& r, const std::optional<fnd::Error>& error) { answerSubmission(r, error); });

    std::vector<std::shared_ptr<KXOrderItem>> items;
    for (const auto& group : storeList)
        for (const auto& line : group->goods) {
            // Lines that are not ticked or have no SKU are left out of the analytics event; the
            // request above has been built independently of this list.
            if (!line->isSelect || !line->productSKUId) continue;
            auto item = KXOrderItem::create();
            item->item_code = line->productId;
            item->sku_code = line->productSKUId;
            item->quantity = line->quantity;
            item->vtr_price = line->salePrice;
            items.push_back(item);
        }
    KXAnalyticsManager::create()->purchaseEventWith(items);
}

// Sorts the reply in a fixed order: success first, then the one code that opens another screen
// instead of an alert, and last the errors shown as text. The first two return early, so one reply
// leads to only one of these.
void KXMallFullOrderViewController::answerSubmission(const RequestResult& r, const std::optional<fnd::Error>& error) {
    auto reply = r.as<KXMallSubmitOrderResponse>();
    if (reply && reply->status == 200) {
        // Set before the alert appears, so that didCommitOrder already refuses a second order
        // while the member decides where to go.
        submitted = true;
        toolView->setCommitEnabled(false);
        orderGoods = reply->orderList;
        auto alert = ui::AlertView::createWith("提示", "订单提交成功", {}, std::nullopt, {"去支付", "查看订单"});
        alert->showWithCompletion([weak = weakSelf<KXMallFullOrderViewController>()](ui::AlertView&, int index) {
            auto self = weak.lock();
            if (!self) return;
            if (index == 0)
                self->goPay();
            else
                self->checkOrders();
        });
        return;
    }
    if (r.response && r.response->code == 29901002) {
        auto user = KXUserInfo::getUserInfo();
        std::shared_ptr<ui::ViewController> prompt;
        // Level 0 gets its own screen; any other level, and also a missing user, gets the one made
        // by the registry.
        if (user && user->userLevel == 0)
            prompt = KXExperienceLeakViewController::create();
        else
            prompt = ScreenRegistry::shared().make(screens::kNormalLeak);
        if (auto nav = navigationController(); nav && prompt) nav->pushViewController(prompt, true);
        return;
    }
    if (!error) return;
    if (r.response && (r.response->code == 29901036 || r.response->code == 29901037)) {
        // For these two codes the address cell is framed in red in addition to the alert. The
        // frame stays until getAdress receives a different address.
        addressAlarm = true;
        tableView->reloadData();
    }
    ui::AlertView::createWith("提示", error->domain, {}, std::string("确定"))->show();
}

void KXMallFullOrderViewController::leaveFor(const std::shared_ptr<ui::ViewController>& next) {
    auto nav = navigationController();
    if (!nav) return;
    // The placed order's confirmation leaves the stack: going back never offers it again.
    auto stack = nav->viewControllers();
    // Taking this screen out and adding the next one in a single change turns a stack of cart and
    // confirmation into cart and cashier.
    stack.erase(std::remove(stack.begin(), stack.end(), self()), stack.end());
    stack.push_back(next);
    nav->setViewControllers(stack, true);
}

void KXMallFullOrderViewController::goPay() {
    // The order data comes only from a successful reply; without it there is nothing to pay and
    // the screen stays.
    if (!orderGoods) return;
    const auto& order = *orderGoods;
    std::string code = order.orderCode.value_or("");
    auto alipay = KXAlipayOrder::withMerchant();
    alipay->tradeNO = code;
    alipay->productName = "【锦葵坊商城】商城订单: " + code;
    alipay->productDescription = alipay->productName;
    // The same pay amount goes to the payment order as text and to the cashier as Money below.
    // Both are read from orderPayAmount and must stay equal, while the coupons travel separately
    // in point.
    alipay->amount = Money::leading(order.orderPayAmount).text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(alipay);
    cashier->amountMoney = Money::leading(order.orderPayAmount);
    cashier->point = Money::leading(order.orderTbAmount);
    cashier->orderID = order.orderId.value_or("");
    cashier->orderCode = code;
    cashier->type = 1;
    cashier->adressInfo = adressInfo;
    leaveFor(cashier);
}

void KXMallFullOrderViewController::checkOrders() {
    auto orders = KXMallOrderListViewController::create();
    orders->setTitle("商城订单");
    leaveFor(orders);
}
