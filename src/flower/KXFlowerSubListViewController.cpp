/*
 * Loads a list of flowers page by page and shows it in a table, from either an activity request
 * given by the opener or a category search built here. Both sources end in updateViewWithData,
 * which appends the page, moves the page number on and reloads the table. Scrolling to the bottom
 * asks for the next page, as long as none is loading and the last one brought something. If
 * nothing has ever been loaded, a message view replaces the table.
 */
#include "flower/KXFlowerSubListViewController.h"

#include "core/Constants.h"
#include "flower/KXFlowerDetailViewController.h"
#include "flower/KXFolwerDetailCell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/ui/NavigationController.h"

KXFlowerSubListViewController::KXFlowerSubListViewController() { pageName = "PageKXFlowerSubListViewController"; }

// The reply callbacks use this controller through a plain this pointer, so a request still running
// is cancelled as the controller goes.
KXFlowerSubListViewController::~KXFlowerSubListViewController() {
    if (categoryRequest) categoryRequest->cancel();
    if (getActiveDataReq) getActiveDataReq->cancel();
}

void KXFlowerSubListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXFlowerSubListViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    if (categoryName) setTitle(*categoryName);
    auto v = view();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->showsVerticalScrollIndicator = false;
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, v->bounds().width(), 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXFlowerSubListViewController>());
    tableView->setDelegate(weakSelf<KXFlowerSubListViewController>());
    tableView->testId = "flower.list";
    v->addSubview(tableView);
    nullView = KXNullView::create(v->bounds());
    nullView->setHidden(true);
    v->addSubview(nullView);
    // Comes last because the answer is shown through the table, footer and message view made
    // above.
    loadFlowerList();
}

void KXFlowerSubListViewController::loadFlowerList() {
    // One page at a time: a second call during a load would ask for the same page number and
    // append its flowers twice.
    if (isLoading) return;
    auto setBusy = [this](bool busy) { isLoading = busy; };
    // An activity request, when set, takes precedence over the category. The same object is sent
    // again for each page with only its page number changed.
    if (getActiveDataReq) {
        getActiveDataReq->pageNo = pageNumber;
        sendBusy(getActiveDataReq, self(), setBusy,
                 [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                     auto reply = result.as<KXActivityGoodsResponse>();
                     updateViewWithData(reply ? std::optional(reply->goodsArray) : std::nullopt, error);
                 });
        return;
    }
    if (categoryRequest) categoryRequest->cancel();
    // The category search makes a new request for each page, after cancelling the one before.
    categoryRequest = KXMallSearchGoodsRequest::initReqWithCategoryId(categoryID);
    categoryRequest->businessType = kBusinessTypeFlower;
    categoryRequest->pageNo = pageNumber;
    categoryRequest->pageSize = 10;
    sendBusy(categoryRequest, self(), setBusy,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 auto reply = result.as<KXMallSearchGoodResponse>();
                 // No reply of the expected type becomes an absent list, so updateViewWithData
                 // need not know which source was asked.
                 updateViewWithData(reply ? std::optional(reply->searchGoodArray) : std::nullopt, error);
             });
}

void KXFlowerSubListViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXProductListSummary>>>& data,
    const std::optional<fnd::Error>& error) {
    // Only a page without flowers ends the list; a short page does not. With 23 flowers the pages
    // bring 10, 10 and 3, and the empty fourth ends it.
    hasMore = data && !data->empty();
    if (hasMore) {
        // Moves on only after a page with content, so pageNumber names the next page to ask for.
        ++pageNumber;
        tableView->setHidden(false);
        nullView->setHidden(true);
        flowersList.insert(flowersList.end(), data->begin(), data->end());
        tableView->reloadData();
        return;
    }
    footer->stopLoadMore();
    // Flowers already on screen stay there when a later page brings nothing; the message is only
    // for a list that is still empty.
    if (!flowersList.empty()) return;
    tableView->setHidden(true);
    nullView->setHidden(false);
    nullView->setDescInfo(error ? "鲜花列表获取失败，请稍后再试" : "暂无鲜花分类信息");
}

void KXFlowerSubListViewController::reloadMoreData() {
    // The scroll callback can call this many times near the bottom. While a page is loading
    // neither branch runs, so the footer keeps its state.
    if (hasMore && !isLoading) {
        footer->startLoadMore();
        loadFlowerList();
    } else if (!isLoading) {
        footer->stopLoadMore();
    }
}

std::shared_ptr<ui::TableViewCell> KXFlowerSubListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<KXFolwerDetailCell>(table.dequeueReusableCell(KXFolwerDetailCell::kReuseIdentifier));
    if (!cell) cell = KXFolwerDetailCell::create();
    cell->setHiddenLine(true);
    // A row outside the list gets a cell without new data instead of reading past the end of the
    // vector.
    if (ip.row >= 0 && ip.row < static_cast<int>(flowersList.size()))
        cell->setFlowerData(flowersList[static_cast<size_t>(ip.row)]);
    return cell;
}

void KXFlowerSubListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(flowersList.size())) return;
    const auto& entry = flowersList[static_cast<size_t>(ip.row)];
    auto detail = KXFlowerDetailViewController::create();
    // The name and picture address from the list entry go along with the id, so the next page has
    // them before it loads anything itself.
    detail->produceID = entry->productId;
    detail->setTitle(entry->productName.value_or(""));
    detail->headImgUrl = entry->productPicUrl();
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXFlowerSubListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // True once the bottom edge is reached. Ten rows of 120 and the footer of 48 make 1248 points,
    // so in a table 504 high it holds from an offset of 744. For content shorter than the table
    // the limit is negative, so it holds at offset 0 as well. Comparing as float lets differences
    // below float precision count as reached.
    if (tableView && &scroll == tableView.get() &&
        static_cast<float>(scroll.contentOffset().y) >=
            static_cast<float>(scroll.contentSize().height - scroll.bounds().height()))
        reloadMoreData();
}
