/*
 * Lists partner shops page by page, either around the user's position (mallListType 0) or for a
 * city (mallListType 1), narrowed by a category and a sort order. The filter state lives in
 * cityName, shopcate and sort; each change there is followed by reloadData, which empties the list
 * and asks for page one through sendRequest. Replies go through updateWithData, which appends
 * shops or shows the empty state, and scrolling to the end asks for the next page. One delegate
 * serves the shop table and three drop-down tables, told apart by address.
 */
#include "shops/KXAroundMallListViewController.h"

#include <algorithm>

#include "core/KXLocationManager.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/TabContainer.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "shops/KXAroundCitySelectViewController.h"
#include "shops/KXAroundMallDetailViewController.h"
#include "shops/KXQRCodeEncoderViewController.h"

namespace {
// The position in this list is the value of sort, and also the row in the sort drop-down. A change
// of order or length must be matched in updateFilterView and didSelectRowAtIndexPath.
const std::vector<std::string> kSortTitles{"智能排序", "最新发布", "离我最近"};
}  // namespace

KXAroundMallListViewController::KXAroundMallListViewController() { leftItemType = 0; }

KXAroundMallListViewController::~KXAroundMallListViewController() {
    // Cancelling takes the loading indicator down with each exchange.
    if (listRequest) listRequest->cancel();
    if (cateRequest) cateRequest->cancel();
    // Both drop-downs are null if the view never loaded.
    if (categoryView) categoryView->dismissWithAnimation(false);
    if (sortView) sortView->dismissWithAnimation(false);
}

// The const_cast is there because view() is called from a const method. The result is null if the
// view is of another type, and callers use it unchecked, so loadView must go on setting a
// KXAroundMallListView.
std::shared_ptr<KXAroundMallListView> KXAroundMallListViewController::listView() const {
    return std::dynamic_pointer_cast<KXAroundMallListView>(const_cast<KXAroundMallListViewController*>(this)->view());
}

void KXAroundMallListViewController::loadView() {
    auto screen = MainScreen::bounds();
    double sw = screen.width();
    auto v = KXAroundMallListView::create(gfx::Rect{0, 0, sw, screen.height() - 64});
    setView(v);
    // The bar scales with the screen: 34 at a width of 320, about 39.8 at 375.
    double barHeight = 34 * sw / 320;
    filterView = KXO2OFilterView::create(gfx::Rect{0, 0, sw, barHeight});
    filterView->setConditions({"全部分类", "智能排序"});
    auto weak = weakSelf<KXAroundMallListViewController>();
    filterView->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->filterOrder(sender);
    });
    filterView->testId = "shop-filter";
    v->addSubview(filterView);
    // The list starts under the bar, so its first shop is never covered.
    v->setListTop(barHeight);
}

void KXAroundMallListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("合作商户");
    auto v = listView();
    double sw = MainScreen::bounds().width();
    datasource = KXAroundMallListTableDataSource::create();
    categoryDatasource = KXAllCategoryViewDataSource::create();
    v->tableView->setDelegate(weakSelf<KXAroundMallListViewController>());
    v->tableView->setDataSource(datasource);
    categoryView = KXAllCategoryView::create();
    sortView = KXAllCategoryView::create();
    // The three drop-down tables share one data source. What it offers depends on setFilterType,
    // which filterOrder sets before it reloads them.
    for (const auto& table : {categoryView->allCategorySelectTableView(), categoryView->allCategoryTableView(),
                              sortView->smartSortTableView()}) {
        table->setDelegate(weakSelf<KXAroundMallListViewController>());
        table->setDataSource(categoryDatasource);
    }
    categoryDatasource->setAllCategorySelectTableView(categoryView->allCategorySelectTableView());
    auto weak = weakSelf<KXAroundMallListViewController>();
    v->nullView->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->nullViewAction();
    });
    auto screen = MainScreen::bounds();
    auto code = ui::ImageView::create(gfx::Rect{sw - 50, screen.height() - 170, 40, 40});
    code->setImage(kitImage("aroundMall_ewm"));
    code->userInteractionEnabled = true;
    code->testId = "shop-member-code";
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->showMemberCode();
    });
    code->addGestureRecognizer(tap);
    v->addSubview(code);
    // The code floats over the list's bottom: the last rows can scroll up clear of it.
    gfx::EdgeInsets inset = v->tableView->contentInset();
    // The list ends at the view's bottom, the screen height less 64, and the code starts at the
    // screen height less 170, so the inset grows by 106 whatever the screen. The list must have
    // its final frame by now, which setListTop gave it in loadView.
    inset.bottom += std::max(0.0, v->tableView->frame().maxY() - code->frame().y());
    v->tableView->setContentInset(inset);
    // A city list needs no position and no city button, so cityBtn stays null. The opener must
    // have set cityName for the request to name a city.
    if (mallListType == 1) {
        getCityShopList();
        return;
    }
    cityBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    cityBtn->setFrame({0, 0, 68, 32});
    cityBtn->setBackgroundImageForState(kitImage("sp_btn_normal").resizable({10, 7, 6, 6}),
                                        ui::ControlStateBit::Normal);
    cityBtn->setTitleForState("选择城市", ui::ControlStateBit::Normal);
    cityBtn->setTitleColorForState(gfx::Color::whiteLevel(0.2), ui::ControlStateBit::Normal);
    cityBtn->setFont(gfx::Font::system(13));
    cityBtn->testId = "shop-city";
    cityBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->cityBtnAction();
    });
    getAroundShopList();
}

void KXAroundMallListViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Without a city button the navigation item and the tab bar are left alone.
    if (!cityBtn) return;
    auto item = ui::BarButtonItem::createWithCustomView(cityBtn);
    // Brings back the tab bar hidden before the city or detail screen was pushed.
    if (auto base = baseViewController.lock()) base->setTabbarShow(true);
    navigationItem()->setRightBarButtonItem(item);
}

void KXAroundMallListViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // The drop-downs live on the window: they go with the screen.
    if (categoryView) categoryView->dismissWithAnimation(false);
    if (sortView) sortView->dismissWithAnimation(false);
}

void KXAroundMallListViewController::showMemberCode() {
    auto code = KXQRCodeEncoderViewController::create();
    code->showBottom = false;
    if (auto nav = navigationController()) nav->pushViewController(code, true);
}

void KXAroundMallListViewController::getAroundShopList() {
    // A list still loading is given up before the position is looked up, since its answer would be
    // for the earlier choice.
    if (isLoading) cancelRequest();
    auto weak = weakSelf<KXAroundMallListViewController>();
    KXLocationManager::sharedManager()->getCacheAddressInfo(
        [weak](int state, std::shared_ptr<KXLocateResultInfo> info) {
            // The answer may come after the screen has gone.
            auto self = weak.lock();
            if (!self) return;
            // Back to the list around the user, also after a city had been chosen; reloadData and
            // nullViewAction go by this value.
            self->mallListType = 0;
            if (state >= KXLocationManager::kLocated && info) {
                self->cityName = info->city;
                // An empty city name leaves the button's title as it was.
                if (self->cityBtn && !info->city.empty())
                    self->cityBtn->setTitleForState(info->city, ui::ControlStateBit::Normal);
                self->coor = {info->lat, info->lon};
                // Set before reloadData, which would otherwise look to the location manager's
                // state and might stop with an alert.
                self->hasPosition = true;
                self->reloadData();
                return;
            }
            // Remembers that a tap on the empty view should look for the position again, not just
            // repeat the request.
            self->nullAction_ = NullAction::Locate;
            self->listView()->showNullViewWithInfo("获取定位信息失败，您可以选择一个城市，或者打开定位服务后点击重试",
                                                   true);
        });
}

void KXAroundMallListViewController::getCityShopList() {
    cancelRequest();
    // With type 1, reloadData skips its check for a position.
    mallListType = 1;
    reloadData();
}

void KXAroundMallListViewController::cityBtnAction() {
    auto cities = KXAroundCitySelectViewController::create();
    auto weak = weakSelf<KXAroundMallListViewController>();
    cities->setCallback([weak](const std::shared_ptr<KXCityForQRCode>& city) {
        if (auto self = weak.lock()) self->setWithCity(city);
    });
    if (auto base = baseViewController.lock()) base->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(cities, true);
}

