/*
 * Shows a mall channel as a table. The page reply is sorted into boards by type, the boards with
 * enough content are mapped to consecutive sections, and the table callbacks turn a section number
 * back into its kind through that mapping. The last section lists the goods of the chosen
 * category, loaded page by page as the end is reached; page, hasMore, isLoading and currentCate
 * steer this. Taps from the cells and the banner meet in checkProductDetail, which picks the
 * screen to open.
 */
#include "mall/channel/KXChannelViewController.h"

#include <algorithm>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXChannelCategory.h"
#include "HttpKit/Mall/KXChannelGoodsRequest.h"
#include "HttpKit/Mall/KXChannelPageRequest.h"
#include "HttpKit/Mall/KXMallChannelBoard.h"
#include "HttpKit/Mall/KXMallChannelGoods.h"
#include "HttpKit/Mall/KXMallChannelItem.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/channel/KXChannelBrandCell.h"
#include "mall/channel/KXChannelCategoryCell.h"
#include "mall/channel/KXChannelHotCell.h"
#include "mall/channel/KXChannelMoreCell.h"
#include "mall/channel/KXChannelSpecialCell.h"
#include "mall/channel/KXChannelTitleCell.h"
#include "mall/channel/KXChannelTopicCell.h"
#include "mall/home/KXMallHomeHeaderView.h"
#include "mall/home/KXMallHomeViewController.h"
#include "mall/product/KXMallGoodWebViewController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Kinds of content, not section positions. 3 and 4 are absent because those boards share the kHot
// row, and kGoods comes from the category list instead of a board.
enum SectionKind { kBanner = 1, kHot = 2, kTheme = 5, kSpecial = 6, kBrand = 7, kGoods = 8 };

// True guarantees at least one entry, so front() may be used on the list.
bool filled(const std::shared_ptr<KXMallChannelBoard>& board) { return board && !board->channelBannerList.empty(); }

size_t boardSize(const std::shared_ptr<KXMallChannelBoard>& board) {
    return board ? board->channelBannerList.size() : 0;
}

}  // namespace

KXChannelViewController::~KXChannelViewController() {
    // The reply handlers capture a bare this, so requests still under way are cancelled before the
    // members go. Either request may never have been made.
    if (pageRequest) pageRequest->cancel();
    if (goodsRequest) goodsRequest->cancel();
    KXLoadHubView::dismiss();
}

void KXChannelViewController::viewDidLoad() {
    pageName = "PageKXChannelViewController";
    // The page lies below the bar, not under it.
    edgesForExtendedLayout = ui::RectEdge::None;
    automaticallyAdjustsScrollViewInsets = false;
    KXMallViewBaseController::viewDidLoad();
    // A provisional title; the page reply replaces it with its own.
    if (channelName) setTitle(*channelName);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    auto v = view();
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    auto me = self<KXChannelViewController>();
    tableView = std::make_shared<ui::TableView>(v->bounds(), ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    // These identifiers must match the ones dequeued later, because cellForRowAtIndexPath casts
    // the result to the class registered here without checking.
    tableView->registerCell("hotCell", [] { return KXChannelHotCell::create(); });
    tableView->registerCell("titleCell", [] { return KXChannelTitleCell::create(); });
    tableView->registerCell("topicCell", [] { return KXChannelTopicCell::create(); });
    tableView->registerCell("specialCell", [] { return KXChannelSpecialCell::create(); });
    tableView->registerCell("brandCell", [] { return KXChannelBrandCell::create(); });
    tableView->registerCell("categoryCell", [] { return KXChannelCategoryCell::create(); });
    tableView->registerCell("moreCell", [] { return KXChannelMoreCell::create(); });
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView->testId = "channel.table";
    v->addSubview(tableView);
    // Made before any request, since loading goods starts and stops it; it is attached to the
    // table only once there are categories.
    tableFooter = std::make_shared<KXTableViewFooterView>(gfx::Rect{0, 0, MainScreen::bounds().width(), 44});
    // Comes last because the reply handler uses both the table and the footer.
    loadPageData();
}

// ---- The page

void KXChannelViewController::loadPageData() {
    // The request object is kept and sent again, with the channel code copied in anew each time.
    if (!pageRequest) pageRequest = KXChannelPageRequest::create();
    pageRequest->channelCode = channelCode;
    sendBusy(pageRequest, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>& e) {
        updateWithResponse(r.as<KXChannelPageResponse>(), e);
    });
}

