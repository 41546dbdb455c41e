/*
 * Shows the user's hotel orders as a list that loads page by page. relaodData starts at page 1,
 * and reaching the end of the table asks for the next page through reloadMoreData; isLoading lets
 * only one request run at a time. Coming back to the screen reads the loaded pages again into a
 * separate list, which replaces the rows only when the reading is complete. rereadPages_ above 0
 * marks such a reading and decides where replies go. An empty or failed first read swaps the table
 * for a message view.
 */
#include "hotel/KXHotelOrderListViewController.h"

#include <algorithm>
#include <utility>

#include "hotel/order/KXHotelOrderCell.h"
#include "hotel/order/KXHotelOrderDetailViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

KXHotelOrderListViewController::KXHotelOrderListViewController() { pageName = "PageKXHotelOrderListViewController"; }

KXHotelOrderListViewController::~KXHotelOrderListViewController() {
    // The request's callbacks capture this, so one still running is ended together with the page.
    if (orderRequest) orderRequest->cancel();
}

const std::shared_ptr<KXUserInfo>& KXHotelOrderListViewController::userInfo() {
    // The user is read once and kept, but asked for again as long as there is none. loadHotelOrder
    // reads the user anew for each request instead.
    if (!userInfo_) userInfo_ = KXUserInfo::getUserInfo();
    return userInfo_;
}

bool KXHotelOrderListViewController::enterprise() { return userInfo() && userInfo()->userType == 2; }

void KXHotelOrderListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXHotelOrderListViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    // The table comes first, since relaodData only fills an existing one.
    buildTable();
    relaodData();
}

void KXHotelOrderListViewController::buildTable() {
    double w = view()->bounds().width();
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    auto line = ui::ImageView::create(gfx::Rect{0, 0, w, 1});
    line->setImage(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    tableView->setTableHeaderView(line);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, w, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXHotelOrderListViewController>());
    tableView->setDelegate(weakSelf<KXHotelOrderListViewController>());
    tableView->testId = "hotel-orders.table";
    view()->addSubview(tableView);
}

void KXHotelOrderListViewController::viewWillAppear(bool animated) {
    KXHotelViewBaseController::viewWillAppear(animated);
    // Back from a screen above: the orders may have changed there or on the club's side.
    if (shownBefore_) readOrdersAgain();
    shownBefore_ = true;
}

void KXHotelOrderListViewController::viewDidAppear(bool animated) {
    KXHotelViewBaseController::viewDidAppear(animated);
    // Statuses changed in the order detail show.
    if (tableView) tableView->reloadData();
}

void KXHotelOrderListViewController::readOrdersAgain() {
    // An empty or failed list has its own way to ask again.
    if (!tableView || !orderArray || orderArray->empty()) return;
    // Ending a request for a later page takes that page back: with 3 pages shown and page 4 on its
    // way, the silent end sets pageNumber to 3 again, so only the shown pages are counted below.
    if (isLoading && orderRequest) orderRequest->cancel();
    // If the cancel has not reset isLoading by now, nothing is reread: loadHotelOrder would return
    // at once, with the paging already set back to 1.
    if (isLoading) return;
    // Every page the rows came from, so the rows in view are read again too.
    finishedBefore_ = loadFinish;
    // Besides being the count of pages to read, a value above 0 sends the replies to
    // takeRereadPage.
    rereadPages_ = std::max<int64_t>(1, pageNumber);
    reread_.clear();
    pageNumber = 1;
    loadFinish = false;
    againOnNextDrag_ = false;
    loadHotelOrder();
}

void KXHotelOrderListViewController::endReread(bool replace) {
    // Set to 0 first, so that the next reply is handled as an ordinary page again. The old value
    // is the page number to restore if the reading failed.
    const int64_t pages = std::exchange(rereadPages_, 0);
    if (!replace) {
        // The rows stay as they were, and so does the paging under them.
        pageNumber = pages;
        loadFinish = finishedBefore_;
        reread_.clear();
        return;
    }
    orderArray = std::move(reread_);
    reread_.clear();
    if (!tableView) return;
    tableView->reloadData();
    // Fewer rows than before: the offset stays within them.
    double end = std::max(0.0, tableView->contentSize().height - tableView->frame().height());
    // With a content height of 900 and a table 600 high the largest offset is 300, so an offset of
    // 500 is set back to 300. Content shorter than the table gives 0.
    if (tableView->contentOffset().y > end) tableView->setContentOffset({0, end});
}

