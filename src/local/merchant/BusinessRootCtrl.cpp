/*
 * Shows one city's merchants as a paged table with a name search, category, area and sort menus,
 * and a button to the pay code. Locating, or picking a city by hand, settles the city; loadDate
 * then chains the categories, the areas, the filter bar and the first list page, and later filter
 * choices restart only the list. Browsed merchants and search results are stored apart, and
 * isSearch says whether a search is on. Each request captures a generation counter and compares it
 * on its answer, so that answers overtaken by newer work are dropped.
 */
#include "local/merchant/BusinessRootCtrl.h"

#include <algorithm>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "account/KXLoginV2ViewController.h"
#include "core/Constants.h"
#include "core/KXLocationManager.h"
#include "core/views/ImageAddition.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/CodeButton.h"
#include "local/common/HexColor.h"
#include "local/merchant/BusinessDetailViewController.h"
#include "local/merchant/BusinesslistCell.h"
#include "local/merchant/LocalCityManager.h"
#include "local/merchant/SelectCityViewController.h"
#include "local/order/QRCodeEncoderViewController.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {
constexpr const char* kListCellId = "BusinesslistCell";
// These two titles label the unfiltered state. They are used when the bar is built, when a menu's
// whole-range row is chosen and when a new city resets the filters, so the three places stay in
// step.
constexpr const char* kAllCategories = "全部分类";
constexpr const char* kWholeCity = "全城";
double listScreenW() { return MainScreen::bounds().width(); }
double listScreenH() { return MainScreen::bounds().height(); }
}  // namespace

BusinessRootCtrl::BusinessRootCtrl() {
    leftItemType = 1;
    pageNumber = 1;
    pageName = "PageBusinessRootCtrl";
}

// The search bar has to be removed by hand: setNavBar puts it on the navigation controller's view,
// which can outlive this screen. The table is also cut loose from its delegate and data source.
BusinessRootCtrl::~BusinessRootCtrl() {
    for (auto* r : {mercantListRequest.get(), searchMerchantRequest.get()})
        if (r) r->cancel();
    // A second loop is needed because a braced list in a range-for must hold a single pointer
    // type, and these requests are of another class than the two above.
    for (auto* r : {categoryRequest.get(), cityRequest.get()})
        if (r) r->cancel();
    if (mySearchBar) mySearchBar->removeFromSuperview();
    if (baseTableView) {
        baseTableView->setDelegate({});
        baseTableView->setDataSource({});
    }
}

// Builds the views in dependency order and only then starts locating. The location answer writes
// to the city button and the footer, and the bottom inset is measured from the code button, so
// each of these must exist before it is used.
void BusinessRootCtrl::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    view()->setBackgroundColor(gfx::Color::white());
    // Called for its side effect of creating cityBtn; the bar item it returns is dropped here.
    // setNavBar asks for a new item around the same button once the screen has appeared.
    cityItem();
    const gfx::Rect bounds = view()->bounds();
    // The table starts 44 points down, leaving room for the filter bar, which
    // setcategorySearchView later places at the top with that same height.
    baseTableView =
        ui::TableView::create(gfx::Rect{0, 44, bounds.width(), bounds.height() - 44}, ui::TableViewStyle::Plain);
    baseTableView->setDelegate(weakSelf<BusinessRootCtrl>());
    baseTableView->setDataSource(weakSelf<BusinessRootCtrl>());
    baseTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    baseTableView->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    baseTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    baseTableView->testId = "locallist.table";
    view()->addSubview(baseTableView);
    createMyQRCode();
    auto weak = weakSelf<BusinessRootCtrl>();
    loadMoreFooter = ui::RefreshFooter::attachTo(baseTableView, [weak] {
        auto me = weak.lock();
        if (!me) return;
        // The footer can still fire while paging is off or a search is showing. Its spinner is
        // then stopped at once and no request goes out, since search results are fetched as a
        // single page.
        if (!me->loadMoreOn_ || me->isSearch) {
            me->loadMoreFooter->endRefreshing();
            return;
        }
        // Marks the coming answer as a continuation, so that updateBusinessListData appends to the
        // rows instead of clearing them. pageNumber already points at the next page, because the
        // last page that brought merchants moved it on.
        me->isNext = true;
        me->sendRequest();
    });
    setLoadMore(false);
    // The code button floats over the list's bottom: the last rows can scroll up clear of it.
    gfx::EdgeInsets inset = baseTableView->contentInset();
    // Adds the distance from the button's top edge to the table's bottom edge. With the table
    // ending at 600 and the button starting at 520, 80 points are added; a button lying below the
    // table gives a negative distance, which max turns into 0.
    inset.bottom += std::max(0.0, baseTableView->frame().maxY() - codeImageView->frame().y());
    baseTableView->setContentInset(inset);
    // The bar begins at x 40 and ends 78 points short of the right edge, which leaves room for the
    // 68-point city button. On a screen 375 wide it runs from 40 to 297.
    mySearchBar = ui::SearchBar::create(gfx::Rect{40, 22, listScreenW() - 118, 40});
    mySearchBar->setPlaceholder("搜索");
    mySearchBar->delegate = weakSelf<BusinessRootCtrl>();
    mySearchBar->setBackgroundColor(gfx::Color::clear());
    mySearchBar->testId = "locallist.search";
    if (auto field = mySearchBar->textField()) {
        field->font = gfx::Font::system(13);
        field->textColor = colorFromHexText("404040");
        field->setBackgroundColor(colorFromHexText("f6f6f6"));
        field->setCornerRadius(14);
        field->setClipsToBounds(true);
        field->setBorder(0.5, colorFromHexText("e0e0e0"));
        field->testId = "locallist.searchField";
    }
    getLocalBusinessList();
}

