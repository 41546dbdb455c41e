/*
 * Loads the user's flower orders page by page into recommendList and shows each order as a table
 * section. reloadOrderList starts over at page 1 and scrollViewDidScroll asks for later pages
 * through loadMoreData; both send the request in loadOrderLIst, whose reply ends in
 * updateViewWithData. They share page, hasMore and isLoading, and page is stepped back when a
 * later page brings nothing. Cells call in to reload or delete an order, which is then found by
 * its pointer and not by a remembered section number.
 */
#include "flower/KXFlowerOrderListViewController.h"

#include "core/Constants.h"
#include "flower/KXFlowerOrderListCell.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

KXFlowerOrderListViewController::KXFlowerOrderListViewController() { pageName = "PageKXFlowerOrderListViewController"; }

KXFlowerOrderListViewController::~KXFlowerOrderListViewController() {
    if (getOrderListReq) getOrderListReq->cancel();
    if (delOrderRequest) delOrderRequest->cancel();
}

const std::shared_ptr<KXUserInfo>& KXFlowerOrderListViewController::userInfo() {
    // Kept after the first answer that isn't null, so the requests, the cell layout and the row
    // heights agree on one user; a null answer is asked for again at the next call.
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

// The cell's layout, the row's height and the request's isEnterprise flag all follow this answer
// and have to agree.
bool KXFlowerOrderListViewController::enterprise() { return userInfo() && userInfo()->userType == 2; }

void KXFlowerOrderListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXFlowerOrderListViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle("鲜花订单");
    auto b = view()->bounds();
    // The bottom 44 points are left to customerView, which lies outside the table and so doesn't
    // scroll with it.
    tableView = ui::TableView::create(gfx::Rect{0, 0, b.width(), b.height() - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->showsVerticalScrollIndicator = false;
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, 320, 44});
    // The footer starts at rest; loadMoreData sets it going.
    footer->stopLoadMore();
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXFlowerOrderListViewController>());
    tableView->setDelegate(weakSelf<KXFlowerOrderListViewController>());
    tableView->testId = "flowerOrders.table";
    view()->addSubview(tableView);
    customerView = KXCustomerServiceCell::create();
    customerView->selectionStyle = ui::TableViewCellSelectionStyle::None;
    customerView->delegate = weakSelf<KXFlowerOrderListViewController>();
    customerView->setFrame({0, b.height() - 44, b.width(), 44});
    view()->addSubview(customerView);
    // Comes last, because the reply handler uses the footer and the table made above.
    reloadOrderList();
}

void KXFlowerOrderListViewController::viewDidLayoutSubviews() {
    KXCustomNavItemViewController::viewDidLayoutSubviews();
    if (customerView) {
        auto b = view()->bounds();
        // Pins the service bar to the bottom edge again after the view's size has changed.
        customerView->setFrame({0, b.height() - 44, b.width(), 44});
    }
}

void KXFlowerOrderListViewController::reloadOrderList() {
    page = 1;
    recommendList.clear();
    hasMore = true;
    // Reloading at once keeps the table from asking for rows of the orders just cleared while the
    // reply is awaited. The table is null once the empty state has replaced it.
    if (tableView) tableView->reloadData();
    loadOrderLIst();
}

void KXFlowerOrderListViewController::loadMoreData() {
    // Raised before the reply is known; updateViewWithData or the endedSilently handler takes the
    // step back if no records come.
    ++page;
    footer->startLoadMore();
    loadOrderLIst();
}

