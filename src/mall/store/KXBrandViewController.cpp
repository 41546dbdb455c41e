/*
 * Shows stores in a paged table, with a message page in its place when there is nothing to show.
 * The first load, the daily refresh, a tap on the message and scrolling to the end all lead to
 * loadStoreList, where isLoading lets one request through at a time. Its reply goes to
 * updateViewWithData, which appends the page or steps the page number back. pageNumber, hasMore
 * and storeList have to change together, since the scrolling code decides from them whether to ask
 * again. Dragging also hides and shows the container's tab bar.
 */
#include "mall/store/KXBrandViewController.h"

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Mall/KXMallStoreListRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "core/Constants.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/store/KXBrandTableViewCell.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"

namespace {

// Compared with the error's domain to choose the network message, so it has to match that text
// exactly.
constexpr const char* kNetworkDomain = "网络请求出现异常";

}  // namespace

KXBrandViewController::KXBrandViewController() {
    setTitle("旗舰店");
    leftItemType = 0;
}

// The reply callbacks hold a plain this, so a request still in flight is cancelled before the page
// goes.
KXBrandViewController::~KXBrandViewController() {
    KXLoadHubView::dismiss();
    if (storeRequest) storeRequest->cancel();
}

void KXBrandViewController::viewDidLoad() {
    // The page lies below the bar, not under it.
    edgesForExtendedLayout = ui::RectEdge::None;
    automaticallyAdjustsScrollViewInsets = false;
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    const double s = MainScreen::bounds().width() / 320.0;
    auto me = self<KXBrandViewController>();
    tableView = std::make_shared<ui::TableView>(v->bounds(), ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    // The cell's picture is 200 high and starts at 2, in the same 320-wide units, so 204 leaves an
    // equal gap of 2 above and below. Both places have to change together.
    tableView->rowHeight = 204 * s;
    footer = std::make_shared<KXTableViewFooterView>(gfx::Rect{0, 0, MainScreen::bounds().width(), 48});
    tableView->setTableFooterView(footer);
    // The name has to match the one used when dequeuing, where the result is cast to this cell
    // type without a check.
    tableView->registerCell("brandCellId", [] { return KXBrandTableViewCell::create(); });
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView->testId = "store.table";
    v->addSubview(tableView);
    // Comes last because the reply handler uses the table and the footer without testing them.
    startLoadData();
}

void KXBrandViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    // On the first appearance the load begun in viewDidLoad may still be in flight; isLoading then
    // keeps a due refresh from sending a second request.
    checkNeedUpdateData();
    navigationItem()->setRightBarButtonItem(nullptr);
}

void KXBrandViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    KXLoadHubView::dismiss();
}

void KXBrandViewController::startLoadData() {
    // Tests for null, not for an empty list: a list that the daily refresh has cleared still
    // counts as made.
    if (!storeList) loadStoreList();
}

void KXBrandViewController::checkNeedUpdateData() {
    auto& defaults = fnd::UserDefaults::standard();
    const double now = fnd::Date::now().timeIntervalSince1970();
    // The limit is one day in seconds, and exactly one day is not yet enough: a difference of
    // 86400 returns, 86401 reloads.
    if (now - defaults.number(kUpdateTimeKey) <= 86400) return;
    // Cleared before the table is emptied: an empty table counts as scrolled to its end, and
    // reloadMoreData could otherwise raise the page number again.
    hasMore = false;
    pageNumber = 1;
    if (storeList) storeList->clear();
    if (tableView) tableView->reloadData();
    loadStoreList();
    // Stored before the reply so the page asks once; a first page that brings nothing takes it back.
    defaults.setNumber(kUpdateTimeKey, now);
    defaults.synchronize();
}

void KXBrandViewController::loadStoreList() {
    if (isLoading) return;
    isLoading = true;
    storeRequest = KXMallStoreListRequest::create();
    storeRequest->pageNo = pageNumber;
    storeRequest->boardCode = std::string("04");
    sendBusy(
        storeRequest, self(), [this](bool b) { isLoading = b; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& e) {
            // A reply of another type gives null here and is passed on as no list, which
            // updateViewWithData treats like an empty page.
            auto reply = r.as<KXMallStoreListResponse>();
            updateViewWithData(reply ? std::optional(reply->storeList) : std::nullopt, e);
        });
}

