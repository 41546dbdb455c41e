/*
 * Runs the shop's home page: it loads boards from the cache and the network, shows them as
 * sections of one collection view and opens the screen behind a tapped entry. updateWithHomeItems
 * sorts the boards into members by type, and calculateUIElementMapping lists the section types
 * that have content. The data source, size and selection methods look up that list through
 * sectionType, so the mapping must be rebuilt before the collection reloads. Scrolling drives the
 * bar's backdrop, the back-to-top button and the paging of recommended goods. Taps from cells and
 * from the collection meet in checkProductDetail.
 */
#include "mall/home/KXMallHomeViewController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXGetTranscationTypeRequest.h"
#include "HttpKit/Mall/KXMallHomePageRequest.h"
#include "HttpKit/Mall/KXMallMoreGoodsRequest.h"
#include "HttpKit/Mall/KXMallRecommendRequest.h"
#include "HttpKit/Mall/KXSearchHotKeyRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "core/Constants.h"
#include "core/DVDateFormatrer.h"
#include "core/DVHttpManager.h"
#include "core/KXAnalyticsBaseReq.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/KXActiveWebViewController.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/SignedLink.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/widgets/KXImageButton.h"
#include "mall/activity/KXActivityProductListViewController.h"
#include "mall/category/KXCategoryViewController.h"
#include "mall/channel/KXChannelViewController.h"
#include "mall/home/KXHomeMoreView.h"
#include "mall/home/KXHomeStore.h"
#include "mall/home/KXMallHomeBaseLineHeader.h"
#include "mall/home/KXMallHomeBrandAdsCell.h"
#include "mall/home/KXMallHomeBrandBoostCell.h"
#include "mall/home/KXMallHomeBrandTileCell.h"
#include "mall/home/KXMallHomeCategoryCollectionCell.h"
#include "mall/home/KXMallHomeFashionScrollCell.h"
#include "mall/home/KXMallHomeFashionTileCell.h"
#include "mall/home/KXMallHomeHeaderCell.h"
#include "mall/home/KXMallHomeLayout.h"
#include "mall/home/KXMallHomeLifeCell.h"
#include "mall/home/KXMallHomeLoadMoreView.h"
#include "mall/home/KXMallHomeMoreTimeCell.h"
#include "mall/home/KXMallHomeProductCollectionCell.h"
#include "mall/home/KXMallHomeRecommendHeader.h"
#include "mall/home/KXMallHomeTextAdsCell.h"
#include "mall/home/KXMallHomeTileCollectionCell.h"
#include "mall/home/KXMallHomeTitleCell.h"
#include "mall/home/KXMallSearchViewController.h"
#include "mall/home/KXSecondKillViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/store/KXBrandViewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

namespace {

// Both counts include the title in row 0. Eleven category rows are a title, two half-width entries
// and eight quarter-width ones; four life rows are a title and three entries of a third each.
// sizeForItemAtIndexPath relies on this split.
constexpr int kCategoryRows = 11;
constexpr int kLifeRows = 4;
// One day in seconds, compared with differences of timeIntervalSince1970.
constexpr double kReloadAge = 86400;
constexpr const char* kPageName = "PageKXMallHomeViewController";
const gfx::Color kBackground = gfx::Color::fromHex(0xf9f9f9);

// An absent board counts as 0, so calculateUIElementMapping can add up two boards without checking
// either for null.
int64_t boardTotal(const std::shared_ptr<KXMallHomeBoard>& b) { return b ? b->totalNum() : 0; }
bool boardHasItems(const std::shared_ptr<KXMallHomeBoard>& b) { return b && !b->programPOList.empty(); }
std::vector<std::shared_ptr<KXMallHomeItem>> boardItems(const std::shared_ptr<KXMallHomeBoard>& b) {
    return b ? b->programPOList : std::vector<std::shared_ptr<KXMallHomeItem>>{};
}
// The category and life sections have a fixed number of rows, so a row can lie beyond the board's
// list. Such an index, a negative one or an absent board gives null here, and
// didSelectItemAtIndexPath then opens nothing.
std::shared_ptr<KXMallHomeItem> boardItem(const std::shared_ptr<KXMallHomeBoard>& b, int index) {
    if (!b || index < 0 || static_cast<size_t>(index) >= b->programPOList.size()) return nullptr;
    return b->programPOList[static_cast<size_t>(index)];
}

// "周日" to "周六" for the local day of a date.
std::string weekdayText(fnd::Date date) {
    // The date goes through text to obtain the day as the formatter sees it. The parsed year,
    // month and day are then a plain calendar day, and finding its weekday involves no further
    // time zone shift.
    std::string day = DVDateFormatrer::stringFromDateFormat(date, "yyyy-MM-dd");
    int y = 0, m = 0, d = 0;
    // Text that does not give three numbers yields an empty weekday.
    if (std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return {};
    auto ymd = std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    // c_encoding counts from 0 for Sunday while weekChinese is given numbers from 1, hence the
    // added 1: Sunday passes 1 and Saturday, encoded as 6, passes 7.
    unsigned weekday = std::chrono::weekday{std::chrono::sys_days{ymd}}.c_encoding();  // 0 Sunday
    return DVDateFormatrer::weekChinese(static_cast<int>(weekday) + 1);
}

}  // namespace

KXMallHomeViewController::KXMallHomeViewController() { hasMore = true; }

// Replies are of no use once the screen is gone, so the requests held in these members are
// cancelled. Members whose request was never sent are null and are skipped.
KXMallHomeViewController::~KXMallHomeViewController() {
    for (auto r : std::initializer_list<std::shared_ptr<RWBaseRequest>>{moreGoodsReq, homePageReq, recommenReq,
                                                                        getSupportBsTypeReq, hotKeyRequest})
        if (r) r->cancel();
}

// Creates the root view and the collection, and registers its cells. The delegate and data source
// are attached later, in viewDidLoad, but the section list is already given its header entry here,
// so it is never empty when the collection first asks.
void KXMallHomeViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height()});
    v->setBackgroundColor(kBackground);
    setView(v);
    collectionLayout = std::make_shared<KXMallHomeLayout>();
    collectionLayout->minimumLineSpacing = 0;
    collectionLayout->minimumInteritemSpacing = 0;
    collectionLayout->footerReferenceSize = {screen.width(), 8};
    collectionView = ui::CollectionView::create(v->bounds(), collectionLayout);
    collectionView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    collectionView->setBackgroundColor(kBackground);
    collectionView->alwaysBounceVertical = true;
    // The tab bar lies over the screen's foot: the list's end scrolls up clear of it.
    collectionView->setContentInset({0, 0, 48 * MainScreen::factor(), 0});
    collectionView->testId = "mallhome.collection";
    auto& c = *collectionView;
    // The names registered here are the ones cellForItemAtIndexPath dequeues. It casts the results
    // with static_pointer_cast, which checks nothing, so a name bound to another class would be
    // used as the wrong type instead of giving null. Change a name or class in both places
    // together.
    c.registerCell("default", [] { return ui::CollectionViewCell::create("default"); });
    c.registerCell("header", [] { return KXMallHomeHeaderCell::create(); });
    c.registerCell("title", [] { return KXMallHomeTitleCell::create(); });
    c.registerCell("tileCell", [] { return KXMallHomeTileCollectionCell::create(); });
    c.registerCell("recomend", [] { return KXMallHomeProductCollectionCell::create(); });
    c.registerCell("fashionScroll", [] { return KXMallHomeFashionScrollCell::create(); });
    c.registerCell("fashionTile", [] { return KXMallHomeFashionTileCell::create(); });
    c.registerCell("life", [] { return KXMallHomeLifeCell::create(); });
    c.registerCell("category", [] { return KXMallHomeCategoryCollectionCell::create(); });
    c.registerCell("brand", [] { return KXMallHomeBrandBoostCell::create(); });
    c.registerCell("brandTile", [] { return KXMallHomeBrandTileCell::create(); });
    c.registerCell("brandAds", [] { return KXMallHomeBrandAdsCell::create(); });
    c.registerCell("time", [] { return KXMallHomeMoreTimeCell::create(); });
    c.registerCell("text", [] { return KXMallHomeTextAdsCell::create(); });
    c.registerSupplementaryView(ui::kCollectionElementKindSectionHeader, "default",
                                [] { return ui::CollectionReusableView::create("default"); });
    c.registerSupplementaryView(ui::kCollectionElementKindSectionHeader, "recommendedHead",
                                [] { return KXMallHomeRecommendHeader::create(); });
    c.registerSupplementaryView(ui::kCollectionElementKindSectionFooter, "loadMore",
                                [] { return KXMallHomeLoadMoreView::create(); });
    // In spite of its name, "lineHeader" is registered as a footer: it is the strip below the
    // sections other than the recommended goods.
    c.registerSupplementaryView(ui::kCollectionElementKindSectionFooter, "lineHeader",
                                [] { return KXMallHomeBaseLineHeader::create(); });
    v->addSubview(collectionView);
    // Section type 1, the header, is there from the start and needs no board, so the list has one
    // section before anything is loaded.
    totalSection = 1;
    sectionMapping = {1};
}

void KXMallHomeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kPageName;
    auto me = self<KXMallHomeViewController>();
    collectionLayout->delegate = std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(me);
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    // The backdrop is added after the collection and so lies above it. It starts out transparent,
    // and updateNavgationbarAlpha fades it in as the list scrolls.
    if (!titleView) {
        // The red backdrop behind the transparent bar (status bar included).
        titleView = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 64});
        titleView->setBackgroundColor(gfx::Color(192 / 255.0, 11 / 255.0, 11 / 255.0));
        titleView->setAlpha(0);
        // The backdrop covers the top of the list, so it must not take the touches meant for what
        // lies under it.
        titleView->userInteractionEnabled = false;
        view()->addSubview(titleView);
    }
    loadSupportBusinessType();
    // This draws a cached page at once if there is one, so the delegate and data source have to be
    // attached before this call.
    reloadAllData();
    getHotKeys();
}

void KXMallHomeViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The status bar style, the clear navigation bar and the clipping belong to this screen only.
    // viewWillDisappear sets them back, so a change made here needs its counterpart there.
    ui::Application::shared().statusBarStyle = 1;
    if (auto nav = navigationController()) {
        nav->navigationBar()->setBackgroundImage(gfx::Image{});
        nav->navigationBar()->setBackgroundColor(gfx::Color::clear());
        nav->navigationBar()->setClipsToBounds(true);
    }
    // pushTarget hides the tab bar when it opens a screen; this brings it back when the member
    // returns.
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    checkNeedUpdateData();
    // The scanner entry stops shake sharing before it opens its screen, and this call starts it
    // again on return. When sharing is still registered the call does nothing.
    startShakeShare();
    updateNavgationbarAlpha();
    // On later appearances the search field is already in place, and refreshBar then only renews
    // its words.
    refreshBar();
}

void KXMallHomeViewController::viewDidLayoutSubviews() {
    KXMallViewBaseController::viewDidLayoutSubviews();
    // The page runs under the transparent bar.
    view()->setFrame(MainScreen::bounds());
}

void KXMallHomeViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    updateNavgationbarAlpha();
    // Reports the visit to the page. There is no callback, since nothing here depends on the
    // answer.
    auto visit = KXVisitObjectReq::create();
    visit->obj_code = "APP";
    visit->obj_type = "1";
    visit->sendReuqest(nullptr);
}

void KXMallHomeViewController::viewWillDisappear(bool animated) {
    ui::Application::shared().statusBarStyle = 0;
    KXMallViewBaseController::viewWillDisappear(animated);
    // The backdrop is cleared so that it does not stay red while the screen leaves. viewWillAppear
    // works out its opacity again from the scroll offset.
    if (titleView) titleView->setAlpha(0);
    if (auto nav = navigationController()) {
        nav->navigationBar()->setClipsToBounds(false);
        nav->navigationBar()->setBarTintColor(nav->navigationBar()->barTintColor);
        nav->navigationBar()->setBackgroundImage(kitImage("navbar_bg_128").stretchable(1, 0));
    }
}

// ---- Loading the page

void KXMallHomeViewController::reloadAllData() {
    // Cleaning has to come first: reloadHomepage may draw the cached page straight away, and
    // cleaning afterwards would empty the members it had just filled.
    cleanAllMemoryData();
    reloadHomepage();
}

void KXMallHomeViewController::cleanAllMemoryData() {
    // The home page itself brings the first batch of recommended goods, so the count starts at 1
    // and the first call of loadMoreData asks for page 2.
    pageNumber = 1;
    shownBoards_.clear();
    homeAds = especialCheap = storeWeekly = homeRcmd = productPreferential = weekHot = weekNew = nullptr;
    recommended.clear();
    // The collection does not exist before loadView has run, hence the check.
    if (collectionView) collectionView->setContentOffset({0, 0});
    hasMore = true;
}

void KXMallHomeViewController::reloadHomepage() {
    auto cached = KXHomeStore::getCachedItems();
    // A cached page is shown at once and then refreshed from the network. The flag goes along with
    // the request, because with a cached page on screen a failed refresh must not cover it with
    // the error view.
    bool fromCache = cached && !cached->empty();
    if (fromCache) updateWithHomeItems(*cached);
    sendHomepage(fromCache, false);
}