void KXFlowerOrderListViewController::loadOrderLIst() {
    // Otherwise the reply to an older page could still be added to a list that has since been
    // cleared.
    if (getOrderListReq) getOrderListReq->cancel();
    getOrderListReq = KXFlowerOrderListRequest::create();
    getOrderListReq->userId = userInfo() ? userInfo()->userId.value_or("") : std::string();
    getOrderListReq->pageNo = page;
    getOrderListReq->pageSize = kPageSize;
    getOrderListReq->isEnterprise = enterprise();
    sendBusy(
        getOrderListReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlowerOrderListResponse>();
            std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>> list;
            if (!error && reply) list = reply->orderList;
            updateViewWithData(list, error);
        });
    // A later page that never came (cancelled, or a reply the app handled itself) is asked for again.
    auto ended = getOrderListReq->endedSilently;
    int64_t asked = page;
    getOrderListReq->endedSilently = [ended, asked, weak = weakSelf<KXFlowerOrderListViewController>()](
                                         SilentEnd why, int64_t status) {
        // A handler that was already set on the request must still run, so it is kept in ended and
        // called first.
        if (ended) ended(why, status);
        auto self = weak.lock();
        // Comparing with asked keeps an old request from stepping back a newer one. If page 3 was
        // awaited when reloadOrderList set page to 1, the handler finds 1 instead of 3 and leaves
        // it alone. Page 1 is never stepped back, so page doesn't fall to 0.
        if (!self || self->page != asked || asked <= 1) return;
        --self->page;
        if (self->footer) self->footer->stopLoadMore();
    };
}

void KXFlowerOrderListViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>>& data,
    const std::optional<fnd::Error>& error) {
    // False for an error as well as for an empty page, since neither brought records; scrolling
    // then asks for nothing more until reloadOrderList sets it again.
    hasMore = data && !data->empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && page > 1) --page;
    footer->stopLoadMore();
    if (hasMore) {
        recommendList.insert(recommendList.end(), data->begin(), data->end());
        if (tableView) tableView->reloadData();
        return;
    }
    // Orders already on screen stay there; the empty state is for a list that has none.
    if (!recommendList.empty() || !tableView) return;
    tableView->removeFromSuperview();
    // Reset and not merely hidden: the tests of tableView in the other methods rely on it being
    // null from here on.
    tableView.reset();
    auto b = view()->bounds();
    nullView = KXNullView::create(gfx::Rect{b.x(), 0, b.width(), b.height() - 45});
    nullView->setDescInfo(error ? "鲜花订单查询失败，请稍后再试" : "您暂无鲜花订单");
    view()->addSubview(nullView);
}

void KXFlowerOrderListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (!tableView || &scroll != tableView.get()) return;
    double contentH = scroll.contentSize().height, tableH = scroll.bounds().height();
    // True when the visible part reaches the end of the content: 1000 points of content in a table
    // 400 high load more from offset 600. Content shorter than the table doesn't load more.
    // isLoading matters because scrolling at the bottom calls this many times during one request.
    if (contentH >= tableH && scroll.contentOffset().y >= contentH - tableH && !isLoading && hasMore) loadMoreData();
}

std::shared_ptr<ui::TableViewCell> KXFlowerOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXFlowerOrderListCell>(
        table.dequeueReusableCell(KXFlowerOrderListCell::kReuseIdentifier));
    if (!cell) {
        cell = KXFlowerOrderListCell::create(enterprise());
        cell->setHiddenLine(true);
        // The cell reaches payment, deletion and reloading through this pointer. Once is enough,
        // since a recycled cell stays with the same table.
        cell->pushViewController = weakSelf<KXFlowerOrderListViewController>();
    }
    cell->setSeparatorLeftInset(0);
    if (ip.section >= 0 && ip.section < static_cast<int>(recommendList.size()))
        cell->setOrderListInfo(recommendList[static_cast<size_t>(ip.section)]);
    cell->testId = "flowerOrder." + std::to_string(ip.section);
    return cell;
}

double KXFlowerOrderListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Guards the lookup below against a section that is no longer in the list.
    if (ip.section < 0 || ip.section >= static_cast<int>(recommendList.size())) return 0;
    auto& order = *recommendList[static_cast<size_t>(ip.section)];
    bool unpaid = order.statusCode() == flowerorder::kNotPaid;
    // Leaves room for the buttons showStatus places under an unpaid order. With a content height
    // of 300, an enterprise row is 360 high with buttons and 320 without; the ordinary row below
    // is 340 when unpaid and 300 otherwise.
    if (enterprise()) return order.contentHeight() + (unpaid && order.orderTypeCode() == 0 ? 60 : 20);
    return order.contentHeight() + (unpaid ? 40 : 0);
}