void KXChannelViewController::updateWithResponse(const std::shared_ptr<KXChannelPageResponse>& reply,
                                                 const std::optional<fnd::Error>& error) {
    KXLoadHubView::dismiss();
    if (error) {
        // The content already on screen stays as it is after an error.
        ui::Hud::showToast(error->domain);
        return;
    }
    if (!reply) return;
    // If a reply holds two boards of one type, the later one wins; types outside 1 to 7 are passed
    // over.
    for (const auto& board : reply->boardList) {
        switch (board->boardType()) {
            case 1:
                bannerBoard = board;
                break;
            case 2:
                hotBoard = board;
                break;
            case 3:
                ntsBoard = board;
                break;
            case 4:
                timeLimitBoard = board;
                break;
            case 5:
                themeBoard = board;
                break;
            case 6:
                specialBoard = board;
                break;
            case 7:
                brandBoard = board;
                break;
            default:
                break;
        }
    }
    cateArray = reply->cateList;
    // Has to follow the storing of boards and categories and precede reloadData, whose callbacks
    // read the mapping.
    calculateUIElementMapping();
    tableView->reloadData();
    if (!cateArray.empty()) {
        tableView->setTableFooterView(tableFooter);
        tableFooter->startLoadMore();
        // The first tab is opened without a tap, and its goods arrive with a later reply.
        reloadGoodsDataWithCateIndex(0);
    } else {
        tableView->setTableFooterView(nullptr);
    }
    setTitle(reply->channelTitle.value_or(""));
}

// Rebuilds the list of visible sections in display order. With a filled banner and theme, two
// special entries and some categories, the mapping starts 1, 5, 8 and sectionCount is 3, so
// section 1 is the theme. Each kind is added at most once, which bounds the list at six.
void KXChannelViewController::calculateUIElementMapping() {
    sectionCount = 0;
    auto add = [this](int kind) { sectionMapping[static_cast<size_t>(sectionCount++)] = kind; };
    if (filled(bannerBoard)) add(kBanner);
    // The hot row takes the first item of each of these three boards, so one empty board drops the
    // whole row.
    if (filled(hotBoard) && filled(ntsBoard) && filled(timeLimitBoard)) add(kHot);
    if (filled(themeBoard)) add(kTheme);
    // A carousel entry is a third of the row wide, so fewer than three could not fill it.
    if (boardSize(specialBoard) >= 3) add(kSpecial);
    if (filled(brandBoard)) add(kBrand);
    if (!cateArray.empty()) add(kGoods);
}

int KXChannelViewController::mappedSection(int section) const {
    // Slots past sectionCount may hold kinds from an earlier mapping. The -1 matches no kind,
    // which sends callers to their default branch.
    if (section < 0 || section >= sectionCount) return -1;
    return sectionMapping[static_cast<size_t>(section)];
}

// ---- Goods of the category tabs

void KXChannelViewController::reloadGoodsDataWithCateIndex(int64_t index) {
    if (index < 0 || static_cast<size_t>(index) >= cateArray.size()) return;
    currentCate = cateArray[static_cast<size_t>(index)];
    page = 1;
    hasMore = true;
    isLoading = false;
    goodsList.clear();
    loadGoodsData();
}

void KXChannelViewController::loadGoodsData() {
    if (!goodsRequest) {
        goodsRequest = KXChannelGoodsRequest::create();
        goodsRequest->pageSize = 20;
    }
    goodsRequest->page = page;
    // The one request object serves all tabs, so page and category are written before each
    // sending.
    goodsRequest->cateCode = currentCate ? std::optional<std::string>(currentCate->categoryCode) : std::nullopt;
    // Set before sending, so that scroll events in the meantime do not ask for another page.
    isLoading = true;
    tableFooter->startLoadMore();
    // Sending again ends the exchange of an earlier tab; a reply is taken only for the tab it was
    // asked for.
    std::weak_ptr<KXChannelCategory> askedFor = currentCate;
    sendBusy(
        goodsRequest, self(), [this](bool b) { isLoading = b; },
        [this, askedFor](const RequestResult& r, const std::optional<fnd::Error>& e) {
            // The category objects are compared, not their codes. If tab 0 was asked for and tab 1
            // is current by now, the reply is dropped; the same goes for a category object
            // replaced by a newer page reply.
            if (askedFor.lock() != currentCate) return;
            updateWithGoodsResponse(r.as<KXChannelGoodsResponse>(), e);
        });
    // A -1, 918 or cancelled page never came: the next reach of the end asks for it again.
    whenEndedSilently(goodsRequest, self(), [this, askedFor](SilentEnd, int64_t) {
        if (askedFor.lock() != currentCate) return;
        // Takes back the step made by loadMoreGoodsData: if page 3 ended this way, page returns to
        // 2 and the next attempt asks for 3 again.
        if (page > 1) page -= 1;
        tableFooter->stopLoadMore();
    });
}

