/*
 * Loads the orders of one filter page by page and shows each as a table section of its own. A
 * filter change or a retry goes through reloadOrderData, which empties the list and starts at page
 * 1, while scrolling to the end goes through reloadMoreData, which raises pageNumber first. Both
 * end in loadOrderData, whose reply reaches updateWithPage to be appended or answered with the
 * empty view. isLoading holds loading to one request at a time, and a page number raised for
 * nothing is put back. From a card the user goes on to the detail or the payment screen.
 */
#include "insurance/KXCIOrderListViewController.h"

#include "core/Constants.h"
#include "insurance/KXCIConfirmPaymentViewController.h"
#include "insurance/KXCIOrderDetailViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

KXCIOrderListViewController::KXCIOrderListViewController() {
    pageName = "PageKXCIOrderListViewController";
    setTitle("车险订单");
}

KXCIOrderListViewController::~KXCIOrderListViewController() {
    // Ends a request still under way along with the screen; the loading view is not owned by this
    // object, so it has to be dismissed explicitly.
    if (orderListRequest) orderListRequest->cancel();
    KXLoadHubView::dismiss();
}

void KXCIOrderListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.929));
    setView(v);
}

void KXCIOrderListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    auto b = v->bounds();
    auto weak = weakSelf<KXCIOrderListViewController>();
    filterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, b.width(), 44});
    // The positions matter: filterOrder receives the index of the chosen condition, 0 for "待付款"
    // and 1 for "已付款".
    filterView->setConditions({"待付款", "已付款"});
    filterView->testId = "ci.orderFilter";
    filterView->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->filterOrder(self->filterView->currentIndex);
        },
        ui::ControlEvent::ValueChanged);
    v->addSubview(filterView);

    tableView = ui::TableView::create(gfx::Rect{0, 44, b.width(), b.height() - 44}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, b.width(), 48});
    footer->stopLoadMore();
    tableView->setTableFooterView(footer);
    tableView->registerCell(KXCIOrderListCell::kReuseIdentifier, [] { return KXCIOrderListCell::create(); });
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    tableView->testId = "ci.orderTable";
    v->addSubview(tableView);

    // Covers the same area as the table. updateWithPage shows one of the two and hides the other.
    nullView = KXNullView::create(gfx::Rect{0, 44, b.width(), b.height() - 44});
    nullView->setHidden(true);
    nullView->addTarget(
        weak,
        [weak](ui::Control&) {
            // Tapping reloads only when updateWithPage has allowed it, which it does for a network
            // failure and not for an empty result.
            if (auto self = weak.lock(); self && self->nullView->needTouch()) self->reloadOrderData();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(nullView);

    // Added last, so it lies over the lowest 44 points of the table, which runs to the bottom of
    // the view.
    customerView = KXCustomerServiceCell::create();
    customerView->selectionStyle = ui::TableViewCellSelectionStyle::None;
    customerView->delegate = weak;
    customerView->setFrame({0, b.height() - 44, b.width(), 44});
    v->addSubview(customerView);

    // Keeps the first load to a single run; loadOrderData appends, so a second one for page 1
    // would list the same orders twice.
    if (!loaded) {
        loaded = true;
        loadOrderData();
    }
}

void KXCIOrderListViewController::viewDidLayoutSubviews() {
    KXMallViewBaseController::viewDidLayoutSubviews();
    // Layout can come before viewDidLoad has made the strip. Afterwards this keeps it at the
    // bottom when the view's height changes.
    if (customerView) {
        auto b = view()->bounds();
        customerView->setFrame({0, b.height() - 44, b.width(), 44});
    }
}

void KXCIOrderListViewController::filterOrder(int index) {
    // Index 1 asks for 30, and each other index falls back to 10.
    filterType = index == 1 ? 30 : 10;
    reloadOrderData();
}

void KXCIOrderListViewController::reloadOrderData() {
    // A page still coming for the earlier filter or list is dropped, never appended to this one.
    if (orderListRequest) orderListRequest->cancel();
    // Set after the cancel, so the handler for a silent end cannot spoil it. With page 3 pending,
    // the handler either runs first and its 2 is overwritten here, or runs later, finds 1 instead
    // of 3 and changes nothing.
    pageNumber = 1;
    hasMore = true;
    orderList.clear();
    // Follows the clearing at once, because the table's section count comes from orderList and
    // cellForRowAtIndexPath indexes it directly. The table does not exist before viewDidLoad.
    if (tableView) tableView->reloadData();
    loadOrderData();
}

void KXCIOrderListViewController::loadOrderData() {
    if (isLoading) return;
    orderListRequest = KXCIGetOrderListReq::create();
    orderListRequest->pageNo = pageNumber;
    orderListRequest->orderType = filterType;
    // The busy callback is what sets and clears isLoading, the flag that turns away a second call
    // above.
    sendBusy(
        orderListRequest, self<KXCIOrderListViewController>(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCIGetOrderListResp>();
            std::vector<std::shared_ptr<KXCIOrderDetail>> page;
            if (!error && reply) page = reply->orderList;
            std::optional<fnd::Error> failure = error;
            // A reply of an unexpected type arrives without an error; it is treated as a network
            // failure so that the empty view offers a retry.
            if (!error && !reply) failure = fnd::Error{kNetworkFailure, -1};
            updateWithPage(page, failure);
        });
    // A page that never came (a reply the app answered itself, or a cancel) is asked for again later.
    int64_t asked = pageNumber;
    whenEndedSilently(orderListRequest, self<KXCIOrderListViewController>(), [this, asked](SilentEnd, int64_t) {
        // If page 3 ends silently, the number returns to 2 and the next scroll asks for 3 again. A
        // reload in the meantime has changed pageNumber, so the comparison leaves it alone, and
        // page 1 is never lowered to 0.
        if (pageNumber == asked && asked > 1) --pageNumber;
        if (footer) footer->stopLoadMore();
    });
}

void KXCIOrderListViewController::updateWithPage(const std::vector<std::shared_ptr<KXCIOrderDetail>>& page,
                                                 const std::optional<fnd::Error>& error) {
    // A page with records is taken to mean there may be another. An empty one, which is also how a
    // failure arrives, stops further paging while orders are on show.
    hasMore = !page.empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && pageNumber > 1) --pageNumber;
    if (!page.empty()) {
        tableView->setHidden(false);
        nullView->setHidden(true);
        orderList.insert(orderList.end(), page.begin(), page.end());
        footer->stopLoadMore();
        tableView->reloadData();
        return;
    }
    // A later page brought nothing: the orders already shown stay, and the table needs no reload
    // as the list is unchanged.
    if (!orderList.empty()) {
        tableView->setHidden(false);
        nullView->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    // Nothing at all to show, so paging returns to its starting state and the empty view explains
    // why.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    nullView->setHidden(false);
    // The error's domain serves as both kind and message: kNetworkFailure gets its own text and a
    // retry, another non-empty domain is shown to the user as it is.
    if (error && error->domain == kNetworkFailure) {
        nullView->setNeedTouch(true);
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    } else {
        nullView->setNeedTouch(false);
        nullView->setDescInfo(error && !error->domain.empty() ? error->domain : "暂无该类订单数据");
    }
}

void KXCIOrderListViewController::reloadMoreData() {
    // Checked before the number is raised; loadOrderData would refuse while loading, and the
    // raised number would then skip a page.
    if (isLoading || !hasMore) return;
    ++pageNumber;
    footer->startLoadMore();
    loadOrderData();
}

void KXCIOrderListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll != tableView.get()) return;
    double contentH = scroll.contentSize().height, tableH = scroll.bounds().height();
    // Fires once the last of the content is in view: with content 1000 high in a table of 400,
    // from offset 600 on. Content shorter than the table never triggers it. It runs on each scroll
    // step, and the checks in reloadMoreData absorb the repeats.
    if (contentH >= tableH && scroll.contentOffset().y >= contentH - tableH) reloadMoreData();
}

