/*
 * Runs the member's mall order list: it loads orders page by page, shows each as a table section
 * that folds, and carries out the actions of its buttons. orderList and
 * isShowChildOrderStatusOfAllSections run in parallel, one flag per order at the same index, so
 * both must change together and in step with the table's sections. isLoading is shared by the list
 * load and the cancel, delete and confirm requests, and holds back a new one while another runs. A
 * button's action first stores its order in handleOrder, which the later dialog and reply handlers
 * read.
 */
#include "mall/order/KXMallOrderListViewController.h"

#include <algorithm>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Payment/KXAlipayOrder.h"
#include "core/Money.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/TabContainer.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "mall/order/KXMallOrderHandleCell.h"
#include "mall/order/KXMallOrderListGoodsCell.h"
#include "mall/order/KXMallOrderListPriceCell.h"
#include "mall/order/KXMallOrderListStatusCell.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Queue.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"

namespace {
constexpr const char* kOrderListPage = "PageKXMallOrderListViewController";
constexpr const char* kStatusCellId = "orderStatusCellId";
constexpr const char* kAmountCellId = "amountCellId";
constexpr const char* kChildCellId = "statusInfoCellId";
constexpr const char* kHandleCellId = "statusHandleCellId";
// Matched against an error's domain, which in this controller holds the text shown to the member.
constexpr const char* kNetworkFailure = "网络请求出现异常";
}  // namespace

KXMallOrderListViewController::KXMallOrderListViewController() { setTitle("商城订单"); }

// The requests are created when first needed, so some may still be null here. Their handlers hold
// a plain pointer to this controller, so whatever is still on its way is cancelled with it.
KXMallOrderListViewController::~KXMallOrderListViewController() {
    for (auto r : std::initializer_list<std::shared_ptr<RWBaseRequest>>{listRequest, cancelRequest, deleteRequest,
                                                                        confirmRequest})
        if (r) r->cancel();
}

void KXMallOrderListViewController::loadView() {
    const auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    filterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, screen.width(), 34});
    // The index of the chosen name goes to the server as the request's type, so the order of these
    // names matters: 待发货 sends 2.
    filterView->setConditions({"全部", "待付款", "待发货", "待收货"});
    filterView->addTarget(self<KXMallOrderListViewController>(), &KXMallOrderListViewController::filterOrder,
                          ui::ControlEvent::ValueChanged);
    v->addSubview(filterView);

    tableView =
        ui::TableView::create(gfx::Rect{0, 34, screen.width(), v->bounds().height() - 34}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setBackgroundView(nullptr);
    // The controller holds the table, so the table gets only weak references back; strong ones
    // would keep both alive for good.
    tableView->setDataSource(weakSelf<KXMallOrderListViewController>());
    tableView->setDelegate(weakSelf<KXMallOrderListViewController>());
    // cellForRowAtIndexPath casts the dequeued cells without a check, so the class registered
    // under each identifier must be the one it casts to.
    tableView->registerCell(kStatusCellId, [] { return KXMallOrderListStatusCell::create(kStatusCellId); });
    tableView->registerCell(kAmountCellId, [] { return KXMallOrderListPriceCell::create(kAmountCellId); });
    tableView->registerCell(kChildCellId, [] { return KXMallOrderListGoodsCell::create(kChildCellId); });
    tableView->registerCell(kHandleCellId, [] { return KXMallOrderHandleCell::create(kHandleCellId); });
    footerView = KXTableViewFooterView::create(gfx::Rect{0, 0, screen.width(), 48});
    tableView->setTableFooterView(footerView);
    v->addSubview(tableView);
    refreshHeader = ui::RefreshHeader::attachTo(tableView, [weak = weakSelf<KXMallOrderListViewController>()] {
        if (auto self = weak.lock()) self->loadNewData();
    });
}

void KXMallOrderListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kOrderListPage;
    reloadOrderData();
}

// ---- loading ----

void KXMallOrderListViewController::reloadOrderData() {
    // A page still on its way belongs to the list being dropped.
    if (listRequest) listRequest->cancel();
    pageNumber = 1;
    hasMore = true;
    // Orders and fold flags are emptied together, and the table is reloaded before the request
    // goes out, so it never asks for rows of orders that are gone. With no orders loaded, the next
    // page takes the full reload path in updateViewWithData.
    orderList.clear();
    isShowChildOrderStatusOfAllSections.clear();
    if (tableView) tableView->reloadData();
    loadOrderData();
}