void KXAroundMallListViewController::setWithCity(const std::shared_ptr<KXCityForQRCode>& city) {
    if (!city) return;
    // A new city starts with no category and the first sort order, as the old category may not
    // exist there. Both are reset before updateFilterView, which builds the bar's titles from
    // them.
    shopcate = nullptr;
    sort = 0;
    updateFilterView();
    categoryDatasource->setSecondLevelItems(std::nullopt);
    categoryView->allCategoryTableView()->reloadData();
    categoryIdx = 0;
    sortView->smartSortTableView()->reloadData();
    currCity = city;
    // Must come before getCityShopList, because sendRequest reads cityName at once.
    cityName = city->region_use();
    getCityShopList();
    if (cityBtn) cityBtn->setTitleForState(cityName, ui::ControlStateBit::Normal);
}

void KXAroundMallListViewController::reloadData() {
    // Stops only for a list around the user when no position was ever found here and the manager
    // has none either. The rows shown so far are then left in place.
    if (mallListType == 0 && !hasPosition &&
        KXLocationManager::sharedManager()->locateState < KXLocationManager::kLocated) {
        ui::AlertView::createWith("提示", "定位仍未成功，请选择城市", {}, std::nullopt, {"确定"})->show();
        return;
    }
    // Cancelled before the rows are cleared, so that a page of the old list does not land in the
    // new one.
    cancelRequest();
    pageNumber = 1;
    requestedPage_ = 1;
    hasMore = true;
    datasource->cleanData();
    // Reloaded right after clearing: the table must not go on asking for sections that items no
    // longer has.
    listView()->reloadTableView();
    sendRequest();
}

void KXAroundMallListViewController::reloadMoreData() {
    // Scrolling calls this many times near the end; the loading flag lets only the first through.
    if (isLoading || !hasMore) return;
    // The page counts as reached when it is answered: a cancelled one is asked for again.
    requestedPage_ = pageNumber + 1;
    sendRequest();
}

// Builds the request from the current filter state and requestedPage_. It does not cancel an
// earlier one: reloadData does so first, and reloadMoreData comes here only when nothing is
// loading.
void KXAroundMallListViewController::sendRequest() {
    listRequest = KXQRCodeGetShopListRequest::create();
    listRequest->cityName = cityName;
    // Only a position the member was found at: 0,0 would be read as a place out at sea.
    if (hasPosition) {
        // The coordinates go as text with six decimals, so 22.5431 is sent as "22.543100". They
        // are sent along with a chosen city too, if a position was found earlier.
        listRequest->latitude = fnd::format("%f", coor.latitude);
        listRequest->lontitude = fnd::format("%f", coor.longitude);
    }
    listRequest->sort = sort;
    // Without a chosen category the field is left unset.
    if (shopcate) listRequest->merchant_cate_id = shopcate->cate_id;
    listRequest->pageNumber = requestedPage_;
    sendBusy(
        listRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Null when the reply is of another type, which is then handled like a failed one.
            auto reply = result.as<KXQRCodeGetShopListResponse>();
            // Only a page that brought shops moves the list on.
            if (!error && reply && reply->status == 200 && reply->shopList && !reply->shopList->empty())
                pageNumber = requestedPage_;
            // Comes after pageNumber has moved on, because updateWithData may set it back to 1.
            if (!error && reply && reply->status == 200)
                updateWithData(reply->shopList, error);
            else
                updateWithData(std::nullopt, error);
        });
}

// Ends in one of three ways: new shops are appended and shown, an empty-handed later page leaves
// the shown shops in place, or an empty list gives way to the empty view. A missing list and an
// empty one are treated alike.
void KXAroundMallListViewController::updateWithData(
    const std::optional<std::vector<std::shared_ptr<KXQRCodeShop>>>& shops, const std::optional<fnd::Error>& error) {
    hasMore = shops && !shops->empty();
    isLoading = false;
    auto v = listView();
    if (hasMore) {
        datasource->items.insert(datasource->items.end(), shops->begin(), shops->end());
        v->showTable();
        return;
    }
    // Here hasMore stays false, so scrolling asks for nothing further until reloadData sets it
    // again. The footer is told to stop.
    if (!datasource->items.empty()) {
        v->showTable();
        v->setLoadMore(false);
        return;
    }
    // Nothing is listed, so paging goes back to its starting state for the next try.
    hasMore = true;
    pageNumber = 1;
    if (error) {
        nullAction_ = NullAction::Reload;
        v->showNullViewWithInfo("由于网络原因加载失败，请点击重新加载", true);
    } else {
        // With no error there is nothing to retry: the view is not touchable and nullViewAction
        // does nothing.
        nullAction_ = NullAction::None;
        v->showNullViewWithInfo("暂无数据，敬请期待", false);
    }
}