std::shared_ptr<ui::View> KXCIOrderListViewController::viewForHeaderInSection(ui::TableView&, int) {
    // An empty view as the gap between cards; its 10 matches heightForHeaderInSection.
    return ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 10});
}

std::shared_ptr<ui::TableViewCell> KXCIOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<KXCIOrderListCell>(table.dequeueReusableCell(KXCIOrderListCell::kReuseIdentifier));
    // KXCIOrderListCell::create leaves the delegate unset, so it is given here each time a card is
    // handed out.
    cell->delegate = weakSelf<KXCIOrderListViewController>();
    // The last row of its section: the bottom line runs from the left edge.
    cell->setSeparatorLeftInset(0);
    // Each section holds a single row, so the section number is the index into orderList.
    cell->setOrder(orderList[static_cast<size_t>(ip.section)]);
    cell->testId = "ci.order." + std::to_string(ip.section);
    return cell;
}

void KXCIOrderListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int>(orderList.size())) return;
    auto detail = KXCIOrderDetailViewController::create();
    // The detail screen gets the order before it is pushed, since it reads it while building its
    // rows.
    detail->order = orderList[static_cast<size_t>(ip.section)];
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXCIOrderListViewController::didPaymentCIOrder(const std::shared_ptr<KXCIOrderDetail>& order) {
    auto pay = KXCIConfirmPaymentViewController::create();
    pay->order = order;
    pay->sessionid = order ? order->sessionId.value_or("") : std::string();
    // Marks a payment begun from this list; KXCIPaymentViewController uses the same value to come
    // back here.
    pay->pageFrom = 1;
    if (auto nav = navigationController()) nav->pushViewController(pay, true);
}

void KXCIOrderListViewController::didConnectCustomerServiceWithTpye(int32_t type) {
    // Type 1 opens a chat in QQ; every other type offers a phone call.
    if (type == 1) {
        ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQGroupBuy() +
                                          "&version=1&src_type=web");
        return;
    }
    std::string digits = kCustomerServiceHotline();
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, std::string("取消"), "拨打电话" + digits);
    sheet->tag = 11;
    // The number is captured by value, because the sheet answers after this method has returned.
    sheet->completion = [digits](ui::ActionSheet& s, int index) {
        // The call is the sheet's destructive button, so cancelling dials nothing.
        if (index != s.destructiveButtonIndex) return;
        ui::Application::shared().openURL("telprompt:" + digits);
    };
    sheet->showInView(view());
}