void KXHotelOrderListViewController::relaodData() {
    pageNumber = 1;
    loadFinish = false;
    againOnNextDrag_ = false;
    if (orderArray) orderArray->clear();
    if (tableView) tableView->reloadData();
    loadHotelOrder();
}

void KXHotelOrderListViewController::loadHotelOrder() {
    // A call during a running request is dropped, not queued.
    if (isLoading) return;
    orderRequest = KXHotelOrderListRequest::create();
    auto user = KXUserInfo::getUserInfo();
    if (user && user->userId) orderRequest->userId = *user->userId;
    orderRequest->pageNo = std::to_string(pageNumber);
    if (user && user->userType == 2) orderRequest->isEnterprise = "1";
    orderRequest->employeeId = employeeId;
    // Keeps the page this request is for, so that a failure takes pageNumber back only if it still
    // stands at that page.
    int64_t asked = pageNumber;
    sendBusy(
        orderRequest, self(), [this](bool busy) { isLoading = busy; },
        [this, asked](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXHotelOrderListResponse>();
            std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>> orders;
            if (!error && reply) orders = reply->orderList;
            // A reread page must not be appended to the shown rows, so it leaves before the usual
            // handling.
            if (rereadPages_ > 0) return takeRereadPage(orders, error);
            // A later page that failed is asked for again by the next scroll to the end.
            if (error && asked > 1 && pageNumber == asked) {
                // If page 3 fails, pageNumber goes back to 2 and the next call of reloadMoreData
                // asks for 3 again. The flag holds that call off until a new drag, or a table
                // resting at its end could ask over and over.
                --pageNumber;
                againOnNextDrag_ = true;
            }
            updateTableviewWithHotelOrders(orders, error);
        });
    // A request that ends without a reply needs the same care: a reading is given up with its rows
    // kept, and a later page is taken back. The footer is stopped here too.
    whenEndedSilently(orderRequest, self(), [this, asked](SilentEnd, int64_t) {
        if (rereadPages_ > 0) {
            endReread(false);
        } else if (asked > 1 && pageNumber == asked) {
            --pageNumber;
            againOnNextDrag_ = true;
        }
        if (footer) footer->stopLoadMore();
    });
}

void KXHotelOrderListViewController::takeRereadPage(
    const std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>>& orders,
    const std::optional<fnd::Error>& error) {
    if (footer) footer->stopLoadMore();
    // A failed read leaves the rows as they were.
    if (error || !orders) return endReread(false);
    // Pages are gathered aside, so a failure on a later one can still leave the shown rows
    // untouched.
    reread_.insert(reread_.end(), orders->begin(), orders->end());
    // An empty page ends the reading early. If 3 pages were loaded before and page 2 is now empty,
    // the list becomes the rows of page 1 and the paging is finished.
    if (orders->empty()) {
        loadFinish = true;
        // Every order gone: the list says so as on its first read.
        if (reread_.empty()) {
            // endReread is not called on this way, so the reading is marked as over by hand.
            rereadPages_ = 0;
            orderArray->clear();
            return showNullView(false);
        }
        return endReread(true);
    }
    // With 3 pages to read, the replies for 1 and 2 each ask for the next and the third ends the
    // reading. This needs isLoading to be false by the time a reply is handled, as loadHotelOrder
    // does nothing otherwise.
    if (pageNumber < rereadPages_) {
        ++pageNumber;
        return loadHotelOrder();
    }
    endReread(true);
}