// Undoes the hiding done in viewWillDisappear. The bar sits outside this screen's own view, so it
// does not come and go with it.
void BusinessRootCtrl::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (mySearchBar) mySearchBar->setHidden(false);
}

void BusinessRootCtrl::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    setNavBar();
}

// Lets go of the outstanding list, search, category and area requests and closes the open menu. A
// location question is not dropped here: cancelRequest leaves locateGeneration_ alone, so its
// answer is still taken after the screen is left.
void BusinessRootCtrl::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    cancelRequest();
    if (tmpDownView) tmpDownView->dismiss();
    if (mySearchBar) {
        // Hidden explicitly because the bar belongs to the navigation controller's view and would
        // otherwise stay over the next screen pushed there.
        mySearchBar->setHidden(true);
        mySearchBar->setShowsCancelButton(false, true);
        mySearchBar->resignFirstResponder();
    }
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    view()->endEditing(true);
}

// When the navigation controller was itself presented, going back means dismissing the whole
// presentation; otherwise the base class handles the return.
void BusinessRootCtrl::backToRootViewController() {
    auto nav = navigationController();
    if (nav && nav->presentingViewController())
        nav->presentingViewController()->dismissViewController(true);
    else
        KXMallViewBaseController::backToRootViewController();
}

// Runs on each appearance. Comparing the superview first keeps the search bar from being added
// again when it already sits on this navigation controller's view.
void BusinessRootCtrl::setNavBar() {
    navigationItem()->setLeftBarButtonItem(backItemBar());
    navigationItem()->setRightBarButtonItem(cityItem());
    if (auto nav = navigationController(); nav && mySearchBar && mySearchBar->superview().get() != nav->view().get()) {
        nav->view()->addSubview(mySearchBar);
        // Lays its field out now: it floats outside the screen's own layout.
        mySearchBar->setNeedsLayout();
        mySearchBar->layoutIfNeeded();
    }
}

// Creates the button once and wraps it in a new bar item on each call. Keeping the one button
// preserves the city name that has been written into its title.
std::shared_ptr<ui::BarButtonItem> BusinessRootCtrl::cityItem() {
    if (!cityBtn) {
        cityBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        cityBtn->setFrame({0, 0, 68, 32});
        cityBtn->setBackgroundImageForState(
            utilResizableImageWithCapInsets(gfx::imageNamed("sp_btn_normal"), gfx::EdgeInsets{10, 7, 6, 6}),
            ui::ControlStateBit::Normal);
        cityBtn->setTitleForState(std::string("选择城市"), ui::ControlStateBit::Normal);
        cityBtn->setTitleColorForState(colorFromHexText("404040"), ui::ControlStateBit::Normal);
        cityBtn->titleLabel()->setFont(gfx::Font::system(13));
        cityBtn->testId = "locallist.city";
        auto weak = weakSelf<BusinessRootCtrl>();
        cityBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto me = weak.lock()) me->cityBtnAction();
        });
    }
    return ui::BarButtonItem::createWithCustomView(cityBtn);
}