// Sends the home page request. fromCache says that a page is already on screen, so a failure stays
// quiet. keepPage says that the old page remains until a good reply comes and is then replaced
// from the top, even if the boards are the same.
void KXMallHomeViewController::sendHomepage(bool fromCache, bool keepPage) {
    // Only one home page request counts at a time, so an older one is dropped before the member is
    // overwritten.
    if (homePageReq) homePageReq->cancel();
    homePageReq = KXMallHomePageRequest::create();
    homePageReq->boardCodes = std::string(kBoardCodes);
    homeLoading_ = true;
    auto me = self<KXMallHomeViewController>();
    // The busy handler compares this with the current request. It is weak so that the handler does
    // not keep the request alive.
    std::weak_ptr<KXMallHomePageRequest> sentRequest = homePageReq;
    sendBusy(
        homePageReq, me,
        [this, sentRequest](bool busy) {
            // A replaced request can still report that it ended. Without the comparison that late
            // report would clear homeLoading_ while the newer request is running, and
            // checkNeedUpdateData could then start yet another load.
            if (!busy && sentRequest.lock() == homePageReq) homeLoading_ = false;
        },
        [this, fromCache, keepPage](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto reply = r.as<KXMallHomePageResponse>();
            // A reply without boards is treated like a failed one: it neither overwrites the cache
            // nor renews the time stamp, so the page is still due for a refresh.
            if (reply && !reply->homeItems.empty()) {
                // The start's refresh of the cached page, unchanged: the page stays as it is, with
                // its scroll and the goods paged in since, and the file already holds it.
                const bool same =
                    fromCache && !keepPage && pageShown() && KXHomeStore::sameBoards(shownBoards_, reply->homeItems);
                if (!same) KXHomeStore::cacheHomeItems(reply->homeItems);
                // Only a good page counts as the day's refresh.
                fnd::UserDefaults::standard().setNumber(kUpdateTimeKey, fnd::Date::now().timeIntervalSince1970());
                fnd::UserDefaults::standard().synchronize();
                if (nullView) nullView->setHidden(true);
                // Leaving here comes after the time stamp is written and the error view hidden,
                // because an unchanged page is still a successful refresh.
                if (same) return;
                // The old page is cleared only now, when its replacement is in hand. This also
                // sets the goods page number back to 1.
                if (keepPage) cleanAllMemoryData();  // the new page starts from its top
                updateWithHomeItems(reply->homeItems);
                return;
            }
            // The error view appears only when there is nothing on screen to keep.
            if (!fromCache && !keepPage) showNullView();
        });
}

// Both members are emptied by cleanAllMemoryData and filled by updateWithHomeItems, so they tell
// whether a page is on screen. A page with neither an ads board nor recommended goods counts as
// not shown.
bool KXMallHomeViewController::pageShown() const { return homeAds || !recommended.empty(); }

void KXMallHomeViewController::showNullView() {
    // The view is built once and then only hidden and shown again, so its tap handler is
    // registered a single time.
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
        // The controller owns this view and the view keeps the handler, so a strong pointer in the
        // handler would form a cycle and the screen would never be freed.
        std::weak_ptr<KXMallHomeViewController> weak = weakSelf<KXMallHomeViewController>();
        nullView->addTarget(
            weak,
            [weak](ui::Control& c) {
                auto me = weak.lock();
                if (!me) return;
                c.setHidden(true);
                me->reloadAllData();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    nullView->setDescInfo("网络异常, 请重新加载");
    nullView->setNeedTouch(true);
    nullView->setHidden(false);
    // Views added later, such as the back-to-top button, would otherwise lie over the error view.
    view()->bringSubviewToFront(nullView.get());
}

void KXMallHomeViewController::checkNeedUpdateData() {
    // A load already under way (the first start's) is the day's load.
    if (homeLoading_) return;
    double last = fnd::UserDefaults::standard().number(kUpdateTimeKey);
    // A page exactly 86400 seconds old still counts as fresh; one second more and it is loaded
    // again. As failures do not write the time stamp, a failed refresh is tried again at the next
    // appearance.
    if (fnd::Date::now().timeIntervalSince1970() - last <= kReloadAge) return;
    // While the day's page keeps failing, a page already shown stays where the member left it
    // (offset and loaded goods); only a page that came replaces it.
    if (pageShown())
        sendHomepage(true, true);
    else
        reloadAllData();
}

// Sorts the boards into members by type and redraws the page. The order of the boards does not
// decide the order on screen, which calculateUIElementMapping fixes. If two boards share a type
// the later one wins, and types not listed in the switch are ignored.
void KXMallHomeViewController::updateWithHomeItems(const std::vector<std::shared_ptr<KXMallHomeBoard>>& boards) {
    // Kept as received, so that a later reply can be compared with what is on screen.
    shownBoards_ = boards;
    for (const auto& board : boards) {
        if (!board) continue;
        switch (board->boardType()) {
            case 1:
                homeAds = board;
                break;
            case 2:
                homeRcmd = board;
                break;
            case 3:
                productPreferential = board;
                break;
            case 4:
                storeWeekly = board;
                break;
            case 5:
                weekHot = board;
                break;
            case 6:
                weekNew = board;
                break;
            case 7:
                category = board;
                break;
            case 8:
                moreBoard = board;
                // The list is copied. Goods paged in later are appended to recommended only, so
                // the board, which shownBoards_ also points to, keeps its first batch and can
                // still be compared with a new reply.
                recommended = board->programPOList;
                break;
            case 9:
                especialCheap = board;
                break;
            case 10:
                textAds = board;
                break;
            case 11:
                fashionScroll = board;
                break;
            case 12:
                fashion = board;
                break;
            case 13:
                life = board;
                break;
            case 14:
                brand = board;
                break;
            case 15:
                brandAds = board;
                break;
            default:
                break;
        }
    }
    // The mapping has to be ready before reloadData, because the collection then asks for its rows
    // and sizes through sectionType.
    calculateUIElementMapping();
    collectionLayout->invalidateLayout();
    collectionView->reloadData();
}

// Builds the list of section types in display order, leaving out blocks without content. With only
// the preferential board and recommended goods it becomes {1, 3, 8}, so section 2 has type 8,
// moreSection is 2 and totalSection is 3.
void KXMallHomeViewController::calculateUIElementMapping() {
    // Here -1 means that there is no goods section. It is set first because the previous page may
    // have had one.
    collectionLayout->moreSection = -1;
    sectionMapping = {1};
    if (boardTotal(productPreferential) > 0) sectionMapping.push_back(3);
    // Two boards share this section, so it appears as soon as either has a total above 0. The sum
    // for type 14 works the same way.
    if (boardTotal(fashionScroll) + boardTotal(fashion) > 0) sectionMapping.push_back(12);
    if (boardTotal(life) > 0) sectionMapping.push_back(13);
    if (boardTotal(category) > 0) sectionMapping.push_back(7);
    if (boardTotal(especialCheap) > 0) sectionMapping.push_back(9);
    if (boardTotal(brand) + boardTotal(brandAds) > 0) sectionMapping.push_back(14);
    if (!recommended.empty()) {
        // The size before the push is the index the goods section is about to get. stopMoreFooter
        // uses it to find the footer.
        collectionLayout->moreSection = static_cast<int>(sectionMapping.size());
        sectionMapping.push_back(8);
    }
    totalSection = static_cast<int>(sectionMapping.size());
}

// Turns a section index into its block type. An index outside the mapping gives 0, which no block
// uses, so the callers fall through to their default branch.
int KXMallHomeViewController::sectionType(int section) const {
    if (section < 0 || static_cast<size_t>(section) >= sectionMapping.size()) return 0;
    return sectionMapping[static_cast<size_t>(section)];
}

// ---- Recommended goods, page after page

void KXMallHomeViewController::loadMoreData() {
    if (isLoading || !hasMore) return;
    // The number is raised before the request, so it has to be taken back if the page brings
    // nothing. updateProducts does that for replies without goods, and the silent-end handler in
    // loadProduct for requests that end without a reply.
    ++pageNumber;
    loadProduct();
}

void KXMallHomeViewController::loadProduct() {
    if (isLoading) return;
    moreGoodsReq = KXMallMoreGoodsRequest::create();
    moreGoodsReq->pageNo = pageNumber;
    auto me = self<KXMallHomeViewController>();
    sendBusy(
        moreGoodsReq, me, [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& r, const std::optional<fnd::Error>& e) {
            auto reply = r.as<KXMallMoreGoodsResponse>();
            std::vector<std::shared_ptr<KXMallHomeItem>> products;
            // A status other than 200 leaves the list empty, and updateProducts then handles it
            // like a page without goods.
            if (reply && reply->status == 200) products = reply->products;
            updateProducts(products, e.has_value());
        },
        BusyOptions{.showLoading = false});
    // A -1, 918 or cancelled page never came: the next reach of the end asks for it again.
    whenEndedSilently(moreGoodsReq, me, [this](SilentEnd, int64_t) {
        // Page 1 came with the home page, so the count never falls below it. If page 3 did not
        // arrive, the count returns to 2 and the next attempt asks for 3 again.
        if (pageNumber > 1) --pageNumber;
        stopMoreFooter();
    });
}

// Stops the loading line of the goods footer. The footer may not exist at the moment, for instance
// when it is off screen; the cast then gives null and nothing happens. In that case
// viewForSupplementaryElement sets the right state when the footer is next built.
void KXMallHomeViewController::stopMoreFooter() {
    if (auto footer = std::dynamic_pointer_cast<KXMallHomeLoadMoreView>(collectionView->supplementaryViewForElementKind(
            ui::kCollectionElementKindSectionFooter, collectionLayout->moreSection)))
        footer->stopLoadMore();
}

void KXMallHomeViewController::updateProducts(const std::vector<std::shared_ptr<KXMallHomeItem>>& products,
                                              bool failed) {
    // An empty page ends the paging: scrolling then asks for no more until hasMore is set again,
    // which cleanAllMemoryData does for a fresh page.
    hasMore = !products.empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && pageNumber > 1) --pageNumber;
    isLoading = false;
    if (!failed && !products.empty()) {
        recommended.insert(recommended.end(), products.begin(), products.end());
        // Reloading also asks for the footer again, and viewForSupplementaryElement sets its state
        // from hasMore, so this branch does not touch the footer itself.
        collectionView->reloadData();
    } else {
        stopMoreFooter();
    }
}

// Fetches the supported business types and stores whether code "06" is among them as a flag in the
// user defaults, where it outlives this screen. On an error both the list and the stored flag keep
// their earlier values.
void KXMallHomeViewController::loadSupportBusinessType() {
    getSupportBsTypeReq = KXGetTranscationTypeRequest::create();
    std::weak_ptr<KXMallHomeViewController> weak = weakSelf<KXMallHomeViewController>();
    getSupportBsTypeReq->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
        auto me = weak.lock();
        auto reply = r.as<KXGetTranscationTypeResponse>();
        if (!me || e || !reply) return;
        me->supportTyps = reply->supportTypes;
        bool car = std::any_of(me->supportTyps.begin(), me->supportTyps.end(), [](const auto& t) {
            // Comparing with an optional means that a type without a code simply does not match,
            // and a null entry is ruled out beforehand.
            return t && t->businessTypeCode == std::optional<std::string>("06");
        });
        fnd::UserDefaults::standard().setBool(kCarInsuranceKey, car);
        fnd::UserDefaults::standard().synchronize();
    });
}

