/*
 * Loads flight orders page by page into orderList and shows them in a table, or a notice when
 * there are none. Scrolling to the end raises page and sends the next request; its reply is
 * appended, and a page without orders ends the paging. The loading, finished and againOnNextDrag_
 * flags decide whether another page may be asked for. A tapped row hands its order to the detail
 * screen, which calls back to change or remove that row.
 */
#include "flight/KXFlightOrderListViewController.h"

#include "flight/KXFlightOrderDetailViewController.h"
#include "flight/KXFlightOrderListCell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/ui/NavigationController.h"

KXFlightOrderListViewController::KXFlightOrderListViewController() { pageName = "PageKXFlightOrderListViewController"; }

// The reply handlers capture this, so a request still under way is cancelled before the object
// goes.
KXFlightOrderListViewController::~KXFlightOrderListViewController() {
    if (request) request->cancel();
}

// Looked up once and then kept by this screen; a null result is looked up again at the next call.
const std::shared_ptr<KXUserInfo>& KXFlightOrderListViewController::userInfo() {
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

// Without a user this is false. The answer sets the row height, the buyer line and the request's
// enterprise flag together, so a row's height fits its labels.
bool KXFlightOrderListViewController::enterprise() { return userInfo() && userInfo()->userType == 2; }

void KXFlightOrderListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXFlightOrderListViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("机票订单");
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, view()->bounds().width(), 48});
    tableView->setTableFooterView(footer);
    // The screen owns the table, so the table gets weak references back; strong ones would keep
    // both alive.
    tableView->setDataSource(weakSelf<KXFlightOrderListViewController>());
    tableView->setDelegate(weakSelf<KXFlightOrderListViewController>());
    tableView->testId = "flight-orders.table";
    view()->addSubview(tableView);
    // Comes last, so that the table and footer the reply works on exist.
    relaodData();
}

void KXFlightOrderListViewController::relaodData() {
    // Both stop flags are cleared along with the page number, because reloadMoreData() refuses to
    // go on while either is set.
    page = 1;
    againOnNextDrag_ = false;
    finished = false;
    if (orderList) orderList->clear();
    // The row count comes from orderList, so the table must learn at once that the rows are gone,
    // before the reply arrives.
    if (tableView) tableView->reloadData();
    loadOrderList();
}

void KXFlightOrderListViewController::loadOrderList() {
    if (loading) return;
    request = KXFlightOrderListRequest::create();
    request->user_id = userInfo() ? userInfo()->userId : std::nullopt;
    request->page = page;
    // The condition groups as (enterprise() or an employee id) ? 1 : 0, so one employee's list is
    // asked for as enterprise too.
    request->is_enterprise = enterprise() || fnd::hasLength(employeeId) ? 1 : 0;
    request->employeeId = employeeId;
    // page may be reset while the request is under way. The copy lets the handlers see that, and a
    // late failure then leaves the new page number alone.
    int64_t asked = page;
    sendBusy(
        request, self(), [this](bool busy) { loading = busy; },
        [this, asked](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightOrderListResponse>();
            // A reply of another kind counts as a page without orders.
            std::optional<std::vector<std::shared_ptr<KXFlightOrder>>> orders;
            if (!error) orders = reply ? reply->orderList : std::vector<std::shared_ptr<KXFlightOrder>>{};
            // A later page that failed is asked for again by the next scroll to the end.
            if (error && asked > 1 && page == asked) {
                // If page 3 fails, page goes back to 2, and the next reloadMoreData() raises it to
                // 3 again, so no page is skipped. Page 1 is not rolled back.
                --page;
                againOnNextDrag_ = true;
            }
            updateTableViewWithOrders(orders, error);
        });
    // Takes the page back just as a failed reply does. updateTableViewWithOrders() is not called
    // on this path, so the footer is stopped here.
    whenEndedSilently(request, self(), [this, asked](SilentEnd, int64_t) {
        if (asked > 1 && page == asked) {
            --page;
            againOnNextDrag_ = true;
        }
        if (footer) footer->stopLoadMore();
    });
}

