/*
 * Loads one kind of billiards order page by page and shows each order as its own table section.
 * loadDataWithType starts again from page 1, while the footer asks for the next page; both go
 * through send, and replies end in updateBusinessListData, which replaces or extends dataSource
 * and reloads the table. isNextPage carries the difference between the two from the request to the
 * reply. Row and button taps write an actionType into the order and pass it to the block given at
 * creation.
 */
#include "local/billiards/BilliardsOrderListView.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "core/views/TableViewCommon.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/billiards/BilliardsOrderCell.h"
#include "local/common/AdaptiveFont.h"
#include "local/order/LocalOrderSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Hud.h"
#include "platform/ui/RefreshFooter.h"

std::shared_ptr<BilliardsOrderListView> BilliardsOrderListView::initWithFrame(const gfx::Rect& frame, int64_t type,
                                                                              Block block) {
    // Setup happens here rather than in the constructor because weakSelf needs an object already
    // owned by a shared_ptr.
    auto list = std::make_shared<BilliardsOrderListView>(frame);
    list->type = type;
    list->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    list->block = std::move(block);
    list->currentPageIndex = 1;
    list->testId = type == 0 ? "billiards.unpaid" : "billiards.paid";
    auto table = ui::TableView::create(list->bounds(), ui::TableViewStyle::Grouped);
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    table->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    table->setDataSource(list->weakSelf<BilliardsOrderListView>());
    table->setDelegate(list->weakSelf<BilliardsOrderListView>());
    list->addSubview(table);
    list->contentTableView = table;
    std::weak_ptr<BilliardsOrderListView> weak = list;
    list->loadMoreFooter = ui::RefreshFooter::attachTo(table, [weak] {
        auto me = weak.lock();
        if (!me) return;
        // Must be set before the request, since the reply reads it to decide whether to append.
        me->isNextPage = true;
        me->refreshNextPageData(me->type);
    });
    // Hidden until a full page has arrived, so a next page can't be pulled before the first one.
    list->loadMoreFooter->setHidden(true);
    list->loadDataWithType(type);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    // Only the unpaid list listens for a closed table; the list-changed notice below reaches both
    // kinds.
    if (type == 0) {
        // Removing first keeps a single registration for this name, so one notice can't trigger
        // two reloads.
        centre.removeObserver(list.get(), localorders::kBilliardsCloseTable);
        centre.addObserver(list, localorders::kBilliardsCloseTable, [weak](const fnd::Notification&) {
            if (auto me = weak.lock()) me->refreshOrderData();
        });
    }
    centre.removeObserver(list.get(), localorders::kBilliardsOrderListChanged);
    centre.addObserver(list, localorders::kBilliardsOrderListChanged, [weak](const fnd::Notification&) {
        if (auto me = weak.lock()) me->notificationDataChanged();
    });
    return list;
}

BilliardsOrderListView::~BilliardsOrderListView() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    if (orderListRequest) orderListRequest->cancel();
}

void BilliardsOrderListView::loadDataWithType(int64_t t) {
    if (!localorders::networkReachable()) {
        std::weak_ptr<BilliardsOrderListView> weak = weakSelf<BilliardsOrderListView>();
        // Offline, nothing is sent, and the paging state stays as it was. The reload button comes
        // back through this method and so checks the network again.
        configBlankPageHasDataHasErrorReloadButtonBlock(*this, EaseBlankPageType::NoNetwork, false, fnd::Error{"", 0},
                                                        [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->loadDataWithType(me->type);
                                                        });
        return;
    }
    // Both values are reset before sending. The old rows stay visible until the reply arrives,
    // because dataSource is cleared only in updateBusinessListData.
    isNextPage = false;
    currentPageIndex = 1;
    send(t, 1, true);
}

// currentPageIndex already names the page to fetch next: once page 1 has brought orders it is 2.
void BilliardsOrderListView::refreshNextPageData(int64_t t) { send(t, currentPageIndex, false); }