void BusinessRootCtrl::createMyQRCode() {
    const double side = adaptiveFontSize({40, 50, 60});
    auto weak = weakSelf<BusinessRootCtrl>();
    codeImageView = local::payCodeButton(gfx::Rect{listScreenW() - adaptiveFontSize({50, 60, 75}),
                                                   listScreenH() - adaptiveFontSize({145, 155, 165}), side, side},
                                         "locallist.code", [weak] {
                                             if (auto me = weak.lock()) me->myCode();
                                         });
    view()->addSubview(codeImageView);
}

// The pay code needs a logged-in member. Without the login flag the login screen is presented and
// the method ends, so the member taps the button again after logging in.
void BusinessRootCtrl::myCode() {
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) {
        loginEvent();
        return;
    }
    auto code = QRCodeEncoderViewController::create();
    code->showBottom = false;
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(code, true);
}

void BusinessRootCtrl::loginEvent() {
    auto nav = KXNavigationController::createWithRootViewController(KXLoginV2ViewController::create());
    presentViewController(nav, true);
}

// Settles the city and the position, then hands over to loadDate. It runs from viewDidLoad and
// again from the no-network page's reload button; without a reachable network it stops at that
// page before anything is cancelled or asked.
void BusinessRootCtrl::getLocalBusinessList() {
    auto weak = weakSelf<BusinessRootCtrl>();
    // A network not yet known counts as none: the page's reload looks again.
    if (!net::Reachability::shared().isReachable()) {
        configBlankPageHasDataHasErrorReloadButtonBlock(*view(), EaseBlankPageType::NoNetwork, false,
                                                        fnd::Error{"网络异常", 0}, [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->getLocalBusinessList();
                                                        });
        return;
    }
    // Outdates the running data requests before locating again, so that an answer for the former
    // city cannot land in the new round.
    cancelRequest();
    KXLoadHubView::show();
    // Numbers this location question. If another is asked before the answer comes, the older
    // callback finds a different number and leaves the screen untouched.
    const uint64_t gen = ++locateGeneration_;
    KXLocationManager::sharedManager()->getCacheAddressInfo(
        [weak, gen](int state, std::shared_ptr<KXLocateResultInfo> info) {
            // Comes before the checks for a dead or outdated screen, because the loading view was
            // shown for this very question and has to go away however the answer is used.
            KXLoadHubView::dismiss();
            auto me = weak.lock();
            if (!me || gen != me->locateGeneration_) return;
            if ((state == KXLocationManager::kLocated || state == KXLocationManager::kGeoCodeAnswered) && info) {
                me->tmpCityName = LocalCityManager::sharedManager().city();
                // A city kept by LocalCityManager wins over the located one, while the coordinates
                // are still the located ones. If 上海 is kept and the member is found in 北京, the
                // request carries 上海 with a position in 北京. An absent or empty kept name falls
                // back to the located city.
                me->cityName = me->tmpCityName && !me->tmpCityName->empty() ? *me->tmpCityName : info->city;
                me->cityBtn->setTitleForState(*me->cityName, ui::ControlStateBit::Normal);
                me->coor = ui::MapCoordinate{info->lat, info->lon};
                me->loadDate();
                return;
            }
            // Forgets any earlier position, so that requests made after a manual city choice leave
            // latitude and longitude unset instead of sending an old point.
            me->coor.reset();
            configBlankPageHasDataHasErrorReloadButtonBlock(*me->view(), EaseBlankPageType::NoLocation, false,
                                                            std::nullopt, nullptr);
            me->setLoadMore(false);
            me->cityAlert = ui::AlertView::createWith("温馨提示", "自动获取城市失败，请手动选择城市", weak,
                                                      std::string("取消"), {"手动选择城市"});
            // The answer can come while the screen is still being put up: the alert goes over it after.
            fnd::Queue::main().async([alert = me->cityAlert] { alert->show(); });
        });
}

// Index 0 is the cancel button and leaves the screen, as there is no city to list; the other
// button opens the city picker.
void BusinessRootCtrl::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 0)
        backToRootViewController();
    else
        cityBtnAction();
}

// Starts the chain for the current cityName: categories, then areas, then the filter bar and the
// first page. cityName, the filter ids, isNext and pageNumber must be set before the call, because
// the later steps read them when they run.
void BusinessRootCtrl::loadDate() {
    dataSource.clear();
    cityDataSource.clear();
    // Outdates the category and area callbacks of an earlier chain. Without it, a late answer
    // could fill the menus with another city's entries and start a second list request.
    ++chainGeneration_;
    loadCategoryData();
}