void KXChannelViewController::loadMoreGoodsData() {
    // Raised before the request is sent; an error, an empty page or a silent end lowers it again.
    page += 1;
    loadGoodsData();
}

void KXChannelViewController::updateWithGoodsResponse(const std::shared_ptr<KXChannelGoodsResponse>& reply,
                                                      const std::optional<fnd::Error>& error) {
    isLoading = false;
    KXLoadHubView::dismiss();
    tableFooter->stopLoadMore();
    if (error) {
        ui::AlertView::createWith("提示", error->domain, {}, std::string("确定"))->show();
        // Stops paging at the end of the list until a tab is opened again; otherwise each further
        // scroll there could bring up the alert anew.
        hasMore = false;
        if (page > 1) page -= 1;
        return;
    }
    if (!reply || reply->status != 200) return;
    // An empty page marks the end: if page 3 brings nothing, page returns to 2 and no more are
    // asked for.
    hasMore = !reply->goodsList.empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && page > 1) page -= 1;
    // Pages are appended in order; the first page of a tab meets a list already emptied by
    // reloadGoodsDataWithCateIndex.
    goodsList.insert(goodsList.end(), reply->goodsList.begin(), reply->goodsList.end());
    tableView->reloadData();
}

// ---- Where a tap leads

std::string KXChannelViewController::signedLink(const std::string& url) {
    return KXMallHomeViewController::signedLink(url);
}