void KXMallOrderListViewController::reloadMoreData() {
    // Scrolling calls this again and again near the bottom. Without the isLoading test each call
    // would raise pageNumber, and pages would be skipped.
    if (isLoading || !hasMore) return;
    pageNumber += 1;
    footerView->startLoadMore();
    loadOrderData();
}

void KXMallOrderListViewController::loadNewData() {
    // The reload is queued on the main queue, not run inside the header's callback, and the
    // controller may be gone by then, hence the weak pointer. The header is released as soon as
    // the load has been started; it doesn't wait for the reply.
    fnd::Queue::main().async([weak = weakSelf<KXMallOrderListViewController>()] {
        auto self = weak.lock();
        if (!self) return;
        self->reloadOrderData();
        self->refreshHeader->endRefreshing();
    });
}

void KXMallOrderListViewController::loadOrderData() {
    // While any request of this controller is busy the call does nothing, so callers that need the
    // list must see isLoading cleared first.
    if (isLoading) return;
    if (!listRequest) listRequest = KXMallOrderListRequest::create();
    // A fresh envelope for every page: a new time stamp and signature.
    listRequest->cancel();
    listRequest->userId = httpkit::signedInMemberId().value_or("");
    listRequest->pageNo = pageNumber;
    listRequest->pageSize = kPageSize;
    listRequest->type = filterType;
    sendBusy(
        listRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXMallOrderListResponse>();
            // Stays without a value when the reply is missing or of another type.
            // updateViewWithData treats that like an empty page and uses the error only to choose
            // its text.
            std::optional<std::vector<std::shared_ptr<KXMallOrderDetail>>> orders;
            if (reply) orders = reply->ordersArray;
            updateViewWithData(orders, error);
        });
}

// Three outcomes: records are appended; no records below a filled list leaves the list as it is
// and stops the footer; no records at all hides the table and shows the null view. reloadMoreData
// raised pageNumber before asking, so an empty page 3 sets it back to 2.
void KXMallOrderListViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXMallOrderDetail>>>& orders,
    const std::optional<fnd::Error>& error) {
    isLoading = false;
    const bool any = orders && !orders->empty();
    hasMore = any;
    // Only a page that brought records moves the list on.
    if (!any && pageNumber > 1) --pageNumber;
    if (any) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        const int loaded = static_cast<int>(orderList.size());
        // Compared before the new orders are appended, while orderList still has the old count.
        // Only if the table already shows exactly those sections can the new ones be inserted;
        // otherwise everything is reloaded.
        const bool below = loaded > 0 && tableView->numberOfSections() == loaded;
        for (const auto& order : *orders) {
            orderList.push_back(order);
            isShowChildOrderStatusOfAllSections.push_back(false);
        }
        if (!below) {
            tableView->reloadData();
            return;
        }
        // A further page: its orders go below the rows already laid out, which stay as they are.
        std::vector<int> added;
        // With 10 orders loaded and 10 more received, sections 10 to 19 are inserted.
        for (int s = loaded; s < static_cast<int>(orderList.size()); ++s) added.push_back(s);
        tableView->insertSections(added, ui::TableViewRowAnimation::None);
        return;
    }
    if (!orderList.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        footerView->stopLoadMore();
        return;
    }
    // Back to the state of a fresh list, so that paging starts at page 1 again.
    hasMore = true;
    pageNumber = 1;
    tableView->reloadData();
    tableView->setHidden(true);
    if (!nullView) {
        // Built at the first empty result and kept; later ones only change its texts and show it
        // again. A touch on it starts the list over.
        nullView = KXMallNullView::create(gfx::Rect{0, 34, view()->bounds().width(), view()->bounds().height()});
        nullView->delegate = weakSelf<KXMallOrderListViewController>();
        nullView->addTarget(
            weakSelf<KXMallOrderListViewController>(),
            [weak = weakSelf<KXMallOrderListViewController>()](ui::Control&) {
                if (auto self = weak.lock()) self->reloadOrderData();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    nullView->setHidden(false);
    nullView->setFilterype(filterType);
    // The text is chosen in this order: the known network failure gets the hint to touch and
    // reload, any other error with a text shows that text, and the rest depends on the filter.
    // Without the network failure, a touch is asked for only under the filter for all orders.
    if (error && error->domain == kNetworkFailure) {
        nullView->setNeedTouch(true);
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    } else {
        nullView->setNeedTouch(filterType == 0);
        if (error && !error->domain.empty())
            nullView->setDescInfo(error->domain);
        else
            nullView->setDescInfo(filterType == 0 ? "暂无任何订单信息" : "暂无此类订单信息");
    }
    nullView->setNeedsLayout();
}

void KXMallOrderListViewController::filterOrder(ui::Control& sender) {
    if (&sender != filterView.get()) return;
    filterType = filterView->currentIndex;
    reloadOrderData();
}

void KXMallOrderListViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    if (&sv != tableView.get()) return;
    const auto contentHeight = static_cast<float>(sv.contentSize().height);
    const auto tableHeight = static_cast<float>(sv.frame().height());
    // True once the lower edge of the table reaches the end of the rows: with content 2000 high in
    // a table of 470, from offset 1530 on. Content shorter than the table never asks for a further
    // page.
    if (contentHeight >= tableHeight && static_cast<float>(sv.contentOffset().y) >= contentHeight - tableHeight)
        reloadMoreData();
}

// ---- sections ----

bool KXMallOrderListViewController::hasActionRow(const KXMallOrderSummary& order) const {
    // Orders in either awaiting-shipment status have no buttons to offer, so their sections are
    // one row shorter.
    return order.status != mallorder::kAwaitingShipment && order.status != mallorder::kAwaitingShipmentService;
}

int KXMallOrderListViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(orderList.size());
}

int KXMallOrderListViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(orderList.size())) return 0;
    const auto& order = *orderList[static_cast<size_t>(section)];
    // Rows run in this order: status, amount, the store orders if unfolded, then the action row if
    // there is one. An order with 3 store orders and an action row has 3 rows folded and 6
    // unfolded. cellForRowAtIndexPath and heightForRowAtIndexPath rely on the same order.
    int rows = 2 + (hasActionRow(order) ? 1 : 0);
    if (isShowChildOrderStatusOfAllSections[static_cast<size_t>(section)])
        rows += static_cast<int>(order.orderItem.size());
    return rows;
}

std::shared_ptr<ui::TableViewCell> KXMallOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    const auto& order = orderList[static_cast<size_t>(ip.section)];
    const bool expanded = isShowChildOrderStatusOfAllSections[static_cast<size_t>(ip.section)];
    // Counts as 0 while folded, so row 2 is then the action row. Unfolded with 3 store orders,
    // rows 2 to 4 are theirs and row 5 holds the actions.
    const int children = expanded ? static_cast<int>(order->orderItem.size()) : 0;
    if (ip.row == 0) {
        auto cell = std::static_pointer_cast<KXMallOrderListStatusCell>(table.dequeueReusableCell(kStatusCellId));
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setMainOrderTitle(order->orderCode);
        cell->setStatusDesc(order->orderShowStatus);
        return cell;
    }
    if (ip.row == 1) {
        auto cell = std::static_pointer_cast<KXMallOrderListPriceCell>(table.dequeueReusableCell(kAmountCellId));
        cell->setOrder(order);
        // Cells are reused across orders, so the arrow is set each time from the section's own
        // flag.
        cell->setExpand(expanded);
        return cell;
    }
    if (ip.row < 2 + children) {
        auto cell = std::static_pointer_cast<KXMallOrderListGoodsCell>(table.dequeueReusableCell(kChildCellId));
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        const auto& child = order->orderItem[static_cast<size_t>(ip.row - 2)];
        cell->setChildOrderInfo(child);
        // The row shows one picture, that of the first item; a missing store order or one without
        // items passes null.
        cell->setGoodsInfo(child && !child->orderItemPOList.empty() ? child->orderItemPOList.front() : nullptr);
        return cell;
    }
    auto cell = std::static_pointer_cast<KXMallOrderHandleCell>(table.dequeueReusableCell(kHandleCellId));
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->delegate = weakSelf<KXMallOrderListViewController>();
    cell->setOrderInfo(order);
    return cell;
}