// First step of the chain. A failure only shows a toast and leaves dataSource empty; the areas are
// asked for either way, so the merchants can still be listed without a category menu.
void BusinessRootCtrl::loadCategoryData() {
    if (categoryRequest) categoryRequest->cancel();
    categoryRequest = CategoryRequest::create();
    local::prepareMerchantQuery(*categoryRequest, CategoryRequest::kCategoriesPath);
    categoryRequest->cityName = cityName.value_or("");
    auto weak = weakSelf<BusinessRootCtrl>();
    const uint64_t gen = chainGeneration_;
    sendBusy(categoryRequest, self(), nullptr, [weak, gen](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me || gen != me->chainGeneration_) return;
        if (r.response && local::resultSucceeded(r.response->jsonDic))
            me->dataSource = categoryInfo::listFrom(local::arrayAt(r.response->jsonDic, "Data"));
        else
            ui::Hud::showToast("获取分类信息失败");
        me->loadCityAreaData();
    });
}

// Second step of the chain. Whatever the outcome, the filter bar is made and the list requested;
// after a failure cityDataSource stays empty, and openList then answers a tap on that filter with
// a toast.
void BusinessRootCtrl::loadCityAreaData() {
    if (cityRequest) cityRequest->cancel();
    cityRequest = CategoryRequest::create();
    local::prepareMerchantQuery(*cityRequest, CategoryRequest::areasPath(cityName.value_or("")));
    auto weak = weakSelf<BusinessRootCtrl>();
    const uint64_t gen = chainGeneration_;
    sendBusy(cityRequest, self(), nullptr, [weak, gen](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto me = weak.lock();
        if (!me || gen != me->chainGeneration_) return;
        if (!r.response) {
            ui::Hud::showToast("获取城市信息失败");
        } else if (!local::resultSucceeded(r.response->jsonDic)) {
            ui::Hud::showToast("获取信息失败");
        } else {
            auto cities = cityInfo::listFrom(local::arrayAt(r.response->jsonDic, "Data"));
            // Only the first city of the reply is used, and its sub-areas become the menu's
            // entries. An empty reply leaves the list cleared, as loadDate left it.
            if (!cities.empty()) me->cityDataSource = cities.front()->SubAdress;
        }
        me->setcategorySearchView();
        me->sendRequest();
    });
}

// Builds the filter bar and its three menus once. Later chains, such as the one after a city
// change, return at the first line; resetFilterLabels brings the existing bar back to its starting
// state instead.
void BusinessRootCtrl::setcategorySearchView() {
    if (mySegmentControl) return;
    const double w = listScreenW();
    // The sort that is sent from the start is the nearest first, and the bar says so.
    mySegmentControl =
        std::make_shared<ui::SegmentedControl>(std::vector<std::string>{kAllCategories, kWholeCity, kSortNearest});
    mySegmentControl->setFrame({0, 0, w, 44});
    mySegmentControl->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
    mySegmentControl->testId = "locallist.filters";
    auto weak = weakSelf<BusinessRootCtrl>();
    mySegmentControl->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        auto me = weak.lock();
        if (!me) return;
        me->openList(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
    });
    // Each filter shows that it drops a menu down.
    for (int i = 0; i < mySegmentControl->numberOfSegments(); ++i) {
        auto image = gfx::imageNamed("icon_arrdown");
        auto icon = ui::ImageView::create(image);
        const auto segment = mySegmentControl->rectForSegment(i);
        const auto size = image.size();
        // Places the arrow 6 points in from the segment's right edge and centres it vertically.
        // For a segment ending at x 125 with its middle at y 22, a 10 by 6 icon gets its origin at
        // (109, 19).
        icon->setFrame({segment.maxX() - 6 - size.width, segment.midY() - size.height / 2, size.width, size.height});
        // Lets touches on the arrow through to the segmented control beneath it, so tapping the
        // arrow also opens the menu.
        icon->userInteractionEnabled = false;
        icon->testId = "locallist.filter-icon";
        mySegmentControl->addSubview(icon);
    }
    view()->addSubview(mySegmentControl);
    // A value that matches none of the segments 0, 1 and 2, so the selection callbacks change no
    // filter until openList has recorded which menu is open.
    segmentIndex = 99999;
    // Handed to each menu to run when it is hidden. Clearing the selected segment keeps the bar
    // from marking a filter whose menu is closed.
    auto hidden = [weak] {
        if (auto me = weak.lock(); me && me->mySegmentControl)
            me->mySegmentControl->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
    };
    // The array holds the addresses of the three member pointers, so the loop below fills the
    // members themselves. The tag tells the sort menu, 9900, from the two that get a category
    // table.
    const std::pair<std::shared_ptr<DownMenuView>*, int> menus[] = {
        {&categoryView, 9898}, {&cityView, 9899}, {&sortView, 9900}};
    for (const auto& [menu, tag] : menus) {
        *menu = DownMenuView::initWithFrame({0, 0, w, 0}, hidden);
        (*menu)->tag = tag;
        (*menu)->delegate = weakSelf<BusinessRootCtrl>();
        (*menu)->setBackgroundColor(gfx::Color::clear());
        if (tag == 9900)
            (*menu)->initSortTable();
        else
            (*menu)->initCategoryTable();
    }
    // The bar was added to the view after the code button, so the button is lifted above it again.
    if (codeImageView) view()->bringSubviewToFront(codeImageView.get());
}