void KXChannelViewController::pushTarget(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;  // a screen whose feature registered nothing
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// Goods tiles pass goods, while the banner and the other rows pass channel items, so the type is
// found by casting. Null, or an object of neither type, opens nothing.
void KXChannelViewController::checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {
    if (auto goods = std::dynamic_pointer_cast<KXMallChannelGoods>(entry)) {
        auto detail = KXProductDetailViewController::create();
        detail->goodsId = goods->productCode;
        pushTarget(detail);
        return;
    }
    auto item = std::dynamic_pointer_cast<KXMallChannelItem>(entry);
    if (!item) return;
    const std::string business = item->businessType.value_or("");
    const std::string title = item->bannerName.value_or("");
    auto searchList = [&](const char* searchType, const std::string& listTitle, bool recommended) {
        auto req = KXMallSearchGoodsRequest::initReqWithParamStr(item->url);
        // With a null searchType the request keeps what it was built with from the item's url.
        if (searchType) req->searchType = std::string(searchType);
        auto list = KXMallProductListViewController::create();
        list->getSearchDataReq = req;
        list->showRecommendGoods = recommended;
        list->setTitle(listTitle);
        pushTarget(list);
    };
    auto activityList = [&]() {
        auto list = KXMallProductListViewController::create();
        list->getActiveDataReq = KXActivityGoodsRequest::initReqWithParamStr(item->url);
        list->showRecommendGoods = true;
        list->setTitle(title);
        pushTarget(list);
    };
    const int32_t board = item->boardType();
    // For these two boards the board decides and itemType is not looked at. An item from the
    // time-limit board in the same row goes on to the switch below.
    if (board == 2 || board == 3) {
        searchList(nullptr, board == 2 ? "热销排行" : "新品推荐", true);
        return;
    }
    // In types 1 and 2 a business other than "01" or "04", or none at all, opens nothing.
    switch (item->itemType) {
        case 1:
            if (business == "01") {
                auto detail = KXProductDetailViewController::create();
                detail->goodsId = item->productId;
                pushTarget(detail);
            } else if (business == "04") {
                pushTarget(ScreenRegistry::shared().make(screens::kFlowerDetail,
                                                         {{"produceID", ScreenRegistry::orNull(item->productId)},
                                                          {"headImgUrl", ScreenRegistry::orNull(item->image)},
                                                          {"title", title}}));
            }
            return;
        case 2:
            if (business == "01") {
                activityList();
            } else if (business == "04") {
                pushTarget(ScreenRegistry::shared().make(
                    screens::kFlowerSubList,
                    {{"activityParams", ScreenRegistry::orNull(item->url)}, {"title", title}}));
            }
            return;
        case 3:
        case 6:
            searchList("10", title, false);
            return;
        // Unlike types 1 and 2, any business but "01" takes the second way here, including a
        // missing one.
        case 4:
            if (business == "01") {
                searchList("20", title, false);
            } else {
                pushTarget(ScreenRegistry::shared().make(screens::kFlowerSubList,
                                                         {{"categoryID", ScreenRegistry::orNull(item->productId)},
                                                          {"categoryName", ScreenRegistry::orNull(item->bannerName)}}));
            }
            return;
        case 5:
            searchList("30", title, false);
            return;
        case 7: {
            auto web = KXMallGoodWebViewController::create();
            // The link is signed before the web screen receives it.
            web->setWebURL(signedLink(item->url.value_or("")));
            web->setMyTitle(title);
            pushTarget(web);
            return;
        }
        case 8:
        case 9:
            activityList();
            return;
        case 10:
            pushTarget(ScreenRegistry::shared().make(screens::kLuckyHome));
            return;
        // A further channel opens as a new instance of this screen. Only its code is set, so its
        // title comes with its own page reply.
        case 11: {
            auto channel = KXChannelViewController::create();
            channel->channelCode = item->bannerCode;
            pushTarget(channel);
            return;
        }
        default:
            return;
    }
}

// ---- Table

int KXChannelViewController::numberOfRowsInSection(ui::TableView&, int section) {
    switch (mappedSection(section)) {
        case kBanner:
        case kHot:
            return 1;
        // A title row followed by one content row.
        case kTheme:
        case kSpecial:
            return 2;
        case kBrand: {
            const size_t n = boardSize(brandBoard);
            // One title row plus three brands to a row: 3 brands give 2 rows, 4 give 3 and 7 give
            // 4. The limit of 4 rows shows nine brands at most.
            return n <= 3 ? 2 : (n <= 6 ? 3 : 4);
        }
        case kGoods:
            // Rounded up, so 5 goods take 3 rows and the last has an empty right half.
            return static_cast<int>((goodsList.size() + 1) / 2);
        default:
            return 0;
    }
}

// Heights are shares of the view's width, so rows keep their proportions: at 320 the hot row is
// 92.8 and a title row 25.6 high. The shares for the banner and the special row are repeated in
// cellForRowAtIndexPath and must change together.
double KXChannelViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const double W = view()->bounds().width();
    switch (mappedSection(ip.section)) {
        case kBanner:
            return 0.4219 * W;
        case kHot:
            return 0.29 * W;
        case kTheme:
            return ip.row == 0 ? 0.08 * W : 0.54 * W;
        case kSpecial:
            return ip.row == 0 ? 0.08 * W : 0.34 * W;
        case kBrand:
            return ip.row == 0 ? 0.08 * W : 0.15 * W;
        case kGoods:
            return 0.74 * W;
        default:
            return 0;
    }
}

double KXChannelViewController::heightForHeaderInSection(ui::TableView&, int section) {
    // The same share sizes the category bar in viewForHeaderInSection.
    return mappedSection(section) == kGoods ? 0.11 * view()->bounds().width() : 0;
}

std::shared_ptr<ui::View> KXChannelViewController::viewForHeaderInSection(ui::TableView& t, int section) {
    if (mappedSection(section) != kGoods) return nullptr;
    const double W = view()->bounds().width();
    // The bar is a cell serving as header view; it is fetched once and kept, and only its content
    // is renewed on later calls.
    if (!cateHead) {
        cateHead = std::static_pointer_cast<KXChannelCategoryCell>(t.dequeueReusableCell("categoryCell"));
        cateHead->setFrame({0, 0, W, 0.11 * W});
    }
    cateHead->setItems(cateArray);
    auto at = std::find(cateArray.begin(), cateArray.end(), currentCate);
    // The position is looked up by object: the third of four categories gives 2, and a category
    // not in the list gives -1, for no selection.
    cateHead->setSelectedIdx(at == cateArray.end() ? -1 : at - cateArray.begin());
    // The bar is owned by this controller and stores the callback, so a strong pointer here would
    // keep both alive.
    std::weak_ptr<KXChannelViewController> weak = weakSelf<KXChannelViewController>();
    cateHead->setCateCallback([weak](int64_t index) {
        auto me = weak.lock();
        // The categories may have changed since the tabs were drawn, so the index is tested
        // against the current list.
        if (me && index >= 0 && static_cast<size_t>(index) < me->cateArray.size())
            me->reloadGoodsDataWithCateIndex(index);
    });
    return cateHead;
}