std::shared_ptr<ui::View> KXFlowerOrderListViewController::viewForHeaderInSection(ui::TableView&, int section) {
    auto header = ui::ImageView::create(gfx::imageNamed("ticket_bg_gray_g5").stretchable(2, 4));
    // The first header has no height, so the 10-point gap stands between orders and not above the
    // first.
    header->setFrame({0, 0, view()->bounds().width(), section == 0 ? 0.0 : 10.0});
    return header;
}

void KXFlowerOrderListViewController::reloadOrder(const std::shared_ptr<KXFlowerOrderSummary>& order) {
    if (!tableView) return;
    // The cells hold the same order objects as the list, so the pointer finds the section even if
    // it has moved. An order no longer listed is passed over.
    for (size_t i = 0; i < recommendList.size(); ++i)
        if (recommendList[i] == order) {
            tableView->reloadSections({static_cast<int>(i)}, ui::TableViewRowAnimation::None);
            return;
        }
}

void KXFlowerOrderListViewController::deleteOrderAndCell(const std::shared_ptr<KXFlowerOrderListCell>& cell) {
    if (!cell || !cell->orderListInfo) return;
    // Taken from the cell now, because a recycled cell may show another order when the reply
    // comes.
    auto order = cell->orderListInfo;
    // The request names the order by this code, so an order without one is refused before anything
    // is sent.
    if (order->orderCode.value_or("").empty()) {
        ui::Hud::showToast("订单删除失败");
        return;
    }
    // One deletion at a time: another confirmed while one runs is dropped without a message.
    if (deleting) return;
    delOrderRequest = KXFlowerDelOrderRequest::create();
    delOrderRequest->orderNo = order->orderCode;
    delOrderRequest->userId = userInfo() ? userInfo()->userId.value_or("") : std::string();
    sendBusy(
        delOrderRequest, self(), [this](bool busy) { deleting = busy; },
        [this, order](const RequestResult& result, const std::optional<fnd::Error>& error) {
            if (error) {
                ui::Hud::showToast(error->domain, 1.5);
                return;
            }
            // The request layer answers success for status 0 as for 200: both delete the row.
            if (!result.response || (result.response->status != 200 && result.response->status != 0)) return;
            for (size_t i = 0; i < recommendList.size(); ++i)
                if (recommendList[i] == order) {
                    // The entry has to leave the list before the table deletes its section, so
                    // that the number of sections the table then asks for fits the update. The
                    // index is looked up now, since the list may have changed during the request.
                    recommendList.erase(recommendList.begin() + static_cast<std::ptrdiff_t>(i));
                    if (tableView) {
                        tableView->beginUpdates();
                        tableView->deleteSections({static_cast<int>(i)}, ui::TableViewRowAnimation::Left);
                        tableView->endUpdates();
                    }
                    return;
                }
        });
}

void KXFlowerOrderListViewController::didConnectCustomerServiceWithTpye(int32_t type) {
    // Type 1 opens the chat; every other value leads to the telephone sheet below.
    if (type == 1) {
        // A chat with the flower service's QQ account, handed to the QQ app.
        ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQFlowerOrder() +
                                          "&version=1&src_type=web");
        return;
    }
    std::string digits = kCustomerServiceHotline();
    // Groups the number as three, three and the rest, so 0123456789 is shown as 012-345-6789.
    // Fewer than 8 characters are shown unchanged, which also keeps the substr positions within
    // the string.
    std::string shown =
        digits.size() < 8 ? digits : digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, std::string("取消"), "拨打电话" + shown);
    sheet->completion = [digits](ui::ActionSheet& s, int index) {
        // The button with the number is the sheet's destructive one; any other choice just closes
        // the sheet.
        if (index != s.destructiveButtonIndex) return;
        std::string only;
        // Keeps the digits alone, so that a hotline written with dashes or spaces still makes a
        // plain telprompt address.
        for (char c : digits)
            if (c >= '0' && c <= '9') only += c;
        ui::Application::shared().openURL("telprompt:" + only);
    };
    sheet->showInView(view());
}

void KXFlowerOrderListViewController::backToHomeViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