// Keeps the flag and the footer's visibility together. The footer's callback checks the flag too,
// so both must change through here.
void BusinessRootCtrl::setLoadMore(bool on) {
    loadMoreOn_ = on;
    if (loadMoreFooter) loadMoreFooter->setHidden(!on);
}

// Requests page pageNumber of the browse list with the current city, area, category and sort.
// Callers set isNext first: false makes the answer replace the rows, true makes it extend them. An
// earlier list request is cancelled, so at most one is awaited.
void BusinessRootCtrl::sendRequest() {
    if (mercantListRequest) mercantListRequest->cancel();
    mercantListRequest = SearchMerchantRequest::create();
    local::prepareEnvelope(*mercantListRequest, SearchMerchantRequest::url());
    mercantListRequest->MerchantName = "";
    mercantListRequest->City = cityName.value_or("");
    mercantListRequest->AreaId = areaId;
    mercantListRequest->CategoryId = categoryId;
    // Without a known position the two coordinates are left as the new request has them.
    if (coor) {
        mercantListRequest->Latitude = coor->latitude;
        mercantListRequest->Longitude = coor->longitude;
    }
    mercantListRequest->SortType = sort;
    mercantListRequest->PageIndex = pageNumber;
    mercantListRequest->PageSize = kPageSize;
    const uint64_t gen = ++listGeneration_;
    auto weak = weakSelf<BusinessRootCtrl>();
    sendBusy(
        mercantListRequest, self(), nullptr,
        [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto me = weak.lock();
            if (!me || gen != me->listGeneration_) return;
            // Stays empty both when no response came and when the server refused, which
            // updateBusinessListData treats as zero merchants. Only a missing response gets an
            // error made up for it when none was passed.
            std::optional<std::vector<std::shared_ptr<BusinessListInfo>>> list;
            std::optional<fnd::Error> failure = error;
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                if (!failure) failure = fnd::Error{"无法连接服务器", 0};
            } else if (!local::envelopeSucceeded(r.response->jsonDic)) {
                ui::Hud::showToast("获取商家信息失败");
            } else {
                list = BusinessListInfo::listFrom(local::arrayAt(r.response->jsonDic, "data"));
            }
            me->updateBusinessListData(list, failure);
        },
        BusyOptions{!isNext});
    // The usual answer stops the footer's spinner in updateBusinessListData. This hook stops it
    // when the request ends by the silent route instead, where that method is not reached.
    whenEndedSilently(mercantListRequest, self(), [weak](SilentEnd, int64_t) {
        if (auto me = weak.lock(); me && me->loadMoreFooter) me->loadMoreFooter->endRefreshing();
    });
}

// Takes in one page of the browse list. A first page replaces the rows and a following page is
// appended. As pageNumber stays put when nothing came, the blank page's retry asks for the same
// page again.
void BusinessRootCtrl::updateBusinessListData(const std::optional<std::vector<std::shared_ptr<BusinessListInfo>>>& list,
                                              const std::optional<fnd::Error>& error) {
    if (loadMoreFooter) loadMoreFooter->endRefreshing();
    if (!isNext) businessListArray.clear();
    const size_t count = list ? list->size() : 0;
    if (list) businessListArray.insert(businessListArray.end(), list->begin(), list->end());
    // Only a page that brought merchants moves the list on.
    if (count > 0) ++pageNumber;
    // A full page suggests that more may follow, and a shorter one is taken as the last. Were
    // kPageSize 20, a page of 20 would keep the footer and a page of 19 would hide it.
    setLoadMore(count >= static_cast<size_t>(kPageSize));
    if (!isNext) {
        auto weak = weakSelf<BusinessRootCtrl>();
        configBlankPageHasDataHasErrorReloadButtonBlock(*baseTableView, EaseBlankPageType::NoData, count > 0, error,
                                                        [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->sendRequest();
                                                        });
    }
    // While a search is on, the new rows are stored but the table is left alone; showListState
    // puts them up when the search ends.
    if (!isSearch) baseTableView->reloadData();
}