void KXAroundMallListViewController::nullViewAction() {
    // A list around the user is retried by way of the position, which is looked up again; a city
    // list goes straight to the request with the same cityName.
    if (nullAction_ == NullAction::Locate || (nullAction_ == NullAction::Reload && mallListType == 0))
        getAroundShopList();
    else if (nullAction_ == NullAction::Reload)
        getCityShopList();
}

// Gives up the list and category exchanges and puts the paging flags back, so a following load
// isn't held up by isLoading. The page numbers are not touched; reloadData resets those.
void KXAroundMallListViewController::cancelRequest() {
    if (listRequest) listRequest->cancel();
    listRequest = nullptr;
    if (cateRequest) cateRequest->cancel();
    hasMore = true;
    isLoading = false;
}

void KXAroundMallListViewController::updateFilterView() {
    // The title falls back to the one for all categories when none is chosen or the chosen one has
    // no name.
    std::string cate = shopcate && shopcate->category_name ? *shopcate->category_name : std::string("全部分类");
    // A sort value outside 0 to 2 shows the first title, so the lookup stays within kSortTitles.
    size_t s = sort >= 0 && sort < 3 ? static_cast<size_t>(sort) : 0;
    filterView->setConditions({cate, kSortTitles[s]});
}

void KXAroundMallListViewController::filterOrder(ui::Control& sender) {
    if (&sender != filterView.get()) return;
    auto barFrame = filterView->frame();
    // Index 1 is the sort order and 0 the category, in the order given to setConditions. Opening
    // one drop-down closes the other, and the filter type is set first because both read the same
    // data source.
    if (filterView->currentIndex == 1) {
        categoryDatasource->setFilterType(1);
        categoryView->dismissWithAnimation(true);
        sortView->showWithAnimation(true, barFrame);
        auto table = sortView->smartSortTableView();
        table->reloadData();
        // Selected after the reload, so that the mark lands on the fresh rows. The row number is
        // the sort value itself.
        table->selectRowAtIndexPath(ui::IndexPath{0, static_cast<int>(sort)}, false, ui::TableViewScrollPosition::None);
    } else if (filterView->currentIndex == 0) {
        categoryDatasource->setFilterType(0);
        sortView->dismissWithAnimation(true);
        categoryView->showWithAnimation(true, barFrame);
        // Shows the categories already held while sendCateRequest fetches them anew for the
        // current city.
        categoryView->allCategorySelectTableView()->reloadData();
        categoryView->allCategoryTableView()->reloadData();
        sendCateRequest();
    }
}

void KXAroundMallListViewController::sendCateRequest() {
    cateRequest = KXQRCodeGetShopCategoryRequest::create();
    cateRequest->cityName = cityName;
    // No busy block is passed, so isLoading is untouched and fetching categories does not hold up
    // paging of the shops.
    sendBusy(cateRequest, self(), nullptr, [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto reply = result.as<KXQRCodeGetShopCategoryResponse>();
        if (!error && reply && reply->status == 200)
            updateWithCateData(reply->shopCateList(), error);
        else
            updateWithCateData(std::nullopt, error);
    });
}

void KXAroundMallListViewController::updateWithCateData(
    const std::optional<std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>>& list,
    const std::optional<fnd::Error>&) {
    // A failed or missing list becomes an empty one, which leaves only the row for all categories
    // to choose.
    categoryDatasource->categoryItems = list.value_or(std::vector<std::shared_ptr<KXQRCodeGetShopCategory>>{});
    auto table = categoryView->allCategorySelectTableView();
    table->reloadData();
    // Row 0 stands for all categories and the items follow from row 1, so an index equal to the
    // size is still valid: with 5 categories, rows 0 to 5 exist.
    if (categoryIdx >= 0 && categoryIdx <= static_cast<int64_t>(categoryDatasource->categoryItems.size()))
        table->selectRowAtIndexPath(ui::IndexPath{0, static_cast<int>(categoryIdx)}, false,
                                    ui::TableViewScrollPosition::None);
}

double KXAroundMallListViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) {
    double s = MainScreen::bounds().width() / 320;
    // Rows scale with the screen: at a width of 375 a shop is about 128.9 high and a drop-down row
    // about 46.9.
    return &table == listView()->tableView.get() ? 110 * s : 40 * s;
}

void KXAroundMallListViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                     const ui::IndexPath&) {
    if (&table != listView()->tableView.get()) return;
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXAroundMallListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (&table == listView()->tableView.get()) {
        table.deselectRowAtIndexPath(ip, true);
        auto shop = datasource->itemAtIndexPath(ip);
        if (!shop) return;
        auto detail = KXAroundMallDetailViewController::create();
        detail->setShop(shop);
        if (auto base = baseViewController.lock()) base->setTabbarShow(false);
        if (auto nav = navigationController()) nav->pushViewController(detail, true);
        return;
    }
    if (&table == categoryView->allCategorySelectTableView().get()) {
        const auto& cats = categoryDatasource->categoryItems;
        // Row 0 means all categories and takes effect at once: it clears the choice, closes the
        // drop-down and reloads the shops.
        if (ip.row == 0) {
            shopcate = nullptr;
            filterView->setClickSelected(false);
            categoryView->dismissWithAnimation(true);
            categoryDatasource->setSecondLevelItems(std::nullopt);
            categoryIdx = 0;
            categoryView->allCategoryTableView()->reloadData();
            updateFilterView();
            reloadData();
        } else if (ip.row >= 1 && ip.row <= static_cast<int>(cats.size())) {
            // Row n belongs to category n - 1, so row 3 is cats[2]. The tap only fills the second
            // table; the shops are reloaded when a row is chosen there.
            const auto& parent = cats[static_cast<size_t>(ip.row - 1)];
            // The parent goes first and its children follow, so row 0 of the second table is the
            // parent and row 1 its first child.
            std::vector<std::shared_ptr<KXQRCodeGetShopCategory>> second{parent};
            second.insert(second.end(), parent->items.begin(), parent->items.end());
            categoryDatasource->setSecondLevelItems(second);
            // Kept so that updateWithCateData can mark the same row again after the categories are
            // reloaded.
            categoryIdx = ip.row;
            categoryView->allCategoryTableView()->reloadData();
        }
        return;
    }
    if (&table == categoryView->allCategoryTableView().get()) {
        // The parent's own row can't be chosen: the tap only takes the highlight away, and the
        // drop-down stays open.
        if (ip.row == 0) {
            table.deselectRowAtIndexPath(ip, false);
            return;
        }
        const auto& second = categoryDatasource->secondLevelItems;
        // There is no second level until a category has been picked in the first table.
        if (!second || ip.row >= static_cast<int>(second->size())) return;
        shopcate = (*second)[static_cast<size_t>(ip.row)];
        filterView->setClickSelected(false);
        categoryView->dismissWithAnimation(true);
        updateFilterView();
        reloadData();
        return;
    }
    if (&table == sortView->smartSortTableView().get()) {
        // Only rows that have a title in kSortTitles are taken.
        if (ip.row < 0 || ip.row > 2) return;
        sort = ip.row;
        updateFilterView();
        filterView->setClickSelected(false);
        sortView->dismissWithAnimation(true);
        reloadData();
    }
}

void KXAroundMallListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // The drop-down tables scroll through this delegate too and must not trigger paging.
    if (&scroll != listView()->tableView.get()) return;
    if (isLoading || !hasMore) return;
    auto offset = static_cast<float>(scroll.contentOffset().y);
    // The offset at which the last row meets the bottom edge: content 1200 high in a frame of 470
    // gives 730. Content shorter than the frame gives a negative value, so the slightest scroll
    // then asks for the next page.
    auto end = static_cast<float>(scroll.contentSize().height - scroll.frame().height());
    if (offset >= end) reloadMoreData();
}