// Has three outcomes: stores are appended and shown; nothing new leaves the rows already there in
// place; nothing at all swaps the table for the message page.
void KXBrandViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXMallHomeItem>>>& stores, const std::optional<fnd::Error>& error) {
    KXLoadHubView::dismiss();
    isLoading = false;
    const bool came = stores && !stores->empty();
    // A page without stores ends the paging, so scrolling at the bottom does not keep asking. If
    // page 3 comes back empty, pageNumber returns to 2.
    hasMore = came;
    // Only a page that brought records moves the list on.
    if (!came && pageNumber > 1) --pageNumber;
    if (came) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        if (!storeList) storeList = std::make_shared<std::vector<std::shared_ptr<KXMallHomeItem>>>();
        storeList->insert(storeList->end(), stores->begin(), stores->end());
        tableView->reloadData();
        return;
    }
    if (storeList && !storeList->empty()) {
        footer->stopLoadMore();
        return;
    }
    // Nothing to show: a reload that brought nothing is not the day's refresh.
    fnd::UserDefaults::standard().remove(kUpdateTimeKey);
    // Puts the paging back to its starting state, so that a tap on the message asks for the first
    // page.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    auto& n = nullViewMade();
    // A network error has its own full sentence. Otherwise the error's text, or the empty-list
    // text when there is none, is joined with the invitation to tap: without an error it reads
    // "暂无旗舰店，点击重新加载".
    if (error && error->domain == kNetworkDomain)
        n->setDescInfo(kNetworkText);
    else
        n->setDescInfo((error && !error->domain.empty() ? error->domain : std::string(kEmptyText)) + "点击重新加载");
    n->setHidden(false);
    view()->bringSubviewToFront(n.get());
}

// Made on first need and then kept, so the tap target is added once and one tap starts one load.
const std::shared_ptr<KXNullView>& KXBrandViewController::nullViewMade() {
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->setNeedTouch(true);
        nullView->addTarget(self<KXBrandViewController>(), &KXBrandViewController::didClickUpdateEvent,
                            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    return nullView;
}

void KXBrandViewController::didClickUpdateEvent(ui::Control&) {
    // The table stays hidden as well until a page brings stores, since updateViewWithData is what
    // shows it again.
    nullView->setHidden(true);
    loadStoreList();
}

void KXBrandViewController::reloadMoreData() {
    if (!hasMore || isLoading) return;
    // Raised before the request, which reads it; a page that brings nothing is taken back in
    // updateViewWithData.
    pageNumber += 1;
    footer->startLoadMore();
    loadStoreList();
}

void KXBrandViewController::didCheckBuyCarList() {
    // The bar is hidden for the pushed page; viewWillAppear shows it again on the way back.
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(KXMallCartViewController::create(), true);
}

void KXBrandViewController::showHomeTab(ui::Control&) {
    if (auto b = baseViewController.lock()) b->setCurrentSelectIndex(0);
}

int KXBrandViewController::numberOfRowsInSection(ui::TableView&, int) {
    return storeList ? static_cast<int>(storeList->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXBrandViewController::cellForRowAtIndexPath(ui::TableView& t,
                                                                                const ui::IndexPath& ip) {
    auto cell = std::static_pointer_cast<KXBrandTableViewCell>(t.dequeueReusableCell("brandCellId"));
    // A row beyond the list hands the cell null, which clears a store left over from its earlier
    // use.
    cell->setItem(storeList && static_cast<size_t>(ip.row) < storeList->size() ? (*storeList)[ip.row] : nullptr);
    return cell;
}

void KXBrandViewController::didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPath(ip, true);
    // The cast also catches a negative row, which turns into a very large number and fails the
    // test.
    if (!storeList || static_cast<size_t>(ip.row) >= storeList->size()) return;
    // Without a login the tap ends at the login view; the store is not opened afterwards from
    // here.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) {
        AppShell::shared().loadLoginView();
        return;
    }
    const auto& store = (*storeList)[static_cast<size_t>(ip.row)];
    auto req = KXMallSearchGoodsRequest::initReqWithParamStr(store->url);
    req->searchType = std::string("10");
    auto list = KXMallProductListViewController::create();
    list->setTitle(store->name.value_or(""));
    // The request and title are set before the push, so the product page has them when it comes on
    // screen.
    list->getSearchDataReq = req;
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

// Remembers where the drag began; scrollViewDidScroll compares with this point, not with the
// previous scroll step.
void KXBrandViewController::scrollViewWillBeginDragging(ui::ScrollView& sv) {
    dragging_ = true;
    prevContentOffsetY = sv.contentOffset().y;
}

void KXBrandViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    // Only a finger's drag counts, not scrolling by code or by momentum. A drag begun at 100 hides
    // the bar at 130 and leaves it as it is at 90.
    if (dragging_ && sv.contentOffset().y > prevContentOffsetY)
        if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    // The offset at which the last row touches the bottom: content 2040 high in a frame of 500
    // gives 1540. Comparing as float absorbs tiny rounding differences, so 1539.99999 still counts
    // as the end. Content shorter than the frame gives a negative value and counts as the end at
    // once, leaving the guards in reloadMoreData to decide.
    const float end = static_cast<float>(sv.contentSize().height - sv.frame().height());
    if (static_cast<float>(sv.contentOffset().y) >= end) reloadMoreData();
}

void KXBrandViewController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    dragging_ = false;
    // The bar comes back when the movement stops: here if the list halts with the finger,
    // otherwise in scrollViewDidEndDecelerating.
    if (!willDecelerate)
        if (auto b = baseViewController.lock()) b->setTabbarShow(true);
}

void KXBrandViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
}