void KXMallHomeViewController::refreshRecomment() {
    recommenReq = KXMallRecommendRequest::create();
    recommenReq->pageNo = recmPageNumber;
    recommenReq->pageSize = 6;
    recommenReq->boardCode = std::string("02");
    std::weak_ptr<KXMallHomeViewController> weak = weakSelf<KXMallHomeViewController>();
    recommenReq->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
        auto me = weak.lock();
        auto reply = r.as<KXMallRecommendResponse>();
        if (!me || e || !reply) return;
        me->homeRcmd = reply->boradInfo;
        // The page number moves on only after a good reply, so a failed request is repeated for
        // the same page.
        ++me->recmPageNumber;
        me->collectionView->reloadData();
    });
}

void KXMallHomeViewController::getHotKeys() {
    hotKeyRequest = KXSearchHotKeyRequest::create();
    sendBusy(hotKeyRequest, self<KXMallHomeViewController>(), nullptr,
             [this](const RequestResult& r, const std::optional<fnd::Error>&) {
                 auto reply = r.as<KXSearchHotKeyResponse>();
                 // A bad status keeps the current hot word. Only a good reply with no words at all
                 // clears it, and the search field then falls back to its fixed text.
                 if (!reply || reply->status != 200) return;
                 if (!reply->hotKeys || reply->hotKeys->empty())
                     searchKey.reset();
                 else
                     searchKey = reply->hotKeys->front();
                 refreshBar();
             });
}

// ---- Collection

int KXMallHomeViewController::numberOfItemsInSection(ui::CollectionView&, int section) {
    // Row 0 is the title in the titled blocks, so the counts are entries plus one. These numbers,
    // the row tests in cellForItemAtIndexPath and those in sizeForItemAtIndexPath describe the
    // same layout and have to change together.
    switch (sectionType(section)) {
        case 1:
            return boardHasItems(textAds) ? 2 : 1;
        case 3:
            return 2;
        case 7:
            return kCategoryRows;
        case 8:
            // The added row is the update-time cell that leads the goods: 20 goods give 21 rows,
            // and row 1 shows recommended[0].
            return static_cast<int>(recommended.size()) + 1;
        case 9:
            return 2;
        case 12:
            // Each board adds its row only if it has entries. With both there are three rows; with
            // one of them missing there are two, and row 1 belongs to the board that is left.
            return 1 + (boardHasItems(fashionScroll) ? 1 : 0) + (boardHasItems(fashion) ? 1 : 0);
        case 13:
            return kLifeRows;
        case 14:
            return 1 + (boardHasItems(brand) ? 1 : 0) + (boardHasItems(brandAds) ? 1 : 0);
        default:
            return 1;
    }
}

