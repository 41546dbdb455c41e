/*
 * Shows the results of one request as a growing table and fetches the next page when the member
 * scrolls to the end. reloadData resets the paging state and calls loadProductData, which writes
 * the page into the request and sends it; the reply reaches updateViewWithData, which appends rows
 * or shows the empty view. Sorting and filtering change what the search asks for and then go
 * through reloadData again. pageNumber, isLoading, hasMore and againOnNextDrag_ together decide
 * whether a scroll may ask for more. The opener sets the request before the view loads, since
 * viewDidLoad ends by loading the first page.
 */
#include "mall/product/KXMallProductListViewController.h"

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/product/KXMallProductListCell.h"
#include "mall/product/KXMallProductListRowCell.h"
#include "mall/product/KXMediaPlayViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/product/KXTheMoreTheCheaperViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"

namespace {
constexpr const char* kProductListPage = "PageKXMallProductListViewController";
constexpr const char* kProductListShareTitle = "我发现了一款超赞的应用《锦葵坊》";
}  // namespace

KXMallProductListViewController::~KXMallProductListViewController() {
    // Cancelling ends the exchange, which takes the loading indicator down.
    if (auto req = currentRequest(); req && req->inFlight()) req->cancel();
}

// The order of these tests has to match the branches in loadProductData and its reply handler;
// otherwise the page number would go into one request while another is sent. Null when the opener
// set none.
std::shared_ptr<RWBaseRequest> KXMallProductListViewController::currentRequest() const {
    if (getSearchDataReq) return getSearchDataReq;
    if (getActiveDataReq) return getActiveDataReq;
    return getMoreGoodsReq;
}

void KXMallProductListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kProductListPage;
    auto me = self<KXMallProductListViewController>();
    auto v = view();
    const double s = MainScreen::factor();
    const double w = v->bounds().width();
    v->setBackgroundColor(gfx::Color::white());

    // Running y offset of the next strip. At a factor of 1 the sort bar takes 0 to 34, the banner
    // 34 to 68 and the table starts at 68; without the sort bar the table starts at 34.
    double top = 0;
    if (!showRecommendGoods) {
        sortView = KXProductSortView::create(gfx::Rect{0, 0, w, 34 * s});
        sortView->delegate = std::static_pointer_cast<KXProductSortViewDelegate>(me);
        sortView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        v->addSubview(sortView);
        top = 34 * s;
    }

    sheng = std::make_shared<ui::View>(gfx::Rect{0, top, w, 34 * s});
    sheng->setBackgroundColor(gfx::Color(0.95, 0.96, 0.97));
    sheng->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    auto bannerText = ui::Label::create(gfx::Rect{60 * s, 5 * s, 200 * s, 20 * s});
    bannerText->setText(kBannerText);
    bannerText->setFont(gfx::Font::system(14));
    bannerText->setTextColor(gfx::Color(0.6, 0, 0));
    bannerText->setTextAlignment(gfx::TextAlignment::Center);
    sheng->addSubview(bannerText);
    auto bannerButton = ui::Button::createWithType(ui::ButtonType::Custom);
    bannerButton->setFrame({0, 0, 280 * s, 20 * s});
    bannerButton->testId = "productList.banner";
    // The controller owns the button through its view, so a strong capture would form a cycle and
    // the destructor, which cancels the running request, would not run.
    bannerButton->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)](ui::Control&) {
        if (auto self = weak.lock()) self->bannerClick();
    });
    sheng->addSubview(bannerButton);
    auto close = ui::Button::createWithType(ui::ButtonType::Custom);
    close->setFrame({280 * s, 2 * s, 30 * s, 30 * s});
    close->setImageForState(kitImage("sheng_close"), ui::ControlStateBit::Normal);
    close->testId = "productList.closeSheng";
    close->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)](ui::Control&) {
        if (auto self = weak.lock()) self->closeSheng();
    });
    sheng->addSubview(close);
    v->addSubview(sheng);
    top += 34 * s;

    tableView =
        std::make_shared<ui::TableView>(gfx::Rect{0, top, w, v->bounds().height() - top}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, w, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    // Goes to the back, so the sort bar and the banner stay in front of the table.
    v->insertSubviewAt(tableView, 0);

    // Comes last because the reply handling uses the table and the footer without checking that
    // they exist.
    reloadData();
}

void KXMallProductListViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    // The floating cart floats over the list while it is on screen; its count is the server's.
    KXShoppingCarView::showWithDelegate(self<KXMallProductListViewController>());
}

void KXMallProductListViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Pairs with viewDidAppear, so the cart does not stay floating over the screen that comes
    // next.
    KXShoppingCarView::dismiss();
}

// ---- Loading

void KXMallProductListViewController::reloadData() {
    // A page on its way belongs to the list being replaced (another sort or the first page again).
    if (isLoading) {
        if (auto req = currentRequest()) req->cancel();
        // Cleared here rather than left to the cancelled exchange: loadProductData returns at once
        // while the flag is set, and the new list would not be requested.
        isLoading = false;
    }
    // The reset follows the cancel on purpose. If the silent-end handler runs during the cancel it
    // may lower pageNumber and set againOnNextDrag_, and these lines overwrite both.
    pageNumber = 1;
    hasMore = true;
    againOnNextDrag_ = false;
    productList.clear();
    if (tableView) tableView->reloadData();
    loadProductData();
}

// Call it only when nothing is loading: loadProductData would otherwise return without sending,
// and the raised page number would skip a page. scrollViewDidScroll makes that check. A page that
// brings nothing gives the number back, in updateViewWithData or in the silent-end handler.
void KXMallProductListViewController::reloadMoreData() {
    pageNumber += 1;
    footer->startLoadMore();
    loadProductData();
}

void KXMallProductListViewController::loadProductData() {
    if (isLoading) return;
    auto request = currentRequest();
    if (!request) return;
    // The one request object is reused for successive pages, so filter values written by
    // applyFilter stay in force while paging. Sorting is sent with a search only; order and
    // orderBy stay unset until the member sorts, unless set from outside.
    if (getSearchDataReq) {
        getSearchDataReq->pageNo = pageNumber;
        getSearchDataReq->order = order;
        getSearchDataReq->orderBy = orderby;
    } else if (getActiveDataReq) {
        getActiveDataReq->pageNo = pageNumber;
    } else {
        getMoreGoodsReq->pageNo = pageNumber;
    }
    // Raised before sending, so that a scroll event cannot start a second request for the same
    // page.
    isLoading = true;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Held as base objects so that the three kinds of reply can share updateViewWithData
            // and one product list.
            std::vector<std::shared_ptr<fnd::Object>> entries;
            if (getSearchDataReq) {
                // A failed search leaves the entries empty; updateViewWithData then handles it
                // like an empty page, with the error choosing the message.
                auto reply = error ? nullptr : result.as<KXMallSearchGoodResponse>();
                if (reply) entries.assign(reply->searchGoodArray.begin(), reply->searchGoodArray.end());
                // Filter choices are taken from the first page only; later pages just add rows.
                if (pageNumber == 1 && reply) updateNavgationBarWithData(*reply);
                updateViewWithData(entries, error);
                // Reported for a signed-in member only, once per answered search page. Products
                // with ids 12 and 34 give "[12,34]", and a page without entries gives "[]".
                if (auto user = KXUserInfo::getUserInfo(); user && fnd::hasLength(user->userId)) {
                    std::string ids;
                    for (const auto& e : entries)
                        if (auto p = std::dynamic_pointer_cast<KXProductListSummary>(e))
                            ids += (ids.empty() ? "" : ",") + p->productId.value_or("");
                    sdk::SocialService::shared().event("v430_shangcheng_fenleishangpinliebiao_jishu",
                                                       {{"ProudctID", "[" + ids + "]"}, {"UserID", *user->userId}});
                }
                // The search has already updated the view; going on to the shared call below would
                // append the same entries twice.
                return;
            }
            if (getActiveDataReq) {
                if (auto reply = result.as<KXActivityGoodsResponse>())
                    entries.assign(reply->goodsArray.begin(), reply->goodsArray.end());
            } else if (auto reply = result.as<KXMallMoreGoodsResponse>()) {
                entries.assign(reply->products.begin(), reply->products.end());
            }
            updateViewWithData(entries, error);
        });
    // A -1, 918 or cancelled page never came: the next reach of the end asks for it again.
    whenEndedSilently(request, self(), [this](SilentEnd, int64_t) {
        // If page 3 ends this way the number returns to 2, so the next request asks for 3 again.
        // Page 1 has no earlier page to return to.
        if (pageNumber > 1) {
            pageNumber -= 1;
            againOnNextDrag_ = true;
        }
        footer->stopLoadMore();
    });
}