std::shared_ptr<ui::View> KXChannelViewController::viewForFooterInSection(ui::TableView& t, int) {
    auto blank = std::make_shared<ui::View>(gfx::Rect{0, 0, t.bounds().width(), 8});
    // Being clear, it lets the grey of the page show between sections.
    blank->setBackgroundColor(gfx::Color::clear());
    return blank;
}

std::shared_ptr<ui::TableViewCell> KXChannelViewController::cellForRowAtIndexPath(ui::TableView& t,
                                                                                  const ui::IndexPath& ip) {
    // Handed over on every fetch, because a dequeued cell may be new; the goods, hot, topic and
    // special cells keep it only weakly.
    auto me = std::static_pointer_cast<KXMallProductListCellDelegate>(self<KXChannelViewController>());
    const double W = view()->bounds().width();
    auto items = [](const std::shared_ptr<KXMallChannelBoard>& b) {
        return b ? b->channelBannerList : std::vector<std::shared_ptr<KXMallChannelItem>>();
    };
    auto titleCell = [&](const std::shared_ptr<KXMallChannelBoard>& b) {
        auto cell = t.dequeueReusableCell("titleCell");
        cell->textLabel()->setText(b ? b->channelBoardName.value_or("") : std::string());
        return cell;
    };
    switch (mappedSection(ip.section)) {
        case kBanner: {
            if (!bannerCell_) {
                // Made once; it keeps the ads it was made with.
                auto cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "banner");
                cell->setSeparatorLeftInset(0);
                cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
                auto header = KXMallHomeHeaderView::create({0, 0, W, 0.4219 * W});
                header->delegate = me;
                // The board can be used unchecked, since the banner section exists only when it is
                // filled. The entries are copied into a list of the base type that the header
                // takes.
                std::vector<std::shared_ptr<fnd::Object>> ads(bannerBoard->channelBannerList.begin(),
                                                              bannerBoard->channelBannerList.end());
                header->setAdsData(ads);
                cell->contentView()->addSubview(header);
                bannerCell_ = cell;
            }
            return bannerCell_;
        }
        case kHot: {
            auto cell = std::static_pointer_cast<KXChannelHotCell>(t.dequeueReusableCell("hotCell"));
            std::vector<std::shared_ptr<KXMallChannelItem>> firsts;
            // The order fixes the columns: hot, new, time-limit. No gap can shift them, because
            // the section is mapped only when all three boards are filled.
            for (const auto* b : {&hotBoard, &ntsBoard, &timeLimitBoard})
                if (filled(*b)) firsts.push_back((*b)->channelBannerList.front());
            cell->setItems(firsts);
            cell->setDelegate(me);
            return cell;
        }
        case kTheme: {
            if (ip.row == 0) return titleCell(themeBoard);
            auto cell = std::static_pointer_cast<KXChannelTopicCell>(t.dequeueReusableCell("topicCell"));
            cell->setItems(items(themeBoard));
            cell->setDelegate(me);
            return cell;
        }
        case kSpecial: {
            if (ip.row == 0) return titleCell(specialBoard);
            auto cell = std::static_pointer_cast<KXChannelSpecialCell>(t.dequeueReusableCell("specialCell"));
            // The size is set before the items, since setItems reloads the carousel and its
            // entries are sized from the cell's bounds.
            cell->setFrame({0, 0, W, 0.34 * W});
            cell->setItems(items(specialBoard));
            cell->setDelegate(me);
            return cell;
        }
        case kBrand: {
            if (ip.row == 0) return titleCell(brandBoard);
            auto cell = std::static_pointer_cast<KXChannelBrandCell>(t.dequeueReusableCell("brandCell"));
            auto all = items(brandBoard);
            // Row 0 is the title, so brands start at row 1. With 5 brands, row 2 starts at index 3
            // and gets entries 3 and 4.
            const size_t from = 3 * static_cast<size_t>(ip.row - 1);
            std::vector<std::shared_ptr<KXMallChannelItem>> row;
            for (size_t i = from; i < from + 3 && i < all.size(); ++i) row.push_back(all[i]);
            cell->setItems(row);
            cell->setDelegate(me);
            return cell;
        }
        case kGoods: {
            auto cell = std::static_pointer_cast<KXChannelMoreCell>(t.dequeueReusableCell("moreCell"));
            const size_t left = 2 * static_cast<size_t>(ip.row);
            // Row 2 shows goods 4 and 5; with five goods the right tile gets null and is emptied.
            // The checks also hold for a row requested while the list is empty after a change of
            // tab.
            cell->leftView->setItem(left < goodsList.size() ? goodsList[left] : nullptr);
            cell->rightView->setItem(left + 1 < goodsList.size() ? goodsList[left + 1] : nullptr);
            cell->setDelegate(me);
            return cell;
        }
        // Reached only for a section outside the mapping, for which numberOfRowsInSection reports
        // no rows.
        default: {
            auto cell = t.dequeueReusableCell("plain");
            return cell ? cell : std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "plain");
        }
    }
}