void BilliardsOrderListView::send(int64_t t, int64_t page, bool first) {
    if (orderListRequest) orderListRequest->cancel();
    orderListRequest = BilliardsOrderListRequest::create();
    local::prepareEnvelope(*orderListRequest, BilliardsOrderListRequest::url());
    auto user = KXUserInfo::getUserInfo();
    // Without a stored user the id goes out as empty text; the request isn't held back.
    orderListRequest->UId = user && user->userId ? *user->userId : std::string();
    orderListRequest->pageIndex = page;
    orderListRequest->pageSize = kPageSize;
    // The list's type is sent unchanged as the status, so 0 asks for unpaid and 1 for paid orders.
    orderListRequest->Status = t;
    // Each send takes a new number, and callbacks with an older one are dropped. If request 4
    // replaces request 3, a late reply to 3 can't mix its rows into the list.
    const uint64_t gen = ++generation_;
    std::weak_ptr<BilliardsOrderListView> weak = weakSelf<BilliardsOrderListView>();
    sendBusy(
        orderListRequest, self(), nullptr,
        [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto me = weak.lock();
            if (!me || gen != me->generation_) return;
            // Stays nullopt unless the envelope succeeded, so a failure adds no rows and doesn't
            // advance the page.
            std::optional<std::vector<std::shared_ptr<BilliardsOrderInfo>>> orders;
            std::optional<fnd::Error> failure = error;
            if (!r.response) {
                // With no response at all, only a load from page 1 shows the toast; a failed next
                // page stays quiet.
                if (!me->isNextPage) ui::Hud::showToast("无法连接服务器");
                if (!failure) failure = fnd::Error{"", 0};
            } else if (!local::envelopeSucceeded(r.response->jsonDic)) {
                ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("获取订单失败"));
            } else {
                orders = BilliardsOrderInfo::listFrom(local::arrayAt(r.response->jsonDic, "data"));
            }
            me->updateBusinessListData(orders, failure);
        },
        BusyOptions{first});
    // Covers endings that come through this callback instead of the reply. The number check
    // matters here too: the cancelled predecessor must not stop the footer while its successor is
    // loading.
    whenEndedSilently(orderListRequest, self(), [weak, gen](SilentEnd, int64_t) {
        auto me = weak.lock();
        if (!me || gen != me->generation_) return;
        if (me->loadMoreFooter) me->loadMoreFooter->endRefreshing();
    });
}

void BilliardsOrderListView::updateBusinessListData(
    const std::optional<std::vector<std::shared_ptr<BilliardsOrderInfo>>>& list,
    const std::optional<fnd::Error>& error) {
    if (loadMoreFooter) loadMoreFooter->endRefreshing();
    // A reply to page 1 clears the old rows even when it failed; a next page keeps them and
    // appends.
    if (!isNextPage) dataSource.clear();
    const size_t count = list ? list->size() : 0;
    if (list) dataSource.insert(dataSource.end(), list->begin(), list->end());
    // Only a page that brought orders counts: a failed or empty one is asked for again.
    if (count > 0) ++currentPageIndex;
    // A page shorter than kPageSize is taken as the last. If the total is an exact multiple, the
    // footer stays for one more request, whose empty page then hides it.
    if (loadMoreFooter) loadMoreFooter->setHidden(count < static_cast<size_t>(kPageSize));
    // The blank page belongs to loads from page 1; a next page without orders leaves the existing
    // rows uncovered.
    if (!isNextPage) {
        std::weak_ptr<BilliardsOrderListView> weak = weakSelf<BilliardsOrderListView>();
        configBlankPageHasDataHasErrorReloadButtonBlock(*this, EaseBlankPageType::NoOrder, count > 0, error,
                                                        [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->loadDataWithType(me->type);
                                                        });
    }
    contentTableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> BilliardsOrderListView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<BilliardsOrderCell>(table.dequeueReusableCell("BilliardsOrderCell"));
    if (!cell) {
        cell = BilliardsOrderCell::create("BilliardsOrderCell");
        // Unpaid rows act through their button alone, so they show no selection;
        // didSelectRowAtIndexPath ignores them as well.
        if (type == 0) cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    }
    std::weak_ptr<BilliardsOrderListView> weak = weakSelf<BilliardsOrderListView>();
    // Set on every pass, for reused cells too. The capture is weak because the list holds the
    // table, which holds the cells; a strong one would close a cycle.
    cell->buyBtnClickBlock = [weak](const std::shared_ptr<BilliardsOrderInfo>& o) {
        auto me = weak.lock();
        if (!me || !o) return;
        // Written into the shared order object itself, so it has to be set before the block, whose
        // receiver chooses the screen by it.
        o->actionType = 0;
        if (me->block) me->block(o);
    };
    cell->payBtnClickBlock = [weak](const std::shared_ptr<BilliardsOrderInfo>& o) {
        auto me = weak.lock();
        if (!me || !o) return;
        o->actionType = 1;
        if (me->block) me->block(o);
    };
    cell->testId = std::string(type == 1 ? "billiards.paid." : "billiards.unpaid.") + std::to_string(ip.section);
    // The section picks the order and the row number isn't used. An index outside dataSource skips
    // the binding.
    if (ip.section >= 0 && ip.section < static_cast<int>(dataSource.size()))
        cell->bindData(dataSource[static_cast<size_t>(ip.section)], type);
    return cell;
}

double BilliardsOrderListView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Unpaid rows are taller because their state and button sit below the logo. At width 375 the
    // button starts at 112.5 and ends at 142.5 at most, inside even the smallest height of 153.
    return type == 1 ? adaptiveFontSize({130, 143, 153}) : adaptiveFontSize({153, 165, 175});
}

double BilliardsOrderListView::heightForHeaderInSection(ui::TableView&, int) { return adaptiveFontSize({6, 7, 8}); }

void BilliardsOrderListView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (type != 1) return;
    // Deselected before the range check, so the highlight goes away even when no order matches.
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int>(dataSource.size())) return;
    auto order = dataSource[static_cast<size_t>(ip.section)];
    order->actionType = 2;
    if (block) block(order);
}

void BilliardsOrderListView::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    addLineforPlainCellForRowAtIndexPathWithLeftSpace(table, cell, ip, 15);
}
