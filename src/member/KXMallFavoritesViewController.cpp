/*
 * Lists the favourites page by page and keeps the paging right while rows are being removed.
 * viewDidLoad asks for the first page through reloadFavoriteList, and the answer goes to
 * updateViewWithData, which adds rows, ends the paging or shows the empty view. Reaching the end
 * of the table calls reloadMoreData, which works out the next page number from pageNumber and
 * removedSincePage_ and asks again. Every favourite is a section with one row, so an index into
 * favoritesList is also a section number.
 */
#include "member/KXMallFavoritesViewController.h"

#include <algorithm>

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "member/KXFavoritesCell.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kMallFavoritesPage = "PageKXMallFavoritesViewController";
constexpr const char* kMallFavoritesCellId = "orderStatusCellId";

// Without user info the id is nullopt, and the requests are still made, with no userid in them.
std::optional<std::string> memberId() {
    auto user = KXUserInfo::getUserInfo();
    return user ? user->userId : std::nullopt;
}
}  // namespace

KXMallFavoritesViewController::KXMallFavoritesViewController() { setTitle("我的收藏"); }

KXMallFavoritesViewController::~KXMallFavoritesViewController() {
    // Cancelling takes each exchange's loading indicator down.
    if (getFavoriteReq) getFavoriteReq->cancel();
    if (cancelFavoriteReq) cancelFavoriteReq->cancel();
}

void KXMallFavoritesViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, 320, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXMallFavoritesViewController>());
    tableView->setDelegate(weakSelf<KXMallFavoritesViewController>());
    v->addSubview(tableView);
}

void KXMallFavoritesViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kMallFavoritesPage;
    reloadFavoriteList();
}

// Calling this builds the view if need be, so code that merely hides it tests nullView_ instead
// and doesn't create one for a list that was never empty.
const std::shared_ptr<KXNullView>& KXMallFavoritesViewController::nullView() {
    if (!nullView_) {
        auto size = view()->bounds();
        nullView_ = KXNullView::create(gfx::Rect{0, 0, size.width(), size.height()});
        nullView_->setNeedTouch(true);
        nullView_->addTarget(
            weakSelf<KXMallFavoritesViewController>(),
            [weak = weakSelf<KXMallFavoritesViewController>()](ui::Control&) {
                if (auto self = weak.lock()) self->didClickUpdateEvent();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView_);
    }
    return nullView_;
}

void KXMallFavoritesViewController::reloadFavoriteList() {
    // isLoading follows the busy callback below, so a call made while a page is on its way is
    // dropped. reloadMoreData makes the same test before it moves pageNumber; otherwise a dropped
    // call would leave the number pointing past a page nobody asked for.
    if (isLoading) return;
    getFavoriteReq = KXGetFavoriteGoodsListRequest::create();
    getFavoriteReq->page = pageNumber;
    getFavoriteReq->userid = memberId();
    sendBusy(
        getFavoriteReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // An error or a reply of another type is passed on as nullopt, so updateViewWithData
            // has one check for having no rows.
            auto reply = result.as<KXGetFavoriteGoodsListResponse>();
            updateViewWithData(!error && reply ? reply->goodsList : std::nullopt, error);
        });
    // A later page answered by the app itself (-1, 918) never came: the next reach of the end asks
    // for it again.
    whenEndedSilently(getFavoriteReq, self(), [this](SilentEnd, int64_t) {
        // Empty for the first page, which has no earlier state to go back to.
        if (!askingMore_) return;
        pageNumber = askingMore_->page;
        // Added and not assigned, because rows may have been removed while the request was out: if
        // the ask had used up 2 removals and 1 came since, the count becomes 3.
        removedSincePage_ += askingMore_->removed;
        askingMore_.reset();
        footer->stopLoadMore();
    });
}

void KXMallFavoritesViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXMallFavouriteItem>>>& data,
    const std::optional<fnd::Error>& error) {
    // An answer has come, so the page number stands and there is nothing left to give back.
    askingMore_.reset();
    hasMore = data && !data->empty();
    if (hasMore) {
        tableView->setHidden(false);
        if (nullView_) nullView_->setHidden(true);
        // A page asked for from earlier after a removal starts with rows already listed.
        for (const auto& item : *data) {
            // Rows are matched by productId; a record without one matches nothing and is added as
            // it comes.
            bool listed = item && item->productId &&
                          std::any_of(favoritesList.begin(), favoritesList.end(),
                                      [&](const auto& f) { return f->productId == item->productId; });
            if (!listed) favoritesList.push_back(item);
        }
        tableView->reloadData();
        return;
    }
    // An empty page after listed rows is the end of the list: the rows stay, the footer stops, and
    // hasMore, now false, keeps further scrolling from asking again.
    if (!favoritesList.empty()) {
        tableView->setHidden(false);
        if (nullView_) nullView_->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    // With nothing listed the paging returns to its starting state, so a touch on the empty view
    // asks for page 1.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    nullView()->setHidden(false);
    // A network failure is recognised by its domain text, and only then does the empty view take
    // touches to try again. Other errors show their domain as the message; no error, or an empty
    // domain, gives the text for an empty list.
    bool transport = error && error->domain == "网络请求出现异常";
    nullView()->setNeedTouch(transport);
    if (transport)
        nullView()->setDescInfo("由于网络原因加载失败，请点击重新加载");
    else
        nullView()->setDescInfo(error && !error->domain.empty() ? error->domain
                                                                : std::string("暂无收藏商品，去逛逛吧～"));
}

void KXMallFavoritesViewController::reloadMoreData() {
    if (!hasMore || isLoading) return;
    // Taken before both values change below, so that a silent end can restore them.
    askingMore_ = Ask{pageNumber, removedSincePage_};
    // Say pages 1 and 2 are listed, ten rows each, and 3 rows were removed: (20 - 3) / 10 + 1 = 2,
    // so page 2 is asked for again. Its first seven rows are already listed and updateViewWithData
    // skips them, which leaves three new ones. With nothing removed, 20 / 10 + 1 gives page 3.
    const int64_t perPage = getFavoriteReq ? getFavoriteReq->num_per_page : 10;
    // The first row not yet listed now sits at the listed pages' end less the rows removed.
    pageNumber = (pageNumber * perPage - removedSincePage_) / perPage + 1;
    // The new page number has used up the count; if kept, the same removals would pull the next
    // page back a second time.
    removedSincePage_ = 0;
    footer->startLoadMore();
    reloadFavoriteList();
}

void KXMallFavoritesViewController::didClickUpdateEvent() {
    if (nullView_) nullView_->setHidden(true);
    reloadFavoriteList();
}

void KXMallFavoritesViewController::didDeleteFavoriteWithGoods(const std::shared_ptr<KXMallFavouriteItem>& item) {
    if (!item) return;
    cancelFavoriteReq = KXCancelFavoriteGoodsRequest::create();
    cancelFavoriteReq->goods_id = item->productId;
    cancelFavoriteReq->userid = memberId();
    sendBusy(
        cancelFavoriteReq, self(), [this](bool busy) { removals_ += busy ? 1 : -1; },
        [this, item](const RequestResult& result, const std::optional<fnd::Error>& error) {
            if (error || !result.response || result.response->status != 200) {
                ui::Hud::showToast("删除收藏失败");
                return;
            }
            // The row is looked up by productId when the answer comes, since other rows may have
            // gone in the meantime and an index noted at the tap could then point at another
            // product.
            for (size_t i = 0; i < favoritesList.size(); ++i)
                if (favoritesList[i]->productId == item->productId) {
                    // The entry goes before the table is told, because numberOfSectionsInTableView
                    // counts favoritesList and must already be one less when the section is
                    // deleted.
                    favoritesList.erase(favoritesList.begin() + static_cast<std::ptrdiff_t>(i));
                    ++removedSincePage_;
                    tableView->deleteSections({static_cast<int>(i)}, ui::TableViewRowAnimation::Left);
                    return;
                }
        });
}

void KXMallFavoritesViewController::didSelectStoreWithGoods(const std::shared_ptr<KXMallFavouriteItem>& item) {
    // A favourite without a store id has no store list to open, so the tap does nothing.
    if (!item || !item->storeId || item->storeId->empty()) return;
    auto request = KXMallSearchGoodsRequest::initReqWithStoreId(item->storeId);
    request->searchType = "10";
    auto list = KXMallProductListViewController::create();
    list->getSearchDataReq = request;
    list->setTitle(item->storeName.value_or(""));
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

int KXMallFavoritesViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(favoritesList.size());
}

std::shared_ptr<ui::View> KXMallFavoritesViewController::viewForHeaderInSection(ui::TableView&, int) {
    // The header is clear, so the six points between two favourites show the page's grey through
    // the table, which has no background either.
    auto header = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 6});
    header->setBackgroundColor(std::nullopt);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXMallFavoritesViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXFavoritesCell>(table.dequeueReusableCell(kMallFavoritesCellId));
    if (!cell) cell = KXFavoritesCell::create(kMallFavoritesCellId);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->delegate = weakSelf<KXMallFavoritesViewController>();
    if (ip.section >= 0 && ip.section < static_cast<int>(favoritesList.size()))
        cell->setGoodsinfo(favoritesList[static_cast<size_t>(ip.section)]);
    return cell;
}

void KXMallFavoritesViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXMallFavoritesViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int>(favoritesList.size())) return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = favoritesList[static_cast<size_t>(ip.section)]->productId;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXMallFavoritesViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Also true when the rows don't fill the table: 300 of content in 500 of height gives -200,
    // which an offset of 0 already passes. The test can hold for many scroll steps in a row; the
    // guards in reloadMoreData turn away those that come while a page is loading.
    if (scroll.contentOffset().y >= scroll.contentSize().height - scroll.bounds().height()) reloadMoreData();
}