// ---- Scrolling: paging and the back-to-top button

const std::shared_ptr<ui::Button>& KXChannelViewController::scrollToTopMade() {
    // Made on first need. The size grows with the screen, 30 points at a width of 320 and about 35
    // at 375. It is added to the page's view, not to the table, so it stays in place while the
    // list scrolls.
    if (!scrollToTopBtn) {
        const double s = MainScreen::bounds().width() / 320.0;
        auto v = view();
        scrollToTopBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        scrollToTopBtn->setFrame({v->bounds().width() - 50, v->bounds().height() - 90, 30 * s, 30 * s});
        scrollToTopBtn->setImageForState(kitImage("icon_returnUp"), ui::ControlStateBit::Normal);
        scrollToTopBtn->testId = "channel.top";
        scrollToTopBtn->addTarget(
            weakSelf<KXChannelViewController>(),
            [weak = weakSelf<KXChannelViewController>()](ui::Control&) {
                if (auto me = weak.lock()) me->scrollViewToTop();
            },
            ui::ControlEvent::TouchUpInside);
        v->addSubview(scrollToTopBtn);
    }
    return scrollToTopBtn;
}

void KXChannelViewController::scrollViewToTop() {
    // With a top inset the resting position is above 0: an inset of 20 gives -20.
    tableView->setContentOffsetAnimated({0, -tableView->contentInset().top}, true);
}

void KXChannelViewController::updateScrollToTop() {
    // In a view 500 high the button appears beyond an offset of 1500. Hiding goes through the
    // field, so a page never scrolled that far never makes the button.
    const bool show = tableView->contentOffset().y > 3 * view()->bounds().height();
    if (show)
        scrollToTopMade()->setHidden(false);
    else if (scrollToTopBtn)
        scrollToTopBtn->setHidden(true);
}

void KXChannelViewController::scrollViewWillBeginDragging(ui::ScrollView& sv) {
    dragging_ = true;
    // The starting point from which the first scroll event tells the direction of the drag.
    prevContentOffsetY = sv.contentOffset().y;
}

void KXChannelViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    const double y = sv.contentOffset().y;
    // During a drag the button can only be hidden, by moving back towards the top; at other times
    // the position alone decides.
    if (dragging_) {
        const bool back = y < prevContentOffsetY;
        // The remembered offset never lies above the resting top. After pulling to -40 with no
        // inset it is 0, so easing to -30 still counts as moving back.
        prevContentOffsetY = std::max(y, -sv.contentInset().top);
        if (back && scrollToTopBtn) scrollToTopBtn->setHidden(true);
    } else {
        updateScrollToTop();
    }
    // Content 2000 high in a frame of 600 ends at 1400. Content shorter than the frame gives a
    // negative end, so any scroll event there may ask for the next page. Both sides are rounded to
    // float, so a tiny difference does not miss the end.
    const float end = static_cast<float>(sv.contentSize().height - sv.frame().height());
    if (static_cast<float>(y) >= end && !isLoading && hasMore && currentCate) loadMoreGoodsData();
}

void KXChannelViewController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // Cleared first, so scroll events while the list coasts follow the position again.
    dragging_ = false;
    // Without coasting no further scroll event need follow, so the button is settled here.
    if (!willDecelerate) updateScrollToTop();
}

// Settles the button for the place where the list came to rest.
void KXChannelViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { updateScrollToTop(); }