void KXMallProductListViewController::updateViewWithData(const std::vector<std::shared_ptr<fnd::Object>>& entries,
                                                         const std::optional<fnd::Error>& error) {
    // The busy flag and the loading indicator were cleared as the exchange ended.
    isLoading = false;
    // An empty page is what marks the end; a short page does not, so one more request follows it.
    // If page 4 comes back empty, the number returns to 3 and scrolling asks for nothing more
    // until reloadData.
    hasMore = !entries.empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && pageNumber > 1) pageNumber -= 1;
    if (!entries.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        productList.insert(productList.end(), entries.begin(), entries.end());
        tableView->reloadData();
        return;
    }
    // Nothing new, but earlier pages are on screen: they stay, and only the footer's loading state
    // ends.
    if (!productList.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    // No entries at all: the paging state goes back to that of a fresh list, and the empty view
    // takes the table's place.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    // Only a network failure makes the empty view tappable, and a tap loads the list again. For
    // other errors the domain string itself is the text shown, with the no-data text when it is
    // empty or there is no error.
    if (error && error->domain == net::kNetworkErrorDomain)
        showNull(kNetworkText, true);
    else
        showNull(error && !error->domain.empty() ? error->domain : std::string(kNoDataText), false);
}

void KXMallProductListViewController::updateNavgationBarWithData(const KXMallSearchGoodResponse& reply) {
    auto fill = [&reply](KXProductFilterDataManeger& state) {
        state.setSubCategroyList(reply.subCategroy);
        state.setBrandInfo(reply.brandInfo);
        state.setSelectedCategory(reply.curCategroy);
        state.setParentCategory(reply.parentCategroy);
    };
    // Later first pages refill the same object, because the panel was handed this pointer. The
    // button then stays, even when a narrowed search offers no more choices.
    if (filterData) {
        fill(*filterData);
        // An open panel must redraw its menu for the new choices; a closed one is handed the data
        // again when filterProduct opens it.
        if (filterViewController && filterViewController->isShow) filterViewController->menuTableView->reloadData();
        return;
    }
    // Three subcategories and no brand info make 3, so the button appears. With 0 there is nothing
    // to filter by: filterData stays null, and the next first page decides afresh.
    size_t offered = reply.subCategroy.size() + (reply.brandInfo ? reply.brandInfo->productAttibuteArray.size() : 0);
    if (offered == 0) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    filterData = KXProductFilterDataManeger::create();
    fill(*filterData);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 80, 30});
    button->titleLabel()->setFont(gfx::Font::system(12));
    button->setTitleForState("筛选", ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::fromHex("545454"), ui::ControlStateBit::Normal);
    button->setImageForState(kitImage("i_sx"), ui::ControlStateBit::Normal);
    button->testId = "productList.filter";
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr(self<KXMallProductListViewController>())](ui::Control&) {
                          if (auto self = weak.lock()) self->filterProduct();
                      });
    filterItem = ui::BarButtonItem::createWithCustomView(button);
    navigationItem()->setRightBarButtonItem(filterItem);
}

// ---- Empty and failed pages

void KXMallProductListViewController::showNull(const std::string& text, bool touchable) {
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->addAction(ui::ControlEvent::TouchUpInside,
                            [weak = std::weak_ptr(self<KXMallProductListViewController>())](ui::Control&) {
                                if (auto self = weak.lock()) self->didClickUpdateEvent();
                            });
        // The empty view covers the whole screen area, so it goes beneath an existing filter
        // panel; on top it would cover the panel and take its touches.
        if (filterViewController)
            view()->insertSubviewBelow(nullView, filterViewController->view().get());
        else
            view()->addSubview(nullView);
    }
    nullView->setDescInfo(text);
    nullView->setNeedTouch(touchable);
    nullView->setHidden(false);
}

void KXMallProductListViewController::didClickUpdateEvent() {
    // The table stays hidden during the retry; updateViewWithData shows it again once entries
    // arrive.
    nullView->setHidden(true);
    reloadData();
}

// ---- Rows

int KXMallProductListViewController::numberOfRowsInSection(ui::TableView&, int) {
    int count = static_cast<int>(productList.size());
    // Tiles round up so that an odd last product gets a row: 5 products make 5 single rows, or (5
    // + 1) / 2 = 3 rows of tiles.
    return style == 1 ? count : (count + 1) / 2;
}