std::shared_ptr<ui::CollectionViewCell> KXMallHomeViewController::cellForItemAtIndexPath(ui::CollectionView& cv,
                                                                                         const ui::IndexPath& ip) {
    auto me = self<KXMallHomeViewController>();
    std::shared_ptr<KXMallProductListCellDelegate> listener = me;
    int type = sectionType(ip.section);
    // All titled blocks share one reusable cell, so both the text and the icon are set each time.
    // A missing title is written as an empty text, or the words of the block that used the cell
    // before would remain.
    auto titleCell = [&](const std::shared_ptr<KXMallHomeBoard>& board, const char* icon) {
        auto cell = std::static_pointer_cast<KXMallHomeTitleCell>(cv.dequeueReusableCell("title", ip));
        cell->titleLabel->setText(board && board->title ? *board->title : "");
        cell->iconImg->setImage(kitImage(icon));
        return cell;
    };
    switch (type) {
        case 1: {
            if (ip.row == 0) {
                auto cell = std::static_pointer_cast<KXMallHomeHeaderCell>(cv.dequeueReusableCell("header", ip));
                cell->headerView->delegate = listener;
                std::vector<std::shared_ptr<fnd::Object>> ads;
                // A vector of item pointers does not convert to a vector of base object pointers,
                // so they are copied over one by one.
                for (auto& i : boardItems(homeAds)) ads.push_back(i);
                cell->headerView->setAdsData(ads);
                return cell;
            }
            auto cell = std::static_pointer_cast<KXMallHomeTextAdsCell>(cv.dequeueReusableCell("text", ip));
            cell->setItems(boardItems(textAds));
            return cell;
        }
        case 3: {
            if (ip.row == 0) return titleCell(productPreferential, "icon_home_sale");
            auto cell = std::static_pointer_cast<KXMallHomeTileCollectionCell>(cv.dequeueReusableCell("tileCell", ip));
            cell->setTitle(productPreferential && productPreferential->title ? *productPreferential->title : "");
            cell->setItems(boardItems(productPreferential));
            cell->delegate = listener;
            return cell;
        }
        case 7: {
            if (ip.row == 0) return titleCell(category, "icon_home_cate");
            auto cell =
                std::static_pointer_cast<KXMallHomeCategoryCollectionCell>(cv.dequeueReusableCell("category", ip));
            cell->setItem(boardItem(category, ip.row - 1));
            // Rows 1 and 2 are the wide entries and take style 0; the quarter-width rows after
            // them take style 1. The limit matches the one in sizeForItemAtIndexPath.
            cell->setStyle(ip.row <= 2 ? 0 : 1);
            return cell;
        }
        case 8: {
            if (ip.row == 0) {
                auto cell = std::static_pointer_cast<KXMallHomeMoreTimeCell>(cv.dequeueReusableCell("time", ip));
                // Both the board and its update date may be absent, and the texts are written only
                // when there is a date to format.
                if (auto date = moreBoard ? moreBoard->lastUpdateDate() : std::nullopt) {
                    cell->setTime(DVDateFormatrer::stringFromDateFormat(*date, "HH:mm") + " 更新");
                    cell->setDate(DVDateFormatrer::stringFromDateFormat(*date, "MM/dd") + " " + weekdayText(*date));
                }
                return cell;
            }
            auto cell =
                std::static_pointer_cast<KXMallHomeProductCollectionCell>(cv.dequeueReusableCell("recomend", ip));
            size_t row = static_cast<size_t>(ip.row - 1);
            // Row 0 is the time cell, so goods start at row 1. The index is checked against the
            // current list before it is used.
            if (row < recommended.size()) cell->setItem(recommended[row]);
            return cell;
        }
        case 9: {
            if (ip.row == 0) {
                auto cell = titleCell(especialCheap, "icon_home_brand");
                cell->moreLabel->setText("更多>>");
                // The label is only switched on here. When the cell is reused for another block,
                // prepareForReuse hides it again.
                cell->setShowMore(true);
                return cell;
            }
            auto cell = std::static_pointer_cast<KXMallHomeBrandBoostCell>(cv.dequeueReusableCell("brand", ip));
            cell->setItems(boardItems(especialCheap));
            // This cell talks to a delegate interface of its own, whose request for more arrives
            // in brandBoostWillCheckMore.
            cell->delegate = std::static_pointer_cast<KXMallHomeBrandBoostDelegate>(me);
            return cell;
        }
        case 12: {
            // The title comes from the scrolling board whenever that board exists, even without
            // entries, and otherwise from the tile board.
            if (ip.row == 0) return titleCell(fashionScroll ? fashionScroll : fashion, "icon_home_fashion");
            // Row 1 shows the scrolling cell only if that board has entries; otherwise the tile
            // cell moves up into row 1. The size method makes the same test, and if the two
            // differed a cell would get the other's height.
            if (ip.row == 1 && boardHasItems(fashionScroll)) {
                auto cell =
                    std::static_pointer_cast<KXMallHomeFashionScrollCell>(cv.dequeueReusableCell("fashionScroll", ip));
                cell->setItems(boardItems(fashionScroll));
                cell->delegate = listener;
                return cell;
            }
            auto cell = std::static_pointer_cast<KXMallHomeFashionTileCell>(cv.dequeueReusableCell("fashionTile", ip));
            cell->setItems(boardItems(fashion));
            cell->delegate = listener;
            return cell;
        }
        case 13: {
            if (ip.row == 0) return titleCell(life, "icon_home_life");
            auto cell = std::static_pointer_cast<KXMallHomeLifeCell>(cv.dequeueReusableCell("life", ip));
            cell->setItem(boardItem(life, ip.row - 1));
            cell->delegate = listener;
            return cell;
        }
        case 14: {
            if (ip.row == 0) return titleCell(brand ? brand : brandAds, "icon_home_brandstreet");
            // The brand block follows the same rule as the fashion block: without brand tiles the
            // brand ads take row 1.
            if (ip.row == 1 && boardHasItems(brand)) {
                auto cell = std::static_pointer_cast<KXMallHomeBrandTileCell>(cv.dequeueReusableCell("brandTile", ip));
                cell->setItems(boardItems(brand));
                cell->delegate = listener;
                return cell;
            }
            auto cell = std::static_pointer_cast<KXMallHomeBrandAdsCell>(cv.dequeueReusableCell("brandAds", ip));
            cell->setItems(boardItems(brandAds));
            cell->delegate = listener;
            return cell;
        }
        default:
            return cv.dequeueReusableCell("default", ip);
    }
}

std::shared_ptr<ui::CollectionReusableView> KXMallHomeViewController::viewForSupplementaryElement(
    ui::CollectionView& cv, const std::string& kind, const ui::IndexPath& ip) {
    bool more = sectionType(ip.section) == 8;
    if (kind == ui::kCollectionElementKindSectionHeader)
        return cv.dequeueReusableSupplementaryView(kind, more ? "recommendedHead" : "default", ip);
    if (!more) return cv.dequeueReusableSupplementaryView(kind, "lineHeader", ip);
    auto footer =
        std::static_pointer_cast<KXMallHomeLoadMoreView>(cv.dequeueReusableSupplementaryView(kind, "loadMore", ip));
    // The footer is reused, so its state is set in both directions. As it comes into view it shows
    // loading while more goods are expected and stands still after the last page.
    if (hasMore)
        footer->startLoadMore();
    else
        footer->stopLoadMore();
    return footer;
}

// Handles rows that stand for a single entry, the text row and the "more" title. The cells that
// show several entries, such as the tiles and the scrolling row, are not covered here, since they
// report taps to this controller as their delegate. A tap that finds no entry does nothing.
void KXMallHomeViewController::didSelectItemAtIndexPath(ui::CollectionView& cv, const ui::IndexPath& ip) {
    int type = sectionType(ip.section);
    std::shared_ptr<fnd::Object> entry;
    if (type == 1 && ip.row == 1) {
        // The text row holds a list, and only the cell can tell which entry it currently shows.
        // The visible cell is therefore asked, and no visible cell means no entry.
        if (auto cell = std::dynamic_pointer_cast<KXMallHomeTextAdsCell>(cv.cellForItemAtIndexPath(ip)))
            entry = cell->currentItem();
    } else if ((type == 7 || type == 13) && ip.row >= 1) {
        entry = boardItem(type == 7 ? category : life, ip.row - 1);
    } else if (type == 8 && ip.row >= 1) {
        size_t row = static_cast<size_t>(ip.row - 1);
        if (row < recommended.size()) entry = recommended[row];
    } else if (type == 9 && ip.row == 0) {
        checkMoreSpecialCheap();
        return;
    }
    if (entry) checkProductDetail(entry);
}