void BusinessRootCtrl::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    // Set before the request goes out, so that the footer stops loading pages and a list answer
    // arriving meanwhile does not reload the table.
    isSearch = true;
    view()->endEditing(true);
    bar.resignFirstResponder();
    bar.setShowsCancelButton(false, true);
    searchMerchant(bar.text());
}

// Searches by name within the current city, area, category and sort. It asks for page 1 with its
// own page size and leaves pageNumber alone, so the browse list keeps its place for when the
// search ends.
void BusinessRootCtrl::searchMerchant(const std::string& text) {
    // Only the newest search answers: an earlier one still out is let go.
    if (searchMerchantRequest) searchMerchantRequest->cancel();
    searchMerchantRequest = SearchMerchantRequest::create();
    local::prepareEnvelope(*searchMerchantRequest, SearchMerchantRequest::url());
    searchMerchantRequest->MerchantName = text;
    searchMerchantRequest->City = cityName.value_or("");
    searchMerchantRequest->AreaId = areaId;
    searchMerchantRequest->CategoryId = categoryId;
    if (coor) {
        searchMerchantRequest->Latitude = coor->latitude;
        searchMerchantRequest->Longitude = coor->longitude;
    }
    searchMerchantRequest->SortType = sort;
    searchMerchantRequest->PageIndex = 1;
    searchMerchantRequest->PageSize = kSearchPageSize;
    const uint64_t gen = ++searchGeneration_;
    auto weak = weakSelf<BusinessRootCtrl>();
    sendBusy(searchMerchantRequest, self(), nullptr,
             [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
                 auto me = weak.lock();
                 if (!me || gen != me->searchGeneration_) return;
                 if (!r.response || !local::envelopeSucceeded(r.response->jsonDic)) {
                     // The failure is said, and the list comes back as it was: no empty result.
                     ui::Hud::showToast(r.response
                                            ? local::envelopeMessage(r.response->jsonDic).value_or("获取商家信息失败")
                                            : "获取商家信息失败");
                     me->isSearch = false;
                     me->showListState();
                     return;
                 }
                 me->updateSearchData(BusinessListInfo::listFrom(local::arrayAt(r.response->jsonDic, "data")), error);
             });
}

// Shows the search results. The footer is switched off because its callback loads browse pages,
// and the blank page gets no reload block.
void BusinessRootCtrl::updateSearchData(const std::vector<std::shared_ptr<BusinessListInfo>>& list,
                                        const std::optional<fnd::Error>& error) {
    setLoadMore(false);
    searchResultData = list;
    configBlankPageHasDataHasErrorReloadButtonBlock(*baseTableView, EaseBlankPageType::NoData, !list.empty(), error,
                                                    nullptr);
    baseTableView->reloadData();
}

// Brings the browse list back after a search was cleared or failed, using the merchants already
// held, without a new request. Callers set isSearch to false first.
void BusinessRootCtrl::showListState() {
    setLoadMore(businessListArray.size() >= static_cast<size_t>(kPageSize));
    configBlankPageHasDataHasErrorReloadButtonBlock(*baseTableView, EaseBlankPageType::NoData,
                                                    !businessListArray.empty(), std::nullopt, nullptr);
    baseTableView->reloadData();
}

// Only emptying the field matters here: it ends the search and restores the browse list. Typing by
// itself sends nothing; a search starts from the keyboard's search button.
void BusinessRootCtrl::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    if (!text.empty()) return;
    auto weak = weakSelf<BusinessRootCtrl>();
    fnd::Queue::main().after(0.1, [weak] {
        if (auto me = weak.lock()) me->view()->endEditing(true);
    });
    if (!isSearch) return;
    isSearch = false;
    // The search request is not cancelled here, so its answer may still come. The new number makes
    // that answer stale and keeps it from replacing the restored list.
    ++searchGeneration_;
    showListState();
}