void KXHotelOrderListViewController::updateTableviewWithHotelOrders(
    const std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>>& orders,
    const std::optional<fnd::Error>& error) {
    bool some = orders && !orders->empty();
    // An empty page ends the paging; a failed one does not.
    if (!some && !error) loadFinish = true;
    if (footer) footer->stopLoadMore();
    if (some) {
        // The list does not exist until the first page with orders arrives.
        if (!orderArray) orderArray.emplace();
        orderArray->insert(orderArray->end(), orders->begin(), orders->end());
        if (tableView) tableView->reloadData();
        return;
    }
    // A later page that is empty or failed leaves the rows alone; the message appears only when
    // there are none.
    if (!orderArray || orderArray->empty()) showNullView(error.has_value());
}

void KXHotelOrderListViewController::showNullView(bool failed) {
    // With the table gone, scroll handling and readOrdersAgain return at once until buildTable
    // makes a new one.
    if (tableView) {
        tableView->removeFromSuperview();
        tableView.reset();
    }
    // An earlier message view is taken out first, so that two never lie on top of each other.
    if (nullView) nullView->removeFromSuperview();
    nullView = KXNullView::create(view()->bounds());
    nullView->setDescInfo(failed ? "酒店订单查询失败，请稍后再试" : "您暂无酒店订单");
    nullView->testId = "hotel-orders.empty";
    if (failed) {
        // A failed first page is asked for again by a touch.
        nullView->setNeedTouch(true);
        // The page owns this view, so a strong reference in the action would keep both alive.
        nullView->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = weakSelf<KXHotelOrderListViewController>()](ui::Control&) {
                                auto self = weak.lock();
                                if (!self || self->isLoading) return;
                                self->nullView->removeFromSuperview();
                                self->nullView.reset();
                                // showNullView has dropped the table, so it is built again before
                                // the reload.
                                self->buildTable();
                                self->relaodData();
                            });
    }
    view()->addSubview(nullView);
}

void KXHotelOrderListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (!tableView || &scroll != tableView.get()) return;
    float offset = static_cast<float>(scroll.contentOffset().y);
    // Content 1000 high in a table 600 high ends at offset 400. Content shorter than the table
    // gives a negative end, so an offset of 0 already counts as reached.
    float end = static_cast<float>(scroll.contentSize().height - tableView->frame().height());
    if (offset >= end) reloadMoreData();
}

void KXHotelOrderListViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    // A new drag by the user allows the failed page to be asked for again.
    if (tableView && &scroll == tableView.get()) againOnNextDrag_ = false;
}

void KXHotelOrderListViewController::reloadMoreData() {
    if (isLoading || loadFinish || againOnNextDrag_) return;
    if (footer) footer->startLoadMore();
    if (orderArray && !orderArray->empty()) {
        // Raised before the call, because loadHotelOrder takes the page from here; a failure
        // lowers it again.
        ++pageNumber;
        loadHotelOrder();
    }
}

int KXHotelOrderListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return orderArray ? static_cast<int>(orderArray->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXHotelOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<KXHotelOrderCell>(table.dequeueReusableCell(KXHotelOrderCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<KXHotelOrderCell>();
    int count = numberOfRowsInSection(table, 0);
    if (ip.row >= 0 && ip.row < count) cell->setOrder((*orderArray)[static_cast<size_t>(ip.row)]);
    // The last row's separator runs from the left edge, the others start 16 points in.
    cell->setSeparatorLeftInset(ip.row == count - 1 ? 0 : 16);
    cell->testId = "hotel-order." + std::to_string(ip.row);
    return cell;
}

void KXHotelOrderListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The row is checked against the present list, which may have become shorter since the table
    // was drawn.
    if (!orderArray || ip.row < 0 || ip.row >= static_cast<int>(orderArray->size())) return;
    auto detail = KXHotelOrderDetailViewController::create();
    detail->navbarTheme = navbarTheme;
    // The detail gets the order object from the list, and viewDidAppear reloads the rows on the
    // way back.
    detail->hotelOrder = (*orderArray)[static_cast<size_t>(ip.row)];
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXHotelOrderListViewController::backToHomeViewController() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