// Heights are fractions of the page width, so the blocks keep their proportions on every screen.
// At a width of 320 a title is 25.6 high, the text row 32 and the header about 193.
gfx::Size KXMallHomeViewController::sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& ip) {
    double W = view()->bounds().width();
    int row = ip.row;
    switch (sectionType(ip.section)) {
        case 1:
            return row == 0 ? gfx::Size{W, 0.6038 * W} : gfx::Size{W, 0.1 * W};
        case 3:
            return row == 0 ? gfx::Size{W, 0.08 * W} : gfx::Size{W, 0.44 * W};
        case 7:
            if (row == 0) return {W, 0.08 * W};
            // Wide rows: the two halves; the floor keeps two of them on one line.
            if (row <= 2) return {std::floor(0.5 * W), 0.22 * W};
            // Rounding down makes sure that four fit on a line. At a width of 375 a quarter is
            // 93.75, so the cell is 93 wide and four take 372.
            return {std::floor(0.25 * W), 0.35 * W};
        case 8: {
            // The 24 points are the two side insets of 8 and the gap of 8 between the columns. At
            // a width of 320 a column is 148 wide, which makes the goods cells 207.2 high and the
            // time cell 29.6.
            double w = (W - 24) / 2;
            return row == 0 ? gfx::Size{w, 0.2 * w} : gfx::Size{w, 1.4 * w};
        }
        case 9:
            return row == 0 ? gfx::Size{W, 0.08 * W} : gfx::Size{W, 0.39 * W};
        case 12:
            if (row == 0) return {W, 0.08 * W};
            if (row == 1 && boardHasItems(fashionScroll)) return {W, 0.29 * W};
            return {W, 0.54 * W};
        case 13:
            // Three of these must share a line. At a width of 375 the result is floor(373 / 3) =
            // 124, so they take 372.
            return row == 0 ? gfx::Size{W, 0.08 * W} : gfx::Size{std::floor((W - 2) / 3), 0.29 * W};
        case 14:
            if (row == 0) return {W, 0.08 * W};
            if (row == 1 && boardHasItems(brand)) return {W, 0.45 * W};
            return {W, 0.28 * W};
        default:
            return {W, 0.08 * W};
    }
}

std::optional<gfx::EdgeInsets> KXMallHomeViewController::insetForSectionAtIndex(ui::CollectionView&, int section) {
    // The side insets of 8 are part of the 24 points taken off in sizeForItemAtIndexPath. If they
    // change here, the column width has to follow.
    if (sectionType(section) == 8) return gfx::EdgeInsets{0, 8, 0, 8};
    return gfx::EdgeInsets{};
}

double KXMallHomeViewController::minimumInteritemSpacingForSectionAtIndex(ui::CollectionView&, int section) {
    return sectionType(section) == 8 ? 8 : 0;
}

double KXMallHomeViewController::minimumLineSpacingForSectionAtIndex(ui::CollectionView&, int section) {
    // The goods columns keep the gap of their sides; every other block lies edge to edge.
    return sectionType(section) == 8 ? 8 : 0;
}

gfx::Size KXMallHomeViewController::referenceSizeForHeaderInSection(ui::CollectionView&, int section) {
    // Only the goods have a visible header; for the other sections a zero size leaves no room for
    // one.
    return sectionType(section) == 8 ? gfx::Size{view()->bounds().width(), 44} : gfx::Size{0, 0};
}

gfx::Size KXMallHomeViewController::referenceSizeForFooterInSection(ui::CollectionView&, int section) {
    // The goods footer is tall enough for its loading line.
    double W = MainScreen::bounds().width();
    return sectionType(section) == 8 ? gfx::Size{W, 44} : gfx::Size{W, 8};
}

// ---- Scrolling

void KXMallHomeViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    // Picture tiles that come out from under the tab bar.
    if (&sv == collectionView.get())
        for (auto& cell : collectionView->visibleCells())
            if (auto tiles = std::dynamic_pointer_cast<PictureTileCell>(cell)) tiles->showPicturesInView();
    updateNavgationbarAlpha();
    // This runs on every scroll step, also when code moves the list. The dragging flag says
    // whether a finger is moving it, since updateScrollToTop treats the two cases differently.
    updateScrollToTop(dragging_);
    double offset = sv.contentOffset().y;
    // The end is reached when the offset equals the content height less the visible height: 2000
    // of content in a view 600 high gives 1400. The bottom inset lets the list scroll further than
    // that, so loading starts a little before the real stop. Comparing as float ignores tiny
    // differences between the doubles. isLoading keeps the many calls near the end from sending
    // the request again.
    if (static_cast<float>(offset) >= static_cast<float>(sv.contentSize().height - sv.bounds().height()) &&
        !isLoading && hasMore && !recommended.empty())
        loadMoreData();
}

void KXMallHomeViewController::scrollViewWillBeginDragging(ui::ScrollView& sv) {
    dragging_ = true;
    // This is the starting point from which updateScrollToTop tells the direction of the drag.
    prevContentOffsetY = sv.contentOffset().y;
}

void KXMallHomeViewController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    dragging_ = false;
    // The list is still moving after a flick, so the tab bar and the button are settled in
    // scrollViewDidEndDecelerating instead.
    if (willDecelerate) return;
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    updateScrollToTop(false);
}

void KXMallHomeViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    updateScrollToTop(false);
}

bool KXMallHomeViewController::scrollViewShouldScrollToTop(ui::ScrollView& sv) {
    prevContentOffsetY = sv.contentOffset().y;
    isScrollingTop = true;
    return true;
}

void KXMallHomeViewController::scrollViewDidScrollToTop(ui::ScrollView&) { isScrollingTop = false; }