// Must tell the rows apart exactly as cellForRowAtIndexPath does, or a row gets another kind's
// height. An unfolded order with 3 store orders and an action row comes to 38 + 70 + 3 × 70 + 45 =
// 363.
double KXMallOrderListViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.row == 0) return 38;
    if (ip.row == 1) return 70;
    const auto& order = orderList[static_cast<size_t>(ip.section)];
    const bool expanded = isShowChildOrderStatusOfAllSections[static_cast<size_t>(ip.section)];
    const int children = expanded ? static_cast<int>(order->orderItem.size()) : 0;
    return ip.row < 2 + children ? 70 : 45;
}

// The header is clear, as is the table's background, so the grey of the root view shows through as
// a gap between orders.
std::shared_ptr<ui::View> KXMallOrderListViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto gap = ui::View::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 10});
    gap->setBackgroundColor(gfx::Color::clear());
    return gap;
}

void KXMallOrderListViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                    const ui::IndexPath& ip) {
    // Only the last row of an order gets a separator from the very left edge. Which row that is
    // depends on folding and on the action row, so the count is asked for again here.
    if (ip.row != numberOfRowsInSection(table, ip.section) - 1) return;
    if (auto* line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXMallOrderListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int>(orderList.size())) return;
    const auto& order = orderList[static_cast<size_t>(ip.section)];
    const int n = static_cast<int>(order->orderItem.size());
    const bool wasExpanded = isShowChildOrderStatusOfAllSections[static_cast<size_t>(ip.section)];
    if (ip.row == 1) {
        // Row 1 isn't reloaded when the store rows come or go, so its arrow is turned directly.
        // The table may have no cell for the row, and the cast then gives null.
        if (auto cell = std::dynamic_pointer_cast<KXMallOrderListPriceCell>(table.cellForRowAtIndexPath(ip)))
            cell->setExpand(!wasExpanded);
        if (n == 0) return;
        std::vector<ui::IndexPath> rows;
        // Store rows follow status and amount: 3 store orders take rows 2, 3 and 4.
        for (int i = 0; i < n; ++i) rows.push_back(ui::IndexPath{ip.section, 2 + i});
        table.beginUpdates();
        // The flag changes inside the update block, so the row count the table reads afterwards
        // differs by exactly the n rows inserted or deleted. A mismatch between the two is an
        // error in table views of this kind.
        isShowChildOrderStatusOfAllSections[static_cast<size_t>(ip.section)] = !wasExpanded;
        if (wasExpanded)
            table.deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Top);
        else
            table.insertRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Top);
        table.endUpdates();
        return;
    }
    // The store rows, and a touch on a folded order's action row outside its buttons (its first
    // store order).
    if (ip.row >= 2 && ip.row < n + 2) openDetail(order->orderItem[static_cast<size_t>(ip.row - 2)]);
}

void KXMallOrderListViewController::openDetail(const std::shared_ptr<KXMallChildOrder>& child) {
    auto detail = KXMallOrderDetailViewController::create();
    detail->setOrderInfo(child);
    // The detail gets only a weak reference to the list, so it doesn't keep the list alive.
    detail->orderListView = weakSelf<KXMallOrderListViewController>();
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXMallOrderListViewController::goBackToMallHomeFromButton(ui::Button&) {
    if (auto tabs = AppShell::shared().tabContainer()) tabs->setCurrentSelectIndex(0);
    if (auto nav = navigationController()) nav->popToRootViewController(false);
}

void KXMallOrderListViewController::updateWithOrder(const std::shared_ptr<KXMallOrderSummary>&, int32_t) {}

// ---- actions ----

void KXMallOrderListViewController::handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order,
                                                             int32_t eventType) {
    // Kept because the dialogs and replies come long after this call has returned. Payment alone
    // works from its argument.
    handleOrder = order;
    switch (eventType) {
        case mallorderaction::kPay:
            return paymentWithOrder(order);
        case mallorderaction::kCancel:
            return cancelWithOrder();
        case mallorderaction::kDelete:
            return deleteOrder();
        case mallorderaction::kConfirmReceipt:
            return confirmReceipt();
        case mallorderaction::kDetail:
            return checkOrderDetail();
        default:
            return;
    }
}