// A page with orders is appended, a page without any ends the paging, and an error leaves the
// loaded rows as they are. The notice replaces the table only if the list is still empty
// afterwards, so a failed later page does not hide earlier orders.
void KXFlightOrderListViewController::updateTableViewWithOrders(
    const std::optional<std::vector<std::shared_ptr<KXFlightOrder>>>& orders, const std::optional<fnd::Error>& error) {
    if (!error) {
        if (!orderList) orderList.emplace();
        if (orders && !orders->empty()) {
            orderList->insert(orderList->end(), orders->begin(), orders->end());
            if (tableView) tableView->reloadData();
        } else {
            finished = true;
            if (footer) footer->stopLoadMore();
        }
    }
    if ((!orderList || orderList->empty()) && tableView) {
        // From here on tableView is null, which is why the other methods test it before use.
        tableView->removeFromSuperview();
        tableView.reset();
        nullView = KXNullView::create(view()->bounds());
        nullView->setNeedTouch(false);
        nullView->setDescInfo(error ? "机票订单查询失败，请稍后再试" : "您暂无机票订单");
        view()->addSubview(nullView);
    }
}

void KXFlightOrderListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (!tableView || &scroll != tableView.get()) return;
    float offset = static_cast<float>(scroll.contentOffset().y);
    // Content of 2000 points in a 504-point table puts the end at 1496. Content shorter than the
    // table gives a negative end, so an offset of 0 already counts as the end. Both sides are
    // narrowed to float, so tinier differences do not matter.
    float end = static_cast<float>(scroll.contentSize().height - tableView->frame().height());
    if (offset >= end) reloadMoreData();
}

void KXFlightOrderListViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    // A new drag lifts the wait set by a failed page; further scroll events of the old drag do
    // not.
    if (tableView && &scroll == tableView.get()) againOnNextDrag_ = false;
}

void KXFlightOrderListViewController::reloadMoreData() {
    // Scroll events keep coming at the end of the list. The loading test must stand before ++page:
    // loadOrderList() would return early while busy, and the raised number would skip a page.
    if (loading || finished || againOnNextDrag_) return;
    if (footer) footer->startLoadMore();
    if (orderList && !orderList->empty()) {
        ++page;
        loadOrderList();
    }
}

int KXFlightOrderListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return orderList ? static_cast<int>(orderList->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXFlightOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXFlightOrderListCell>(
        table.dequeueReusableCell(KXFlightOrderListCell::kReuseIdentifier));
    // enterprise() decides the buyer line for the row's whole life, reuse included.
    if (!cell) cell = KXFlightOrderListCell::create(enterprise());
    if (orderList && ip.row >= 0 && ip.row < static_cast<int>(orderList->size()))
        cell->setFlightOrder((*orderList)[static_cast<size_t>(ip.row)]);
    // Set on each call, since a reused row still carries its former number.
    cell->testId = "flight-order." + std::to_string(ip.row);
    return cell;
}

void KXFlightOrderListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!orderList || ip.row < 0 || ip.row >= static_cast<int>(orderList->size())) return;
    auto detail = KXFlightOrderDetailViewController::create();
    detail->navbarTheme = navbarTheme;
    // Passes on the list's own order object; the way back to the list is weak, so the detail does
    // not keep this screen alive.
    detail->flightOrder = (*orderList)[static_cast<size_t>(ip.row)];
    detail->orderListVC = weakSelf<KXFlightOrderListViewController>();
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// Finds the row by orderId, so the caller may pass another object for the same order. The shown
// text is derived again from the new status, and the reload makes the row redraw its badge even
// though its order pointer is unchanged.
void KXFlightOrderListViewController::cancelOrder(const std::shared_ptr<KXFlightOrder>& order) {
    if (order && orderList)
        for (auto& row : *orderList)
            if (row->orderId == order->orderId) {
                row->status = order->status;
                row->orderShowStatus = order->statusDesc();
                break;
            }
    if (tableView) tableView->reloadData();
}

void KXFlightOrderListViewController::deleteOrder(const std::shared_ptr<KXFlightOrder>& order) {
    if (order && orderList)
        for (auto it = orderList->begin(); it != orderList->end(); ++it)
            if ((*it)->orderId == order->orderId) {
                // Erasing makes the iterator invalid, so the loop must stop right here. The reload
                // follows, so that the table's row count matches the list again.
                orderList->erase(it);
                break;
            }
    if (tableView) tableView->reloadData();
}

void KXFlightOrderListViewController::backToHomeViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