// Creates the back-to-top button on first use and decides whether it shows. During a drag it can
// only be hidden, namely when the offset falls below the previous one. Once the finger is off, the
// distance from the top alone decides.
void KXMallHomeViewController::updateScrollToTop(bool dragging) {
    if (!collectionView) return;
    double offset = collectionView->contentOffset().y;
    double H = view()->bounds().height();
    if (!scrollToTopBtn) {
        double side = 30 * MainScreen::factor();
        scrollToTopBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        scrollToTopBtn->setFrame({view()->bounds().maxX() - 50, H - 90, side, side});
        scrollToTopBtn->setImageForState(kitImage("icon_returnUp"), ui::ControlStateBit::Normal);
        scrollToTopBtn->testId = "mallhome.top";
        scrollToTopBtn->setHidden(true);
        std::weak_ptr<KXMallHomeViewController> weak = weakSelf<KXMallHomeViewController>();
        scrollToTopBtn->addTarget(
            weak,
            [weak](ui::Control&) {
                if (auto me = weak.lock()) me->scrollViewToTopEvent();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(scrollToTopBtn);
    }
    if (dragging) {
        double before = prevContentOffsetY;
        // The remembered offset is kept from going above the top edge, so the stretch beyond the
        // top at a bounce is not stored as a position.
        prevContentOffsetY = std::max(offset, -collectionView->contentInset().top);
        if (offset < before) scrollToTopBtn->setHidden(true);
        return;
    }
    // The button shows only below three screen heights: with H = 600 it appears past an offset of
    // 1800, and at exactly 1800 it stays hidden.
    scrollToTopBtn->setHidden(!(offset > 3 * H));
}

void KXMallHomeViewController::scrollViewToTopEvent() { collectionView->setContentOffsetAnimated({0, 0}, true); }

void KXMallHomeViewController::updateNavgationbarAlpha() {
    if (!titleView || !collectionView) return;
    // The backdrop is clear at the top, half visible at an offset of 32 and solid from 64 on,
    // which is its own height. Pulling the list below its top gives a negative offset, and the
    // clamp keeps that at 0.
    double alpha = std::clamp(collectionView->contentOffset().y / 64, 0.0, 1.0);
    // The animation block holds the view itself instead of the controller, so it does not depend
    // on the controller still being there.
    auto backdrop = titleView;
    ui::View::animate(0.3, [backdrop, alpha] { backdrop->setAlpha(alpha); });
}

// ---- Bar, more menu, shake

std::shared_ptr<ui::TextField> KXMallHomeViewController::makeSearchView() {
    auto field = ui::TextField::create(gfx::Rect{0, 0, view()->bounds().width() - 80, 30});
    field->setBorder(0.5, gfx::Color::whiteLevel(0.83, 0.6));
    field->setCornerRadius(4);
    field->setBackgroundColor(gfx::Color(1, 1, 1, 0.8));
    field->placeholder = searchKey.value_or("搜索全部商品");
    auto icon = ui::ImageView::create(gfx::Rect{0, 0, 30, 30});
    icon->setImage(kitImage("i_search"));
    icon->setContentMode(ui::ContentMode::Center);
    field->leftView = icon;
    field->leftViewMode = ui::TextFieldViewMode::Always;
    field->testId = "mallhome.search";
    field->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self<KXMallHomeViewController>());
    return field;
}

bool KXMallHomeViewController::textFieldShouldBeginEditing(ui::TextField&) {
    // The field opens the search screen and never takes the keyboard here; the category event
    // belongs to the bar's buttons, not to the field.
    pushTarget(KXMallSearchViewController::create());
    // Returning false keeps the field from entering edit mode, so it acts as a button.
    return false;
}

// Sets up the navigation bar the first time and later changes only the words in the search field.
// It is called from viewWillAppear and again when the hot words arrive, in whichever order the two
// happen.
void KXMallHomeViewController::refreshBar() {
    auto item = navigationItem();
    if (searchField_ && item->titleView() == searchField_) {
        // The bar a finger may be on stays put: a hot word that comes mid-tap changes the words only.
        searchField_->setPlaceholder(searchKey.value_or("搜索全部商品"));
        return;
    }
    std::weak_ptr<KXMallHomeViewController> weak = weakSelf<KXMallHomeViewController>();
    // The inner handler copies the action because it runs long after this call has returned. The
    // actions in turn hold only a weak pointer to the controller, since the bar items may be kept
    // longer than it.
    auto barButton = [&](const char* image, const char* title, int type, std::function<void()> action) {
        auto b = KXImageButton::create(gfx::Rect{0, 0, 48, 30});
        b->type = type;
        b->spaceInTestAndImage = 2;
        b->setImageForState(kitImage(image), ui::ControlStateBit::Normal);
        b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(12));
        b->addTarget(
            weak, [action](ui::Control&) { action(); }, ui::ControlEvent::TouchUpInside);
        return ui::BarButtonItem::createWithCustomView(b);
    };
    item->setLeftBarButtonItem(barButton("icon_homecate", "分类", 0, [weak] {
        if (auto me = weak.lock()) me->cateItemAction();
    }));
    item->setRightBarButtonItem(barButton("icon_more", "更多", 0, [weak] {
        if (auto me = weak.lock()) me->checkMore();
    }));
    searchField_ = makeSearchView();
    item->setTitleView(searchField_);
}

// The common way out of this page. It hides the tab bar before pushing, and viewWillAppear shows
// it again on return. Opening a screen by another route would have to take care of the tab bar
// itself.
void KXMallHomeViewController::pushTarget(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;  // a screen whose feature registered nothing
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void KXMallHomeViewController::cateItemAction() {
    pushTarget(KXCategoryViewController::create());
    sdk::SocialService::shared().event("v430_shangcheng_shouye_feileitubiao_jishu");
}

void KXMallHomeViewController::searchItemAction() {
    sdk::SocialService::shared().event("v430_shangcheng_shouye_feileitubiao_jishu");
    pushTarget(KXMallSearchViewController::create());
}

void KXMallHomeViewController::checkMore() {
    auto menu = KXHomeMoreView::create(MainScreen::bounds());
    std::weak_ptr<KXMallHomeViewController> weak = weakSelf<KXMallHomeViewController>();
    // Type 1 opens the payment code, and any other value opens the scanner.
    menu->didClickType = [weak](int type) {
        auto me = weak.lock();
        if (!me) return;
        if (type == 1)
            me->checkQRCode();
        else
            me->scannerQRCode();
    };
    menu->setMenuViewShow(true, true);
    sdk::SocialService::shared().event("v430_shangcheng_shouye_gengduotubiao_jishu");
}

void KXMallHomeViewController::scannerQRCode() {
    sdk::SocialService::shared().event("v430_shangcheng_shouye_gengduo_saoyisao_jishu");
    // The scanner needs a signed-in member. Without one the login view comes up and the tap is not
    // carried on afterwards.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) {
        AppShell::shared().loadLoginView();
        return;
    }
    // Shaking the phone while scanning must not open the share sheet. viewWillAppear registers the
    // shake again when the member comes back.
    stopShakeShare();
    pushTarget(ScreenRegistry::shared().make(screens::kQRCodeReader));
}

void KXMallHomeViewController::checkQRCode() {
    sdk::SocialService::shared().event("v430_shangcheng_shouye_gengduo_kuaisumaidan_jishu");
    pushTarget(ScreenRegistry::shared().make(screens::kPayCode, {{"showBottom", false}}));
}

void KXMallHomeViewController::startShakeShare() {
    // viewWillAppear calls this each time, so the flag keeps the delegate from being registered
    // twice. Nothing is registered while a share sheet is open either.
    if (isShare || isRegisterShare) return;
    isRegisterShare = true;
    auto& share = sdk::SocialService::shared();
    share.setShakeThreshold(1.2);
    share.registerShakeToShare(std::static_pointer_cast<sdk::ShareServiceDelegate>(self<KXMallHomeViewController>()));
}

void KXMallHomeViewController::stopShakeShare() {
    isRegisterShare = false;
    sdk::SocialService::shared().unregisterShakeToShare();
}

int KXMallHomeViewController::didShakeToShare() {
    // isShare stays set until didCloseShareSheet, so shaking on while the sheet is open does not
    // open a second one.
    if (isShare) return 0;
    isShare = true;
    auto& share = sdk::SocialService::shared();
    std::string link = fnd::Settings::shared().text("appDownloadUrl");
    share.setShareContent("wechat.messageType", "4");
    share.setShareContent("wechat.title", "我发现了一款超赞的应用《锦葵坊》");
    share.setShareContent("wxsession.url", link);
    share.setShareContent("wxtimeline.url", link);
    share.presentShareSheet(kAnalyticsAppKey(), kShareText(), "share_icon", {"qq", "wxsession", "wxtimeline", "sina"},
                            std::static_pointer_cast<sdk::ShareServiceDelegate>(self<KXMallHomeViewController>()));
    return 4;
}

void KXMallHomeViewController::didCloseShareSheet() { isShare = false; }

// ---- Where a tapped entry leads

