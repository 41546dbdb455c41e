/*
 * Loads merchant orders page by page into a table with one section per order. A first load resets
 * the paging state, while the footer sets isNextPage and asks for currentPageIndex; both go
 * through send, which allows one current request at a time. Replies reach updateBusinessListData,
 * which replaces or extends the rows, moves the page number on and decides whether footer and
 * blank page show. Row buttons write an action into their order and pass it to the owner's block.
 */
#include "local/order/OrderListView.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "core/views/TableViewCommon.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/common/AdaptiveFont.h"
#include "local/order/LocalOrderSupport.h"
#include "local/order/OrderCells.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/RefreshFooter.h"

// The set-up lives in this factory because the table, footer and observer need weak references,
// and those can only come from a shared_ptr that already owns the list.
std::shared_ptr<OrderListView> OrderListView::initWithFrame(const gfx::Rect& frame, int64_t type, Block block) {
    auto list = std::make_shared<OrderListView>(frame);
    list->type = type;
    list->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    list->block = std::move(block);
    list->dataSource.clear();
    list->currentPageIndex = 1;
    list->isNextPage = false;
    list->testId = type == 0 ? "orders.unpaid" : "orders.paid";
    auto table = ui::TableView::create(list->bounds(), ui::TableViewStyle::Grouped);
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    table->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    table->setDataSource(list->weakSelf<OrderListView>());
    table->setDelegate(list->weakSelf<OrderListView>());
    list->addSubview(table);
    list->contentTableView = table;
    std::weak_ptr<OrderListView> weak = list;
    list->loadMoreFooter = ui::RefreshFooter::attachTo(table, [weak] {
        auto me = weak.lock();
        if (!me) return;
        // Must be set before the request goes out: when the reply arrives, this flag decides
        // between appending and replacing.
        me->isNextPage = true;
        me->refreshNextPageData(me->type);
    });
    list->loadDataWithType(type);
    // Only the paid page has comment buttons, so only it listens for accepted comments.
    if (type == 1) {
        auto& centre = fnd::NotificationCenter::defaultCenter();
        centre.removeObserver(list.get(), localorders::kOrderListCommentChanged);
        centre.addObserver(list, localorders::kOrderListCommentChanged, [weak](const fnd::Notification&) {
            if (auto me = weak.lock()) me->notifyCommentChanged();
        });
    }
    return list;
}

OrderListView::~OrderListView() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    // Cancelling ends the page's busy exchange, which takes its indicator away once.
    if (getOrderListRequest) getOrderListRequest->cancel();
}

void OrderListView::loadDataWithType(int64_t t) {
    // Checked before the paging state is reset, so without a network the rows and page number stay
    // as they are. The blank page's reload button runs this method again.
    if (!localorders::networkReachable()) {
        std::weak_ptr<OrderListView> weak = weakSelf<OrderListView>();
        configBlankPageHasDataHasErrorReloadButtonBlock(*this, EaseBlankPageType::NoNetwork, false, fnd::Error{"", 0},
                                                        [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->loadDataWithType(me->type);
                                                        });
        return;
    }
    isNextPage = false;
    currentPageIndex = 1;
    send(t, 1, true);
}

// currentPageIndex already names the page to fetch: after page 1 brought orders it is 2.
void OrderListView::refreshNextPageData(int64_t t) { send(t, currentPageIndex, false); }

// Starts the request for one page and drops the one before it. The flag first goes into the busy
// options, so first loads and footer loads can be presented differently.
void OrderListView::send(int64_t t, int64_t page, bool first) {
    if (getOrderListRequest) getOrderListRequest->cancel();
    getOrderListRequest = GetOrderListRequest::create();
    local::prepareOrderCentreForm(*getOrderListRequest, GetOrderListRequest::kPath);
    auto user = KXUserInfo::getUserInfo();
    getOrderListRequest->UserId = user && user->userId ? *user->userId : std::string();
    getOrderListRequest->PageIndex = page;
    getOrderListRequest->PageSize = kPageSize;
    getOrderListRequest->Status = t;
    // Each request remembers its own number, and a callback whose number is no longer current does
    // nothing. If page 2 went out as 4 and a reload as 5, a late reply to 4 cannot add rows to the
    // reloaded list.
    const uint64_t gen = ++generation_;
    std::weak_ptr<OrderListView> weak = weakSelf<OrderListView>();
    sendBusy(
        getOrderListRequest, self(), nullptr,
        [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto me = weak.lock();
            if (!me || gen != me->generation_) return;
            // Stays empty unless the reply reports success and its orders could be read.
            std::optional<std::vector<std::shared_ptr<OrderInfo>>> orders;
            bool unreadable = false;
            if (r.response && local::resultSucceeded(r.response->jsonDic)) {
                const fnd::Value* data = local::objectAt(r.response->jsonDic, "Data");
                const fnd::Value* details = data ? local::arrayAt(*data, "Details") : nullptr;
                auto list = OrderInfo::listFrom(details);
                // One order that does not read (an amount below zero, coupons that are no count)
                // makes the page a bad reply: no order is shown with figures made up for it.
                if (details && list.size() != details->size())
                    unreadable = true;
                else
                    orders = std::move(list);
            }
            // No reply at all is an error too, so the blank page offers its reload.
            std::optional<fnd::Error> failure = error;
            // An error already reported is kept; this one only fills the gap when there was no
            // reply or an unreadable one.
            if ((!r.response || unreadable) && !failure) failure = fnd::Error{"", 0};
            me->updateBusinessListData(orders, failure);
        },
        BusyOptions{first});
    // A page ended by the app itself (-1, 918) stops the footer and keeps its page number.
    whenEndedSilently(getOrderListRequest, self(), [weak, gen](SilentEnd, int64_t) {
        auto me = weak.lock();
        if (!me || gen != me->generation_) return;
        if (me->loadMoreFooter) me->loadMoreFooter->endRefreshing();
    });
}