std::shared_ptr<ui::TableViewCell> KXMallProductListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto me = self<KXMallProductListViewController>();
    const auto row = static_cast<size_t>(ip.row);
    // Null past the end. With 5 products, tile row 2 asks for entries 4 and 5; entry 5 does not
    // exist, so the right tile hides.
    auto at = [this](size_t i) { return i < productList.size() ? productList[i] : nullptr; };
    if (style == 1) {
        // Both styles use the same reuse identifier, so the cast decides: a cell of the other kind
        // yields null and a new one is made.
        auto cell = std::dynamic_pointer_cast<KXMallProductListRowCell>(table.dequeueReusableCell("cell"));
        if (!cell) cell = KXMallProductListRowCell::create("cell");
        cell->delegate = std::static_pointer_cast<KXMallProductListCellDelegate>(me);
        cell->setItem(at(row));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXMallProductListCell>(table.dequeueReusableCell("cell"));
    if (!cell) cell = KXMallProductListCell::create("cell");
    cell->delegate = std::static_pointer_cast<KXMallProductListCellDelegate>(me);
    cell->setLeftItem(at(2 * row), at(2 * row + 1));
    return cell;
}

double KXMallProductListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The single row is a fixed 96 points, to match the fixed frames in its cell; the tile row
    // grows with the screen factor.
    return style == 1 ? 96 : 242 * MainScreen::factor();
}

void KXMallProductListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // In the tile style a row holds two products, so selecting the row names neither; the tapped
    // tile reports its own entry through checkProductDetail.
    if (style != 1) return;
    table.deselectRowAtIndexPath(ip, true);
    const auto row = static_cast<size_t>(ip.row);
    if (row < productList.size()) checkProductDetail(productList[row]);
}

void KXMallProductListViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    // A new drag lifts the hold set by a silently ended page, and its scroll events may then ask
    // for that page again.
    if (&scroll == tableView.get()) againOnNextDrag_ = false;
}

void KXMallProductListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // The empty-list test matters after a reset: with hardly any content the end test below would
    // hold at once and ask for page 2 before page 1 has arrived.
    if (&scroll != tableView.get() || isLoading || !hasMore || productList.empty() || againOnNextDrag_) return;
    // With content 2000 high in a frame of 500, the next page is requested from an offset of 1500
    // on.
    if (scroll.contentOffset().y >= scroll.contentSize().height - scroll.frame().height()) reloadMoreData();
}

// ---- Sort and filter

void KXMallProductListViewController::didSortWithType(int type, bool ascend) {
    // Indexed by type - 1, so the order of the rows is part of the contract with the sort bar:
    // type 1 sends "11", type 2 "10" and type 3 "12".
    static const struct {
        const char* key;
        const char* event;
    } sorts[] = {{"11", "v430_shangcheng_fenleishangpinliebiao_jiagepaixu_jishu"},
                 {"10", "v430_shangcheng_fenleishangpinliebiao_xiaoliangpaixu_jishu"},
                 {"12", "v430_shangcheng_fenleishangpinliebiao_shangjiapaixu_jishu"}};
    // Also guards the array index. Another type keeps the previous sort key, while the direction
    // still changes and the list reloads.
    if (type >= 1 && type <= 3) {
        orderby = std::string(sorts[type - 1].key);
        sdk::SocialService::shared().event(sorts[type - 1].event);
    }
    order = std::string(ascend ? "1" : "0");
    reloadData();
}

void KXMallProductListViewController::filterProduct() {
    sdk::SocialService::shared().event("v430_shangcheng_fenleishangpinliebiao_shaixuan_jishu");
    // The panel is built once, on the first tap, and kept, so later openings reuse it together
    // with its delegate.
    if (!filterViewController) {
        filterViewController = KXProductFilterViewController::create();
        filterViewController->view()->setFrame(view()->bounds());
        filterViewController->setBgColor(gfx::Color::black());
        filterViewController->setDelegate(
            std::static_pointer_cast<KXProductFilterViewControllerDelegate>(self<KXMallProductListViewController>()));
        view()->addSubview(filterViewController->view());
    }
    // Set before the panel shows, so that it opens with the current choices. showHideSidebar is
    // one switch: the same call closes the panel in didFilterSettingFinished.
    filterViewController->setFilterData(filterData);
    filterViewController->showHideSidebar();
}