std::string KXMallHomeViewController::signedLink(const std::string& url) {
    // The member's signed parameters go to the club's own hosts only; a value
    // that is missing is left out rather than written as text.
    // The link is escaped whole for a URL (the entry may carry blanks or Chinese).
    const std::string link = fnd::url::escapeForUrl(url);
    // Links to other hosts return here, escaped but without parameters, so neither the token nor
    // the user id leaves with them. This test has to stay ahead of the code that collects the
    // values.
    if (!isClubHost(link)) return link;
    auto& http = DVHttpManager::getInstantane();
    // The time stamp is taken once and used both as a parameter and for the signature. Two
    // separate readings could differ, and the signature would then not belong to the stamp sent
    // with it.
    std::string stamp = DVHttpManager::timestamp();
    auto user = KXUserInfo::getUserInfo();
    auto token = KXUserInfo::storedToken();
    std::vector<std::pair<std::string, std::optional<std::string>>> params = {
        {"app_key", http.appKey()},
        {"timestamp", stamp},
        {"signature", http.getSigantureWittTimestpamp(stamp)},
        {"app_from", std::string("IOS")},
        {"user_id", user ? user->userId : std::nullopt},
        {"token", token},
    };
    std::string text;
    for (const auto& [key, value] : params) {
        // User id and token are missing when nobody is signed in, and such values are left out
        // together with their key.
        if (!fnd::hasLength(value)) continue;
        // Values are escaped one by one, so a '&' or '=' inside a value cannot be taken for a
        // separator.
        text += (text.empty() ? "" : "&") + key + "=" + fnd::url::escapeComponent(*value);
    }
    if (text.empty()) return link;
    // A link that already has a query gets its parameters after '&', one without a query after
    // '?'.
    return link + (link.find('?') == std::string::npos ? "?" : "&") + text;
}

void KXMallHomeViewController::sendVisit(const std::optional<std::string>& code, const std::string& type) {
    auto visit = KXVisitObjectReq::create();
    visit->obj_code = code;
    visit->obj_type = type;
    visit->sendReuqest(nullptr);
}

// Opens the screen for an entry tapped anywhere on the page. Entries come as base objects because
// there are two kinds: a product summary leads straight to its detail screen, and a home item is
// routed by its itemType. Anything else, null included, and types outside 1 to 12 are ignored.
void KXMallHomeViewController::checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {
    if (auto summary = std::dynamic_pointer_cast<KXProductListSummary>(entry)) {
        auto detail = KXProductDetailViewController::create();
        detail->goodsId = summary->productId;
        pushTarget(detail);
        return;
    }
    auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry);
    if (!item || item->itemType < 1 || item->itemType > 12) return;
    std::string business = item->businessType.value_or("");
    bool signedIn = fnd::UserDefaults::standard().boolean(kIsLogin);
    // For these types the item's url is not opened as a link: it is passed on as the parameter
    // string from which the search request is built. The search type is set afterwards and tells
    // the callers apart.
    auto productList = [&](const char* searchType) {
        auto req = KXMallSearchGoodsRequest::initReqWithParamStr(item->url);
        req->searchType = std::string(searchType);
        auto list = KXMallProductListViewController::create();
        list->setTitle(item->name.value_or(""));
        list->getSearchDataReq = req;
        pushTarget(list);
    };
    auto webPage = [&](bool share) {
        auto web = KXActiveWebViewController::create();
        web->setTitle(item->name.value_or(""));
        web->linkUrl = signedLink(item->url.value_or(""));
        web->needShare = share;
        pushTarget(web);
        // The visit is recorded with the item's plain url, not the signed link, so the token does
        // not end up in the visit record.
        sendVisit(item->url, "99");
    };
    switch (item->itemType) {
        case 1:
            // The business type picks the shop: "01" opens the club's own product screen and "04"
            // the flower screen. Another value or a missing one opens nothing.
            if (business == "01") {
                auto detail = KXProductDetailViewController::create();
                detail->goodsId = item->productId;
                pushTarget(detail);
            } else if (business == "04") {
                // The flower screens are made by name through the registry. If none is registered
                // the result may be null, which pushTarget ignores.
                pushTarget(ScreenRegistry::shared().make(screens::kFlowerDetail,
                                                         {{"produceID", ScreenRegistry::orNull(item->productId)},
                                                          {"headImgUrl", ScreenRegistry::orNull(item->pictureUrl)},
                                                          {"title", item->name.value_or("")}}));
            }
            return;
        case 2:
            if (business == "01") {
                auto list = KXActivityProductListViewController::create();
                list->getDataReq = KXActivityGoodsRequest::initReqWithParamStr(item->url);
                list->setTitle(item->name.value_or(""));
                pushTarget(list);
            } else if (business == "04") {
                pushTarget(ScreenRegistry::shared().make(
                    screens::kFlowerSubList,
                    {{"activityParams", ScreenRegistry::orNull(item->url)}, {"title", item->name.value_or("")}}));
            }
            return;
        case 3:
            productList("10");
            return;
        case 4:
            // Unlike the two cases above, every business type other than "01" goes to the flower
            // list here, a missing one included.
            if (business == "01") {
                productList("20");
            } else {
                pushTarget(ScreenRegistry::shared().make(screens::kFlowerSubList,
                                                         {{"categoryID", ScreenRegistry::orNull(item->productId)},
                                                          {"categoryName", ScreenRegistry::orNull(item->name)}}));
            }
            return;
        case 5:
            productList("30");
            return;
        case 6:
            productList("10");
            return;
        case 7:
            webPage(false);
            return;
        case 8:
        case 9: {
            auto list = KXMallProductListViewController::create();
            list->setTitle(item->name.value_or(""));
            list->showRecommendGoods = true;
            // The list is fed by an activity request here, in contrast to productList above, which
            // hands it a search request.
            list->getActiveDataReq = KXActivityGoodsRequest::initReqWithParamStr(item->url);
            pushTarget(list);
            return;
        }
        case 10:
            // This page is for members only. Signing in does not open it afterwards, so the entry
            // has to be tapped again.
            if (!signedIn) {
                AppShell::shared().loadLoginView();
                return;
            }
            webPage(true);
            return;
        case 11: {
            auto channel = KXChannelViewController::create();
            channel->channelCode = item->channelCode;
            channel->channelName = item->name;
            pushTarget(channel);
            // Channels are recorded under their channel code with type "5", while web pages use
            // their url with type "99".
            sendVisit(item->channelCode, "5");
            return;
        }
        case 12:
            if (!signedIn) {
                AppShell::shared().loadLoginView();
                return;
            }
            pushTarget(KXSecondKillViewController::create());
            sendVisit(item->channelCode, "5");
            return;
        default:
            return;
    }
}

void KXMallHomeViewController::checkMoreSpecialCheap() {
    auto req = KXMallMoreGoodsRequest::create();
    // The board may be gone or may never have come, and the request is then sent on without a
    // board code.
    req->boardCode = especialCheap ? especialCheap->boardCode : std::nullopt;
    auto list = KXMallProductListViewController::create();
    list->showRecommendGoods = true;
    list->setTitle("品牌助推计划");
    list->getMoreGoodsReq = req;
    list->style = 1;
    pushTarget(list);
}

// The "more" title of the block and the request from inside its cell both lead to the same list.
void KXMallHomeViewController::brandBoostWillCheckMore() { checkMoreSpecialCheap(); }

void KXMallHomeViewController::checkMoreStore() { pushTarget(KXBrandViewController::create()); }