void OrderListView::updateBusinessListData(const std::optional<std::vector<std::shared_ptr<OrderInfo>>>& list,
                                           const std::optional<fnd::Error>& error) {
    if (loadMoreFooter) loadMoreFooter->endRefreshing();
    // A first page clears the rows even when it failed, so the blank page does not stand over old
    // orders. A next page keeps them.
    if (!isNextPage) dataSource.clear();
    const size_t count = list ? list->size() : 0;
    if (list) dataSource.insert(dataSource.end(), list->begin(), list->end());
    // Only a page that brought orders counts: a failed or empty one is asked for again.
    if (count > 0) ++currentPageIndex;
    // A page with fewer than 20 orders is taken as the last: 13 hide the footer, 20 keep it. If
    // the total is exactly 20, one more request brings an empty page, and that hides it.
    if (loadMoreFooter) loadMoreFooter->setHidden(count < static_cast<size_t>(kPageSize));
    // The blank page belongs to first loads only, so an empty or failed next page leaves the
    // loaded rows visible.
    if (!isNextPage) {
        std::weak_ptr<OrderListView> weak = weakSelf<OrderListView>();
        configBlankPageHasDataHasErrorReloadButtonBlock(*this, EaseBlankPageType::NoOrder, count > 0, error,
                                                        [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->loadDataWithType(me->type);
                                                        });
    }
    contentTableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> OrderListView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The section is the index into dataSource, since each order has a section of its own. An
    // index out of range gives a null order, which both bindData methods accept.
    const auto order = ip.section >= 0 && ip.section < static_cast<int>(dataSource.size())
                           ? dataSource[static_cast<size_t>(ip.section)]
                           : nullptr;
    std::weak_ptr<OrderListView> weak = weakSelf<OrderListView>();
    if (type != 0) {
        auto cell = std::dynamic_pointer_cast<PrepaidCell>(table.dequeueReusableCell("PrepaidCell"));
        if (!cell) {
            cell = PrepaidCell::create("PrepaidCell");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        // Set on each use, because a reused cell still carries the block from its earlier binding.
        // The weak capture keeps the cell from holding the list that owns it through the table.
        cell->setGoCommentBlock([weak](const std::shared_ptr<OrderInfo>& o) {
            auto me = weak.lock();
            if (!me || !o) return;
            // Tells the owner which button was pressed, as one block serves both: 1 for comment, 0
            // for pay. It is written to the same order object that dataSource holds.
            o->ActionType = 1;
            if (me->block) me->block(o);
        });
        cell->bindData(order);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<OrderAllCell>(table.dequeueReusableCell("OrderAllCell"));
    if (!cell) {
        cell = OrderAllCell::create("OrderAllCell");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    }
    cell->setPayAgainBlock([weak](const std::shared_ptr<OrderInfo>& o) {
        auto me = weak.lock();
        if (!me || !o) return;
        o->ActionType = 0;
        if (me->block) me->block(o);
    });
    cell->bindData(order);
    return cell;
}

double OrderListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Both names resolve to the base class's 178.5, so the rows have one height whatever the type.
    return type == 1 ? PrepaidCell::cellHeight() : OrderAllCell::cellHeight();
}

// With one order per section, this header height is the gap above each order.
double OrderListView::heightForHeaderInSection(ui::TableView&, int) { return adaptiveFontSize({6, 7, 8}); }

void OrderListView::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    addLineforPlainCellForRowAtIndexPathWithLeftSpace(table, cell, ip, 15);
}