void KXMallProductListViewController::applyFilter(const KXProductFilterDataManeger& state, bool finished) {
    // A choice made while a page is loading is not sent, and lists fed by an activity or a board
    // take no filter.
    if (isLoading || !getSearchDataReq) return;
    auto& req = *getSearchDataReq;
    auto brand = state.selectedBrand();
    // At most one brand is sent. Clearing matters because the request is reused and would
    // otherwise keep the brand chosen before.
    if (brand && brand->code)
        req.brandIds = {*brand->code};
    else
        req.brandIds.clear();
    // The chosen category wins over its parent. With neither, a finished panel leaves the
    // request's category alone, while a live change goes back to curSearchCategoryId.
    std::shared_ptr<KXMallCategoryInfo> category =
        state.selectedCategory ? state.selectedCategory : state.parentCategory;
    if (category)
        req.categoryId = category->cate_id;
    else if (!finished)
        req.categoryId = curSearchCategoryId;
    // An empty field becomes nullopt, which removes a limit that an earlier filter left in the
    // request.
    req.lowPrice = fnd::hasLength(state.minPrice) ? state.minPrice : std::nullopt;
    req.highPrice = fnd::hasLength(state.maxPrice) ? state.maxPrice : std::nullopt;
    reloadData();
}

void KXMallProductListViewController::didFilterSettingFinished(
    const std::shared_ptr<KXProductFilterDataManeger>& data) {
    // The panel closes first, whether or not there is data to apply; null data only closes it.
    if (filterViewController) filterViewController->showHideSidebar();
    if (data) applyFilter(*data, true);
}

void KXMallProductListViewController::didUpdateFilterCondition(
    const std::shared_ptr<KXProductFilterDataManeger>& data) {
    // The panel stays open here; the first page of the new search then refreshes its menu through
    // updateNavgationBarWithData.
    if (data) applyFilter(*data, false);
}

// ---- Openings

void KXMallProductListViewController::checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {
    // Home items and list entries both carry a product id; an object of another type opens
    // nothing.
    std::optional<std::string> productId;
    if (auto summary = std::dynamic_pointer_cast<KXProductListSummary>(entry))
        productId = summary->productId;
    else if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry))
        productId = item->productId;
    else
        return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = productId;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXMallProductListViewController::checkVideoWithURL(const std::string& url) {
    // The row cell passes an empty string for a product without a video, and no player is opened
    // for it.
    if (url.empty()) return;
    presentViewController(KXMediaPlayViewController::initWithContentURL(url), true);
}

void KXMallProductListViewController::bannerClick() {
    if (auto nav = navigationController()) nav->pushViewController(KXTheMoreTheCheaperViewController::create(), true);
}

void KXMallProductListViewController::closeSheng() {
    // A null banner means it is already closed; a second call would otherwise move the table up
    // again.
    if (!sheng) return;
    const double h = sheng->frame().height();
    sheng->removeFromSuperview();
    sheng = nullptr;
    auto table = tableView;
    auto f = table->frame();
    // The table moves up and grows by the same height, so its bottom edge stays put: y 68 and
    // height 500 become 34 and 534, both ending at 568. The block holds the table itself and does
    // not need the controller.
    ui::View::animate(0.5, [table, f, h] { table->setFrame({f.x(), f.y() - h, f.width(), f.height() + h}); });
}

void KXMallProductListViewController::didCheckBuyCarList() {
    if (auto nav = navigationController()) nav->pushViewController(KXMallCartViewController::create(), true);
}

void KXMallProductListViewController::didSelectCategory(const std::shared_ptr<KXMallCategoryInfo>& category) {
    // Opens a separate list on top instead of changing this one, so going back finds this list
    // with its rows and sort as they were.
    if (!category || isLoading) return;
    auto req = KXMallSearchGoodsRequest::initReqWithCategoryId(category->cate_id);
    req->searchType = std::string("20");
    auto list = KXMallProductListViewController::create();
    list->setTitle(category->cate_name.value_or(""));
    // Has to be set before the push, since the new screen sends its first request as its view
    // loads.
    list->getSearchDataReq = req;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void KXMallProductListViewController::shareProduct() {
    // Keeps a second sheet from opening over the first; the flag stays up until didCloseShareSheet
    // lowers it.
    if (isShare) return;
    isShare = true;
    const std::string link = fnd::Settings::shared().text("appDownloadUrl");
    auto& share = sdk::SocialService::shared();
    share.setShareContent("title", kProductListShareTitle);
    share.setShareContent("wechatSessionUrl", link);
    share.setShareContent("wechatTimelineUrl", link);
    share.presentShareSheet(
        kAnalyticsAppKey(), kShareText(), "share_icon", {"qq", "wxsession", "wxtimeline", "sina"},
        std::static_pointer_cast<sdk::ShareServiceDelegate>(self<KXMallProductListViewController>()));
}

void KXMallProductListViewController::didCloseShareSheet() { isShare = false; }
