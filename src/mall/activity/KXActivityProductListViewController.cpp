/*
 * Shows an activity's products in a table that grows page by page. The caller supplies getDataReq
 * before the view loads, since fetchGoodsFromNet does nothing without it. Each reply goes through
 * updateViewWithActivityData, which appends the products and moves pageNumber on, and scrolling to
 * the end fetches again. isLoading keeps it to one request at a time, and hasMore ends the paging
 * once a reply brings no products. With no rows at all, the null view takes the table's place and
 * offers a retry.
 */
#include "mall/activity/KXActivityProductListViewController.h"

#include "HttpKit/Mall/KXActivityGoods.h"
#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/activity/KXActivityGoodsCell.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ui/NavigationController.h"

// The busy indicator is dismissed through a static call, not owned by this page, so it has to be
// taken down explicitly when the page goes.
KXActivityProductListViewController::~KXActivityProductListViewController() {
    if (getDataReq) getDataReq->cancel();
    KXLoadHubView::dismiss();
}

void KXActivityProductListViewController::viewDidLoad() {
    // The page lies below the bar, not under it.
    edgesForExtendedLayout = ui::RectEdge::None;
    automaticallyAdjustsScrollViewInsets = false;
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    auto me = self<KXActivityProductListViewController>();
    tableView = std::make_shared<ui::TableView>(v->bounds(), ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->showsVerticalScrollIndicator = false;
    footer = std::make_shared<KXTableViewFooterView>(gfx::Rect{0, 0, 320, 48});
    tableView->setTableFooterView(footer);
    // The identifier has to match the one cellForRowAtIndexPath dequeues with.
    tableView->registerCell("activityCellId", [] { return KXActivityGoodsCell::create(); });
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView->testId = "activity.table";
    v->addSubview(tableView);
    nullView = KXNullView::create(v->bounds());
    nullView->setHidden(true);
    // Nothing loaded: a touch asks for the first page again.
    nullView->setNeedTouch(true);
    nullView->addTarget(me, &KXActivityProductListViewController::retryFirstPage, ui::ControlEvent::TouchUpInside);
    v->addSubview(nullView);
    // Comes last because handling a reply uses both tableView and nullView.
    fetchGoodsFromNet();
}

void KXActivityProductListViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    // Gone for good (popped): the page on its way is of no use.
    if (!navigationController() && getDataReq) {
        // A page merely covered by a product or the cart still has its navigation controller and
        // keeps loading. After the reset here, fetchGoodsFromNet returns at once.
        getDataReq->cancel();
        getDataReq.reset();
        KXLoadHubView::dismiss();
    }
}

void KXActivityProductListViewController::fetchGoodsFromNet() {
    if (isLoading || !getDataReq) return;
    // Set before sending, so a scroll event that comes before sendBusy reports back cannot start
    // the same page twice.
    isLoading = true;
    getDataReq->pageNo = pageNumber;
    sendBusy(
        getDataReq, self(), [this](bool b) { isLoading = b; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& e) {
            KXLoadHubView::dismiss();
            // A result of another type gives a null reply, which is handled as an empty list
            // together with the error.
            auto reply = r.as<KXActivityGoodsResponse>();
            updateViewWithActivityData(reply ? reply->goodsArray : std::vector<std::shared_ptr<KXProductListSummary>>(),
                                       e);
        });
    // A -1 or 918 reply brings no page: an empty list offers its reload rather than staying blank.
    whenEndedSilently(getDataReq, self(), [this](SilentEnd why, int64_t) {
        // Rows already shown stay untouched. With no error to pass on, the null view shows
        // kFailedText.
        if (why == SilentEnd::CentrallyHandled && goodsArray.empty()) updateViewWithActivityData({}, std::nullopt);
    });
}

// No page number needs resetting: the null view is only shown while goodsArray is empty, and
// pageNumber leaves 1 only when products arrive.
void KXActivityProductListViewController::retryFirstPage(ui::Control&) {
    nullView->setHidden(true);
    fetchGoodsFromNet();
}

// Ten products on page 1 make pageNumber 2. Three more on page 2 give 13 rows and pageNumber 3,
// and an empty page 3 then clears hasMore while the rows stay.
void KXActivityProductListViewController::updateViewWithActivityData(
    const std::vector<std::shared_ptr<KXProductListSummary>>& goods, const std::optional<fnd::Error>& error) {
    isLoading = false;
    KXLoadHubView::dismiss();
    hasMore = !goods.empty();
    if (!goods.empty()) {
        pageNumber += 1;
        tableView->setHidden(false);
        nullView->setHidden(true);
        goodsArray.insert(goodsArray.end(), goods.begin(), goods.end());
        tableView->reloadData();
        return;
    }
    // An empty or failed later page must not replace the products already listed.
    if (!goodsArray.empty()) return;
    tableView->setHidden(true);
    // The error's domain carries the text shown to the member, so it is displayed as it is.
    nullView->setDescInfo(error ? error->domain : std::string(kFailedText));
    nullView->setHidden(false);
}

void KXActivityProductListViewController::reloadMoreData() {
    if (hasMore && !isLoading) {
        footer->startLoadMore();
        fetchGoodsFromNet();
    } else {
        // scrollViewDidScroll has already ruled out a running load, so coming from there this
        // branch means there are no more pages.
        footer->stopLoadMore();
    }
}

void KXActivityProductListViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    if (isLoading) return;
    // Compared as float, so that a tiny rounding difference in the double values does not keep the
    // end from being reached. Content 1200 high in a 600-point frame has its end at offset 600;
    // content shorter than the frame gives a negative end, so scrolling at offset 0 already asks
    // for more.
    const float end = static_cast<float>(sv.contentSize().height - sv.frame().height());
    if (static_cast<float>(sv.contentOffset().y) >= end) reloadMoreData();
}

void KXActivityProductListViewController::didCheckBuyCarList() {
    if (auto nav = navigationController()) nav->pushViewController(KXMallCartViewController::create(), true);
}

int KXActivityProductListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(goodsArray.size());
}

std::shared_ptr<ui::TableViewCell> KXActivityProductListViewController::cellForRowAtIndexPath(ui::TableView& t,
                                                                                              const ui::IndexPath& ip) {
    auto cell = std::static_pointer_cast<KXActivityGoodsCell>(t.dequeueReusableCell("activityCellId"));
    const auto& entry = goodsArray[static_cast<size_t>(ip.row)];
    // goodsArray holds the base type, while the cell needs the activity fields such as price and
    // points.
    cell->setGoods(std::dynamic_pointer_cast<KXActivityGoods>(entry));
    return cell;
}

void KXActivityProductListViewController::didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPath(ip, true);
    if (static_cast<size_t>(ip.row) >= goodsArray.size()) return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = goodsArray[static_cast<size_t>(ip.row)]->productId;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