void KXMallOrderListViewController::paymentWithOrder(const std::shared_ptr<KXMallOrderSummary>& order) {
    sdk::SocialService::shared().event("v430_shangcheng_shangchengdingdanliebiao_qufukuananniu_jishu");
    if (!order) return;
    const std::string code = order->orderCode.value_or("");
    // Amounts travel exactly, from the order's decimal texts.
    const Money payAmount = Money::leading(order->orderPayAmount);
    auto alipay = KXAlipayOrder::withMerchant();
    alipay->tradeNO = code;
    alipay->productName = "【锦葵坊商城】商城订单: " + code;
    alipay->productDescription = alipay->productName;
    alipay->amount = payAmount.text();
    auto cashier = KXPaymentViewController::create();
    cashier->navbarTheme = navbarTheme;
    cashier->setAlipayOrder(alipay);
    cashier->setAmountMoney(Money::leading(order->orderActualAmount));
    cashier->setPayMoney(payAmount);
    cashier->point = Money::leading(order->orderTbAmount);
    cashier->setOrderID(order->orderId.value_or(""));
    cashier->setOrderCode(code);
    cashier->setType(1);
    cashier->adressInfo = order->address;
    // The result is ignored: the list is read again whether or not the payment went through.
    cashier->payCallback = [weak = weakSelf<KXMallOrderListViewController>()](bool) {
        if (auto self = weak.lock()) self->reloadOrderData();
    };
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

void KXMallOrderListViewController::cancelWithOrder() {
    sdk::SocialService::shared().event("v430_shangcheng_shangchengdingdanliebiao_quxiaodingdananniu_jishu");
    auto alert = ui::AlertView::createWith("提示", "您确定要取消该订单吗?", {}, "取消", {"确定"});
    alert->tag = 10;
    alert->showWithCompletion([weak = weakSelf<KXMallOrderListViewController>()](ui::AlertView&, int index) {
        auto self = weak.lock();
        // Index 1 is the confirming button; any other answer sends nothing. isLoading is tested
        // now, not when the dialog opened, because a list load may have begun in between.
        if (!self || index != 1 || self->isLoading || !self->handleOrder) return;
        self->cancelRequest = KXMallCancelOrderRequest::create();
        self->cancelRequest->order_code = self->handleOrder->orderCode;
        sendBusy(
            self->cancelRequest, self, [s = self.get()](bool busy) { s->isLoading = busy; },
            [s = self.get()](const RequestResult& result, const std::optional<fnd::Error>& error) {
                auto reply = result.as<KXMallCancelOrderReponse>();
                // Must be cleared before the result is handled: a successful cancel reloads the
                // list, and loadOrderData returns at once while isLoading is set, which would
                // leave the emptied list without a request.
                s->isLoading = false;
                // Success takes three things: no error, a reply of the expected type and status
                // 200 in it.
                s->cancelResult(!error && reply && reply->status == 200, error);
            });
    });
}

void KXMallOrderListViewController::cancelResult(bool success, const std::optional<fnd::Error>& error) {
    isLoading = false;
    // An error is shown with its own text; the general text is for a reply that came without error
    // but didn't report success.
    if (error) {
        ui::Hud::showToast(error->domain);
        return;
    }
    if (!success) {
        ui::Hud::showToast("取消订单失败");
        return;
    }
    // The status shown is the server's: the list is read again.
    reloadOrderData();
}

void KXMallOrderListViewController::deleteOrder() {
    sdk::SocialService::shared().event("v430_shangcheng_shangchengdingdanliebiao_shanchudingdananniu_jishu");
    auto alert = ui::AlertView::createWith("提示", "您确定要删除该订单吗?", {}, "取消", {"删除"});
    alert->tag = 11;
    alert->showWithCompletion([weak = weakSelf<KXMallOrderListViewController>()](ui::AlertView&, int index) {
        auto self = weak.lock();
        // The same conditions as for cancelling, tested when the member answers.
        if (!self || index != 1 || self->isLoading || !self->handleOrder) return;
        self->deleteRequest = KXMallDelOrderRequest::create();
        self->deleteRequest->order_code = self->handleOrder->orderCode;
        sendBusy(
            self->deleteRequest, self, [s = self.get()](bool busy) { s->isLoading = busy; },
            [s = self.get()](const RequestResult& result, const std::optional<fnd::Error>& error) {
                auto reply = result.as<KXMallDelOrderResponse>();
                s->isLoading = false;
                s->deleteResult(!error && reply && reply->status == 200, error);
            });
    });
}

// Unlike a cancel, a successful delete doesn't read the list again: the order's section is taken
// out on the spot, which keeps the pages already loaded and the scroll position's surroundings.
void KXMallOrderListViewController::deleteResult(bool success, const std::optional<fnd::Error>& error) {
    isLoading = false;
    if (error) {
        ui::Hud::showToast(error->domain, 1.5);
        return;
    }
    if (!success) {
        ui::Hud::showToast("删除订单失败");
        return;
    }
    if (!handleOrder) return;
    // Looked up by orderId, not by position or pointer, since the list may have changed since the
    // button was touched. If the order is no longer listed, there is nothing to remove.
    auto it = std::find_if(orderList.begin(), orderList.end(),
                           [this](const auto& o) { return o->orderId == handleOrder->orderId; });
    if (it == orderList.end()) return;
    // Taken before the erase, which makes the iterator invalid; the flag and the section are then
    // removed by this number.
    const auto index = static_cast<size_t>(it - orderList.begin());
    tableView->beginUpdates();
    // Order and flag go together inside the update block. Removing index 2 of 5 moves orders 3 and
    // 4 to 2 and 3, and their flags have to move with them, or another order would appear
    // unfolded.
    orderList.erase(it);
    isShowChildOrderStatusOfAllSections.erase(isShowChildOrderStatusOfAllSections.begin() +
                                              static_cast<std::ptrdiff_t>(index));
    tableView->deleteSections({static_cast<int>(index)}, ui::TableViewRowAnimation::Left);
    tableView->endUpdates();
}

void KXMallOrderListViewController::confirmReceipt() {
    sdk::SocialService::shared().event("v430_shangcheng_shangchengdingdanliebiao_querenshouhuoanniu_jishu");
    // Here a busy controller doesn't even open the dialog. The test is repeated after the answer,
    // because loading may start while the dialog is open.
    if (isLoading) return;
    auto alert = ui::AlertView::createWith("提示", "确定已收到商品了吗?", {}, "取消", {"确定"});
    alert->showWithCompletion([weak = weakSelf<KXMallOrderListViewController>()](ui::AlertView&, int index) {
        auto self = weak.lock();
        if (!self || index != 1 || self->isLoading || !self->handleOrder) return;
        self->confirmRequest = KXConfirmRequest::create();
        self->confirmRequest->order_id = self->handleOrder->orderId;
        self->confirmRequest->order_code = self->handleOrder->orderCode;
        sendBusy(
            self->confirmRequest, self, [s = self.get()](bool busy) { s->isLoading = busy; },
            [s = self.get()](const RequestResult& result, const std::optional<fnd::Error>& error) {
                s->isLoading = false;
                // The status comes from the general response, and 0 stands for no response, so it
                // can't be taken for success.
                s->confirmFinished(result.response ? result.response->status : 0, error);
            });
    });
}

void KXMallOrderListViewController::confirmFinished(int64_t status, const std::optional<fnd::Error>& error) {
    isLoading = false;
    // The status is looked at before the error, the reverse of cancelResult: 200 counts as
    // confirmed even if an error came along. Otherwise an error opens a dialog with its text, and
    // a failure without one gets a toast.
    if (status == 200) {
        // The status shown is the server's: the list is read again.
        reloadOrderData();
        return;
    }
    if (error) {
        ui::AlertView::createWith("提示", error->domain, {}, "确定")->show();
        return;
    }
    ui::Hud::showToast("网络出现问题,请稍后再试");
}

void KXMallOrderListViewController::checkOrderDetail() {
    auto detail = KXMallOrderDetailViewController::create();
    // Passes the whole order whose button was touched, where openDetail passes a single store
    // order.
    detail->setOrderInfo(handleOrder);
    detail->orderListView = weakSelf<KXMallOrderListViewController>();
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