// Raises the counters before cancelling, so that a completion set off by the cancel itself already
// counts as outdated. The location counter is left out on purpose of its callers:
// getLocalBusinessList raises it separately.
void BusinessRootCtrl::cancelRequest() {
    ++listGeneration_;
    ++searchGeneration_;
    ++chainGeneration_;
    for (auto* r : {mercantListRequest.get(), searchMerchantRequest.get()})
        if (r) r->cancel();
    for (auto* r : {categoryRequest.get(), cityRequest.get()})
        if (r) r->cancel();
    mercantListRequest.reset();
    searchMerchantRequest.reset();
    categoryRequest.reset();
    cityRequest.reset();
}

// Opens the menu for a segment, or closes it if it is already showing: 0 is categories, 1 areas, 2
// sort. The other two menus are hidden first. Where the needed data is missing, a toast is shown
// and the method ends without changing segmentIndex.
void BusinessRootCtrl::openList(int index) {
    if (!cityName) {
        ui::Hud::showToast("请选择城市");
        return;
    }
    std::shared_ptr<DownMenuView> menu;
    if (index == 2) {
        menu = sortView;
        categoryView->hidenView();
        cityView->hidenView();
    } else if (index == 1) {
        if (cityDataSource.empty()) {
            ui::Hud::showToast("城市信息加载失败,请稍后重试");
            mySegmentControl->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
            return;
        }
        menu = cityView;
        categoryView->hidenView();
        sortView->hidenView();
        // Areas are bound only when the menu is first opened for a city. setWithCity lowers the
        // flag, so the next opening binds the new city's areas; isCateFresh works the same way for
        // categories and is lowered in resetFilterLabels.
        if (!isCityFresh) {
            cityView->bindData({cityDataSource.begin(), cityDataSource.end()}, 1);
            isCityFresh = true;
        }
    } else if (index == 0) {
        if (dataSource.empty()) {
            ui::Hud::showToast("分类信息加载失败,请稍后重试");
            mySegmentControl->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
            return;
        }
        menu = categoryView;
        cityView->hidenView();
        sortView->hidenView();
        if (!isCateFresh) {
            categoryView->bindData({dataSource.begin(), dataSource.end()}, 0);
            isCateFresh = true;
        }
    } else {
        segmentIndex = index;
        return;
    }
    // Remembered so that the selection callbacks and viewWillDisappear can close whichever menu
    // was opened last.
    tmpDownView = menu;
    if (menu->isShow()) {
        menu->dismiss();
    } else {
        auto window = ui::Application::shared().keyWindow();
        // Shown in the key window when there is one, and otherwise in this screen's view. The
        // overlay is registered only in the first case, and its closure holds the menu weakly so
        // that it does not keep it alive.
        menu->showInView(window ? std::static_pointer_cast<ui::View>(window) : view(), index);
        if (menu->backgroundView && window)
            ui::addOverlay(*this, menu->backgroundView, [weak = std::weak_ptr<DownMenuView>(menu)] {
                if (auto m = weak.lock()) m->dismiss();
            });
    }
    // The selection callbacks read this to decide which filter a chosen row belongs to.
    segmentIndex = index;
}

// Goes back to the first page after a filter or sort change. Both fields must be reset: an old
// page number would skip merchants, and a true isNext would append the new results to the old
// ones.
void BusinessRootCtrl::restartList() {
    pageNumber = 1;
    isNext = false;
    sendRequest();
}

// Handles the row that stands for the whole range. An id of 0 means no filter, and the segment
// gets its unfiltered title back.
void BusinessRootCtrl::selectedRowWithIndx(int) {
    if (segmentIndex == 0) {
        categoryId = 0;
        mySegmentControl->setTitleForSegmentAtIndex(kAllCategories, 0);
    } else if (segmentIndex == 1) {
        areaId = 0;
        mySegmentControl->setTitleForSegmentAtIndex(kWholeCity, 1);
    }
    if (tmpDownView) tmpDownView->hidenView();
    restartList();
}

// Applies a chosen category or area. The sort menu is only closed here, because its choices come
// in through selectedRowWithItem, and a null item changes nothing.
void BusinessRootCtrl::selectedRowWithObj(const std::shared_ptr<DownMenuItem>& obj) {
    if (segmentIndex == 2) {
        sortView->hidenView();
        return;
    }
    if (!obj) return;
    if (segmentIndex == 0) categoryId = obj->menuId();
    if (segmentIndex == 1) areaId = obj->menuId();
    if (tmpDownView) tmpDownView->hidenView();
    restartList();
    if (segmentIndex == 0 || segmentIndex == 1)
        mySegmentControl->setTitleForSegmentAtIndex(obj->menuName(), segmentIndex);
}

// Sets the same filters as selectedRowWithObj, but a null item does not stop it: the filters then
// stay as they are, the menu closes and the list still starts again.
void BusinessRootCtrl::selectedRowWithObjIsAll(const std::shared_ptr<DownMenuItem>& obj, bool) {
    if (obj && segmentIndex == 0) categoryId = obj->menuId();
    if (obj && segmentIndex == 1) areaId = obj->menuId();
    if (obj && (segmentIndex == 0 || segmentIndex == 1))
        mySegmentControl->setTitleForSegmentAtIndex(obj->menuName(), segmentIndex);
    if (tmpDownView) tmpDownView->hidenView();
    restartList();
}

void BusinessRootCtrl::selectedRowWithItem(const std::string& item) {
    if (tmpDownView) tmpDownView->hidenView();
    mySegmentControl->setTitleForSegmentAtIndex(item, 2);
    // Sort type 0 goes with the nearest-first title, and any other title gives 1. setWithCity
    // resets to the same pair of 0 and kSortNearest.
    sort = item == kSortNearest ? 0 : 1;
    restartList();
}

// Pushes the city picker. The chosen city is stored in LocalCityManager before the list is
// reloaded, so a later getLocalBusinessList prefers it to the located city.
void BusinessRootCtrl::cityBtnAction() {
    auto picker = SelectCityViewController::create();
    auto weak = weakSelf<BusinessRootCtrl>();
    picker->callback = [weak](const std::string& city) {
        auto me = weak.lock();
        if (!me) return;
        if (me->mySearchBar && !me->mySearchBar->text().empty()) me->mySearchBar->setText("");
        LocalCityManager::sharedManager().setCity(city);
        me->setLoadMore(true);
        me->setWithCity(city);
    };
    picker->currentCity = cityName;
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

void BusinessRootCtrl::resetFilterLabels() {
    // The labels say what the list is filtered by, and a new city starts unfiltered.
    if (!mySegmentControl) return;
    mySegmentControl->setTitleForSegmentAtIndex(kAllCategories, 0);
    mySegmentControl->setTitleForSegmentAtIndex(kWholeCity, 1);
    mySegmentControl->setTitleForSegmentAtIndex(kSortNearest, 2);
    mySegmentControl->setSelectedSegmentIndex(ui::SegmentedControl::kNoSegment);
    if (categoryView) categoryView->isSelectAll = false;
    if (cityView) cityView->isSelectAll = false;
    // Makes openList bind the categories again, since loadDate fetches them anew for each city.
    // The matching flag for areas is lowered in setWithCity.
    isCateFresh = false;
}

// Switches the screen to another city: filters, sort, paging and search go back to their starting
// values, and then the chain is run. The resets come before loadDate because the chain's final
// list request reads them. The position in coor is kept.
void BusinessRootCtrl::setWithCity(const std::optional<std::string>& city) {
    if (!city) return;
    // Reports that there is data for the no-location page on this view, which a failed locate may
    // have put up, now that a city is known.
    configBlankPageHasDataHasErrorReloadButtonBlock(*view(), EaseBlankPageType::NoLocation, true, std::nullopt,
                                                    nullptr);
    sort = 0;
    categoryId = 0;
    areaId = 0;
    isNext = false;
    pageNumber = 1;
    cityName = city;
    cityBtn->setTitleForState(*city, ui::ControlStateBit::Normal);
    isCityFresh = false;
    isSearch = false;
    resetFilterLabels();
    loadDate();
}

// ---- list ----

int BusinessRootCtrl::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(shown().size()); }

std::shared_ptr<ui::TableViewCell> BusinessRootCtrl::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<BusinesslistCell>(table.dequeueReusableCell(kListCellId));
    if (!cell) cell = BusinesslistCell::create(ui::TableViewCellStyle::Default, kListCellId);
    // The row is checked against the current rows because the list can shrink between the table's
    // count and this call; a row beyond the end gives a cell without a shop set.
    if (ip.row < static_cast<int>(shown().size())) cell->setWithShop(shown()[ip.row]);
    return cell;
}

double BusinessRootCtrl::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return adaptiveFontSize({100, 110, 115});
}

void BusinessRootCtrl::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // A tap can refer to a row that is gone after the rows were replaced; it is deselected and
    // otherwise ignored.
    if (ip.row >= static_cast<int>(shown().size())) return;
    auto detail = BusinessDetailViewController::create();
    detail->setBusinessInfo(shown()[ip.row]);
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
