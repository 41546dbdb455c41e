/*
 * Runs the search results screen: a two-column goods list with sorting, filters, paging and
 * keyword suggestions. A new keyword, sort or filter goes through reloadData, which empties the
 * list and calls loadSearchData; the reply arrives in updateViewWithData. When a first page has no
 * goods, the screen switches to recommendations, which fill the same goodsList. isSearchMore tells
 * the scroll handler which of the two to page, and isLoading, pageNumber and hasMore are shared by
 * both, so a load in flight must be dropped before the list changes its source.
 */
#include "mall/search/KXMallSearchResultController.h"

#include <cmath>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "HttpKit/Mall/KXMallMoreGoodsRequest.h"
#include "HttpKit/Mall/KXSearchSuggestRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "core/Constants.h"
#include "core/KXAnalyticsManager.h"
#include "core/KXUserInfo.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/product/KXMallProductListCell.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/product/KXTheMoreTheCheaperViewController.h"
#include "mall/search/KXMallSearchField.h"
#include "mall/search/KXSearchHistoryStore.h"
#include "mall/search/SearchText.h"
#include "platform/gfx/Image.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"

// Layout numbers are written for a screen 320 points wide and multiplied by this. At width 400 the
// factor is 1.25, so a 34-point bar becomes 42.5 high.
double KXMallSearchResultController::s() const { return MainScreen::bounds().width() / 320.0; }

KXMallSearchResultController::~KXMallSearchResultController() {
    // The reply callbacks capture a raw this, so requests still held are cancelled as the screen
    // goes away. Recommendations or suggestions may never have been asked for, hence the null
    // checks.
    if (request) request->cancel();
    if (moreRequest) moreRequest->cancel();
    if (suggestRequest) suggestRequest->cancel();
}

void KXMallSearchResultController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXMallSearchResultController";
    auto me = self<KXMallSearchResultController>();
    auto v = view();
    const double k = s();
    const double w = v->bounds().width();
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    v->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));

    sortView = KXProductSortView::create(gfx::Rect{0, 0, w, 34 * k});
    sortView->delegate = std::static_pointer_cast<KXProductSortViewDelegate>(me);
    sortView->autoresizingMask = ui::Autoresizing::FlexibleWidth;

    sheng = std::make_shared<ui::View>(gfx::Rect{0, 34 * k, 320 * k, 34 * k});
    sheng->setBackgroundColor(gfx::Color(0.95, 0.96, 0.97));
    auto bannerText = ui::Label::create(gfx::Rect{60 * k, 6 * k, 200 * k, 20 * k});
    bannerText->setText("越买越省，同款价更低!");
    bannerText->setFont(gfx::Font::system(14));
    bannerText->setTextColor(gfx::Color::rgb255(160, 20, 20));
    bannerText->setTextAlignment(gfx::TextAlignment::Center);
    sheng->addSubview(bannerText);
    auto bannerButton = ui::Button::createWithType(ui::ButtonType::Custom);
    bannerButton->setFrame({0, 0, 280 * k, 20 * k});
    bannerButton->addTarget(me, &KXMallSearchResultController::bannerClick, ui::ControlEvent::TouchDown);
    sheng->addSubview(bannerButton);
    auto close = ui::Button::createWithType(ui::ButtonType::Custom);
    close->setFrame({280 * k, 2 * k, 30 * k, 30 * k});
    close->setImageForState(kitImage("sheng_close"), ui::ControlStateBit::Normal);
    close->testId = "search.closeSheng";
    close->addTarget(me, &KXMallSearchResultController::closeSheng, ui::ControlEvent::TouchUpInside);
    sheng->addSubview(close);

    // The top of 68 leaves room for the sort bar and the banner, 34 each before scaling.
    // setSortViewHidden works the frame out again once a reply decides what is visible.
    tableView = std::make_shared<ui::TableView>(gfx::Rect{0, 68 * k, w, v->bounds().height() - 34 * k},
                                                ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    footer = std::make_shared<KXTableViewFooterView>(gfx::Rect{0, 0, 320 * k, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    // Added before the sort bar and the banner so that both lie above the table.
    v->addSubview(tableView);
    v->addSubview(sortView);
    v->addSubview(sheng);

    headView = KXMallSearchResultHeaderView::create(gfx::Rect{0, 0, w, 0});
    headView->delegate = std::static_pointer_cast<KXMallSearchResultHeaderViewDelegate>(me);

    searchField = KXMallSearchField::create(gfx::Rect{0, 0, w - 48, 30});
    searchField->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
    searchField->font = gfx::Font::system(14);
    searchField->returnKeyType = ui::ReturnKeyType::Search;
    searchField->testId = "searchresult.field";
    searchField->addTarget(me, &KXMallSearchResultController::textFieldReturn, ui::ControlEvent::EditingDidEndOnExit);
    searchField->addTarget(me, &KXMallSearchResultController::textFieldValueChanged, ui::ControlEvent::EditingChanged);
    searchField->addTarget(me, &KXMallSearchResultController::textFieldBeginEdit, ui::ControlEvent::EditingDidBegin);
    searchField->addTarget(me, &KXMallSearchResultController::textFieldEndEdit, ui::ControlEvent::EditingDidEnd);
    navigationItem()->setTitleView(searchField);
    searchField->setText(searchKey.value_or(""));

    // Searches for the searchKey set before the view loaded. This path does not pass through
    // searchWithKey, so it adds nothing to the search history.
    loadSearchData();

    suggestController = KXSearchSuggestController::create();
    v->addSubview(suggestController->view());
    suggestController->setDelegate(std::static_pointer_cast<KXSearchSuggestDelegate>(me));
    suggestController->view()->setHidden(true);
    handler = KXKeyboardHandler::createWithDelegateView(std::static_pointer_cast<KXKeyboardHandlerDelegate>(me), v);
    handler->tapToDismiss = false;
}

void KXMallSearchResultController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The bar's title is the keyword field, not a title label.
    navigationItem()->setTitleView(searchField);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
    handler->startListen();
    auto t = tableView->frame();
    // Leaves 216 points free at the bottom to begin with; keyboardChangeFrame later puts the
    // reported keyboard height in their place.
    suggestController->view()->setFrame({0, t.y(), view()->bounds().width(), t.height() - 216});
}

void KXMallSearchResultController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    handler->stopListen();
}

void KXMallSearchResultController::backToRootViewController() {
    if (request) request->cancel();
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

// ---- Searching

void KXMallSearchResultController::searchWithKey(const std::string& key) {
    KXSearchHistoryStore::sharedStore()->addSearchRecord(key);
    searchKey = key;
    // Filters belong to the old keyword, so they are dropped and built anew from the next reply.
    // The two flags are reset as well, because reloadWithCorrect or a switch to recommendations
    // may have changed them.
    filterData = nullptr;
    willCorrect = true;
    isSearchMore = false;
    reloadData();
}

// isLoading is cleared by hand because both load methods return at once while it is set. Without
// this, a reload started during a running request would empty the list and then fetch nothing.
void KXMallSearchResultController::dropLoadInFlight() {
    if (request && request->inFlight()) request->cancel();
    if (moreRequest && moreRequest->inFlight()) moreRequest->cancel();
    isLoading = false;
}

// Starts the current search again from page 1 with the same keyword, filters and order. The table
// is reloaded while the list is empty, so no old rows remain during the wait.
void KXMallSearchResultController::reloadData() {
    // A page still on its way belongs to the list being replaced.
    dropLoadInFlight();
    pageNumber = 1;
    hasMore = true;
    goodsList.clear();
    tableView->reloadData();
    tableView->setContentOffset({0, 0});
    loadSearchData();
}

void KXMallSearchResultController::loadSearchData() {
    if (isLoading) return;
    request = KXMallSearchGoodsRequest::create();
    request->keyword = searchKey;
    request->searchType = std::string("10");
    // The narrower choice wins: a selected category with an id is sent, otherwise the parent
    // category's id, otherwise none.
    if (filterData) {
        if (filterData->selectedCategory && filterData->selectedCategory->cate_id)
            request->categoryId = filterData->selectedCategory->cate_id;
        else if (filterData->parentCategory && filterData->parentCategory->cate_id)
            request->categoryId = filterData->parentCategory->cate_id;
        if (auto brand = filterData->selectedBrand(); brand && brand->code) request->brandIds = {*brand->code};
        request->lowPrice = filterData->minPrice;
        request->highPrice = filterData->maxPrice;
    }
    request->pageNo = pageNumber;
    request->keywordParseType = std::string(willCorrect ? "1" : "0");
    request->order = order;
    request->orderBy = orderby;
    // Set before sending, so that scrolling at the end of the list cannot ask for the same page
    // twice.
    isLoading = true;
    sendBusy(
        request, self(),
        [this](bool b) {
            isLoading = b;
            // However the page ended (a -1 or 918 brings no reply here), its footer stops.
            if (!b) footer->stopLoadMore();
        },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            updateViewWithData(r.as<KXMallSearchGoodResponse>());
        });
    whenEndedSilently(request, self(), [this](SilentEnd why, int64_t) { pageEndedSilently(why, true); });
}

// Undoes the step scrollViewDidScroll took before loading. If page 3 was asked for and never came,
// the number returns to 2 and the next scroll to the end asks for 3 again; page 1 stays 1.
void KXMallSearchResultController::pageEndedSilently(SilentEnd why, bool search) {
    // The page never came: the next reach of the end asks for it again.
    if (pageNumber > 1) pageNumber -= 1;
    // A first page of results answered by the app itself (-1, 918) leaves nothing to show: offer the
    // reload. (Recommendations then show the app's own prompt alone.)
    if (search && why == SilentEnd::CentrallyHandled && goodsList.empty()) {
        tableView->setHidden(true);
        showNull(kNetworkText, true);
    }
}

// A missing reply is handled as an empty page. Goods are appended; an empty page after earlier
// ones leaves the list as it is; an empty first page leads to recommendations if there was a
// reply, and to the network prompt if not.
void KXMallSearchResultController::updateViewWithData(const std::shared_ptr<KXMallSearchGoodResponse>& reply) {
    // Static, so that the reference below has a living list to bind to when there is no reply.
    static const std::vector<std::shared_ptr<KXProductListSummary>> none;
    const auto& page = reply ? reply->searchGoodArray : none;
    KXAnalyticsManager::create()->searchEventWithResult(searchKey, !page.empty());
    isLoading = false;
    KXLoadHubView::dismiss();
    footer->stopLoadMore();
    hasMore = !page.empty();

    if (reply) {
        // Counts what there is to filter by: 3 subcategories and 5 brand entries make 8. With 0
        // and no filter data yet, the filter button is taken off the bar.
        int offered = static_cast<int>(reply->subCategroy.size()) +
                      (reply->brandInfo ? static_cast<int>(reply->brandInfo->productAttibuteArray.size()) : 0);
        // An existing filter object is updated in place, and its button stays even if this reply
        // offers nothing, so the user can still loosen the filters. The categories from the reply
        // replace the stored ones and go out with the next request.
        if (filterData) {
            filterData->setSubCategroyList(reply->subCategroy);
            filterData->setBrandInfo(reply->brandInfo);
            filterData->setSelectedCategory(reply->curCategroy);
            filterData->setParentCategory(reply->parentCategroy);
            if (filterViewController && filterViewController->isShow) filterViewController->menuTableView->reloadData();
        } else if (offered > 0) {
            filterData = KXProductFilterDataManeger::create();
            filterData->setSubCategroyList(reply->subCategroy);
            filterData->setBrandInfo(reply->brandInfo);
            filterData->setSelectedCategory(reply->curCategroy);
            filterData->setParentCategory(reply->parentCategroy);
            // Built once and put back on the bar for later keywords.
            if (!filtItem) {
                auto b = ui::Button::createWithType(ui::ButtonType::Custom);
                b->setFrame({0, 0, 44, 30});
                b->titleLabel()->setFont(gfx::Font::system(15));
                b->setTitleForState("筛选", ui::ControlStateBit::Normal);
                b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
                b->addTarget(self<KXMallSearchResultController>(), &KXMallSearchResultController::filtBtnAction,
                             ui::ControlEvent::TouchUpInside);
                filtItem = ui::BarButtonItem::createWithCustomView(b);
            }
            navigationItem()->setRightBarButtonItem(filtItem);
        } else {
            navigationItem()->setRightBarButtonItem(nullptr);
        }
    }

    if (!page.empty()) {
        // Goods found: paging follows the search again, whatever the list showed before.
        isSearchMore = false;
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        setSortViewHidden(false);
        goodsList.insert(goodsList.end(), page.begin(), page.end());
        // Compares everything loaded so far with the total. With 45 goods in pages of 20, two
        // pages give 40 < 45 and paging goes on; the third gives 45 and it stops. A page with
        // goods implies a reply, so no null check is needed here.
        hasMore = static_cast<int64_t>(goodsList.size()) < reply->totalCount;
        showSearchConditionInHeadview();
        if (auto user = KXUserInfo::getUserInfo(); user && fnd::hasLength(user->userId)) {
            // Lists all goods loaded so far, not just the new page, as in "[12,34]". Entries
            // without an id are left out.
            std::string ids;
            for (const auto& e : goodsList)
                if (auto p = std::dynamic_pointer_cast<KXProductListSummary>(e); p && p->productId)
                    ids += (ids.empty() ? "" : ",") + *p->productId;
            sdk::SocialService::shared().event("v430_shangcheng_sousuoshangpinliebiao_jishu",
                                               {{"ProudctID", "[" + ids + "]"}, {"UserID", *user->userId}});
        }
        tableView->reloadData();
        return;
    }
    // hasMore is already false at this point, so keeping the list also ends paging.
    if (!goodsList.empty()) {
        setSortViewHidden(false);
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        return;
    }
    hasMore = true;
    pageNumber = 1;
    // The recommendation request carries only a page number, so sorting could not affect it and
    // the sort bar is hidden.
    if (reply) {
        if (nullView) nullView->setHidden(true);
        setSortViewHidden(true);
        headView->setNull();
        loadMoreGoods();
    } else {
        tableView->setHidden(true);
        showNull(kNetworkText, true);
    }
    tableView->reloadData();
}

// ---- Recommendations

void KXMallSearchResultController::loadMoreGoods() {
    // Must come first, since loadMoredGoodsDatas does nothing while isLoading is set. Clearing the
    // list keeps search hits and recommendations from mixing.
    dropLoadInFlight();
    pageNumber = 1;
    headView->setNull();
    isSearchMore = true;
    goodsList.clear();
    loadMoredGoodsDatas();
}

void KXMallSearchResultController::loadMoredGoodsDatas() {
    if (isLoading) return;
    isLoading = true;
    moreRequest = KXMallMoreGoodsRequest::create();
    moreRequest->pageNo = pageNumber;
    sendBusy(
        moreRequest, self(),
        [this](bool b) {
            isLoading = b;
            if (!b) footer->stopLoadMore();
        },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            updateWithMoreResponse(r.as<KXMallMoreGoodsResponse>());
        });
    whenEndedSilently(moreRequest, self(), [this](SilentEnd why, int64_t) { pageEndedSilently(why, false); });
}

void KXMallSearchResultController::updateWithMoreResponse(const std::shared_ptr<KXMallMoreGoodsResponse>& reply) {
    isLoading = false;
    KXLoadHubView::dismiss();
    static const std::vector<std::shared_ptr<KXMallHomeItem>> none;
    const auto& page = reply ? reply->products : none;
    // No total is compared here, so the end of the recommendations shows only when a page comes
    // back empty.
    hasMore = !page.empty();
    if (!page.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        goodsList.insert(goodsList.end(), page.begin(), page.end());
        footer->stopLoadMore();
        tableView->reloadData();
        return;
    }
    if (!goodsList.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    // An empty reply shows the no-data text, which cannot be tapped. A missing reply shows the
    // network text, and a tap on that goes to didClickUpdateEvent.
    showNull(reply ? kNoDataText : kNetworkText, !reply);
}

// ---- Views

const std::shared_ptr<KXNullView>& KXMallSearchResultController::nullViewMade() {
    // Made on first need and then kept, which is why code that only hides it tests nullView first.
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->setNeedTouch(true);
        nullView->addTarget(self<KXMallSearchResultController>(), &KXMallSearchResultController::didClickUpdateEvent,
                            ui::ControlEvent::TouchUpInside);
        view()->insertSubviewAt(nullView, 0);
    }
    return nullView;
}

void KXMallSearchResultController::showNull(const std::string& text, bool touchable) {
    auto& n = nullViewMade();
    n->setDescInfo(text);
    n->setNeedTouch(touchable);
    n->setHidden(false);
    view()->bringSubviewToFront(n.get());
    // The prompt is as large as the whole view, so a visible sort bar has to be raised above it
    // again to stay usable.
    if (sortView && !sortView->isHidden()) view()->bringSubviewToFront(sortView.get());
}

void KXMallSearchResultController::didClickUpdateEvent(ui::Control&) {
    nullView->setHidden(true);
    // Repeats the search, even if the prompt came from a failed load of recommendations.
    reloadData();
}

void KXMallSearchResultController::showSearchConditionInHeadview() { headView->setHide(); }

// Stacks what is visible from the top and gives the table the rest. Unscaled in a view 500 high,
// sort bar and banner put the table at 68 with height 432; without the sort bar it is at 34 with
// 466; with the banner closed too, it fills all 500.
void KXMallSearchResultController::setSortViewHidden(bool hidden) {
    const double k = s();
    sortView->setHidden(hidden);
    double top = hidden ? 0 : 34 * k;
    if (sheng) {
        sheng->setFrame({0, top, sheng->frame().width(), 34 * k});
        top += 34 * k;
    }
    tableView->setFrame({0, top, view()->bounds().width(), view()->bounds().height() - top});
}

void KXMallSearchResultController::closeSheng(ui::Button&) {
    if (!sheng) return;
    sheng->removeFromSuperview();
    // A null sheng marks the banner as closed: a second tap returns early and setSortViewHidden no
    // longer reserves space for it.
    sheng = nullptr;
    const double k = s();
    auto table = tableView;
    auto f = table->frame();
    // Moves the table up and makes it taller by the same amount, so its bottom edge stays put. The
    // lambda holds the table itself and not this screen.
    ui::View::animate(0.5, [table, f, k] { table->setFrame({f.x(), f.y() - 34 * k, f.width(), f.height() + 34 * k}); });
}

void KXMallSearchResultController::bannerClick(ui::Button&) {
    if (auto nav = navigationController()) nav->pushViewController(KXTheMoreTheCheaperViewController::create(), true);
}

// ---- Sort, filter, header

void KXMallSearchResultController::didSortWithType(int type, bool ascend) {
    static const char* keys[] = {"11", "10", "12"};
    static const char* events[] = {"v430_shangcheng_sousuoshangpinliebiao_jiagepaixu_jishu",
                                   "v430_shangcheng_sousuoshangpinliebiao_xiaoliangpaixu_jishu",
                                   "v430_shangcheng_sousuoshangpinliebiao_shangjiapaixu_jishu"};
    // Types count from 1, so type 1 sends "11", type 2 "10" and type 3 "12". Any other type keeps
    // the earlier sort key, yet the direction is still set and the list reloaded.
    if (type >= 1 && type <= 3) {
        orderby = std::string(keys[type - 1]);
        sdk::SocialService::shared().event(events[type - 1]);
    }
    order = std::string(ascend ? "1" : "0");
    reloadData();
}

void KXMallSearchResultController::filtBtnAction(ui::Button&) {
    searchField->resignFirstResponder();
    sdk::SocialService::shared().event("v430_shangcheng_sousuoshangpinliebiao_shaixuan_jishu");
    if (!filterViewController) {
        filterViewController = KXProductFilterViewController::create();
        filterViewController->view()->setFrame(view()->bounds());
        filterViewController->setBgColor(gfx::Color::black());
        filterViewController->setDelegate(
            std::static_pointer_cast<KXProductFilterViewControllerDelegate>(self<KXMallSearchResultController>()));
        view()->addSubview(filterViewController->view());
    }
    // Suggestions and the empty prompt also raise themselves to the front, so the panel has to be
    // raised at each opening. The filter data is handed over each time because a new keyword
    // replaces the object.
    view()->bringSubviewToFront(filterViewController->view().get());
    filterViewController->setFilterData(filterData);
    filterViewController->menuTableView->reloadData();
    filterViewController->showHideSidebar();
}

void KXMallSearchResultController::didFilterSettingFinished(const std::shared_ptr<KXProductFilterDataManeger>&) {
    // showHideSidebar both opens and closes the panel; here it closes it. The argument is not
    // read: the reload takes its filters from filterData.
    filterViewController->showHideSidebar();
    reloadData();
}

void KXMallSearchResultController::didUpdateFilterCondition(const std::shared_ptr<KXProductFilterDataManeger>&) {
    // The panel stays open, and updateViewWithData refreshes its menu when the reply arrives.
    reloadData();
}

void KXMallSearchResultController::clearConditionAtIndex(int index) {
    if (filterData) filterData->clearConditionAtIndex(index);
    reloadData();
}

void KXMallSearchResultController::reloadWithCorrect() {
    // Makes requests send keywordParseType "0", later pages included, until searchWithKey turns it
    // back on.
    willCorrect = false;
    reloadData();
}

void KXMallSearchResultController::checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {
    // The list can hold search hits or recommendations, so both types are tried. A null entry or
    // one of another type opens nothing.
    std::optional<std::string> id;
    if (auto p = std::dynamic_pointer_cast<KXProductListSummary>(entry))
        id = p->productId;
    else if (auto item = std::dynamic_pointer_cast<KXMallHomeItem>(entry))
        id = item->productId;
    else
        return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = id;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// ---- Field and suggestions

void KXMallSearchResultController::textFieldBeginEdit(ui::TextField&) {
    // The isShow test matters, since the same call would open a closed panel.
    if (filterViewController && filterViewController->isShow) filterViewController->showHideSidebar();
    isSearching = true;
}

void KXMallSearchResultController::textFieldEndEdit(ui::TextField&) {
    suggestController->view()->setHidden(true);
    isSearching = false;
}

void KXMallSearchResultController::textFieldValueChanged(ui::TextField& field) {
    std::string text = mallsearch::trimBlanks(field.text());
    if (text.empty()) {
        // Cancelled so that a late reply for the deleted text cannot refill the list.
        if (suggestRequest) suggestRequest->cancel();
        suggestController->view()->setHidden(true);
        suggestController->setSuggests({});
        return;
    }
    // Outside editing, a change of text must not open the suggestions.
    if (!isSearching) return;
    suggestController->view()->setHidden(false);
    view()->bringSubviewToFront(suggestController->view().get());
    getSuggestWithString(text);
}

void KXMallSearchResultController::getSuggestWithString(const std::string& text) {
    // Drops the request for the earlier text, so that a slow answer to "sh" cannot replace the
    // suggestions for "shoe".
    if (suggestRequest) suggestRequest->cancel();
    suggestRequest = KXSearchSuggestRequest::create();
    suggestRequest->setKey(text);
    suggestRequest->businessType = kBusinessTypeMall;
    // Runs at each change while typing, so the loading display is switched off. It has its own
    // busy flag, which keeps typing from blocking the paging of goods.
    sendBusy(
        suggestRequest, self(), [this](bool b) { suggestBusy_ = b; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto reply = r.as<KXSearchSuggestResponse>();
            if (reply && reply->status == 200) suggestController->setSuggests(reply->result);
        },
        BusyOptions{.showLoading = false});
}

void KXMallSearchResultController::keyboardChangeFrame(const gfx::Rect& keyboard) {
    auto t = tableView->frame();
    // Ends the list above the keyboard: a table 432 high and a keyboard of 260 leave 172.
    suggestController->view()->setFrame({0, t.y(), view()->bounds().width(), t.height() - keyboard.height()});
}

void KXMallSearchResultController::suggestControllerDidSelectItem(const std::shared_ptr<KXSearchSuggestItem>& item) {
    // Cleared before the text is replaced, so a change event from that would not open the
    // suggestions again.
    isSearching = false;
    searchField->resignFirstResponder();
    std::string key = item && item->display ? *item->display : std::string();
    searchField->setText(key);
    searchWithKey(key);
}

void KXMallSearchResultController::textFieldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    std::string text = mallsearch::trimBlanks(field.text());
    // Blank input starts no search and leaves the current results in place.
    if (!text.empty()) searchWithKey(text);
}

// ---- List

int KXMallSearchResultController::numberOfRowsInSection(ui::TableView&, int) {
    // Two goods share a row and an odd one gets its own: 5 goods make 3 rows, and 0 make none.
    return static_cast<int>((goodsList.size() + 1) / 2);
}

std::shared_ptr<ui::TableViewCell> KXMallSearchResultController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMallProductListCell>(table.dequeueReusableCell("mallProductListCellId"));
    if (!cell) {
        cell = KXMallProductListCell::create("mallProductListCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setSeparatorLeftInset(0);
        cell->setBackgroundColor(gfx::Color::clear());
    }
    cell->delegate = std::static_pointer_cast<KXMallProductListCellDelegate>(self<KXMallSearchResultController>());
    // Row 2 shows entries 4 and 5. With 5 goods, entry 5 does not exist and the right half gets
    // null.
    size_t left = static_cast<size_t>(ip.row) * 2;
    cell->setLeftItem(left < goodsList.size() ? goodsList[left] : nullptr,
                      left + 1 < goodsList.size() ? goodsList[left + 1] : nullptr);
    return cell;
}

double KXMallSearchResultController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return s() * 242; }

double KXMallSearchResultController::heightForHeaderInSection(ui::TableView&, int) {
    // Read from the header's own frame, so a change to that frame shows only when the table asks
    // again.
    return headView->frame().height();
}

std::shared_ptr<ui::View> KXMallSearchResultController::viewForHeaderInSection(ui::TableView&, int) { return headView; }

void KXMallSearchResultController::scrollViewDidScroll(ui::ScrollView& scroll) {
    searchField->resignFirstResponder();
    double end = scroll.contentSize().height - scroll.frame().height();
    // Content 1000 high in a frame of 600 loads more from offset 400 on; content that fits the
    // frame never does. isLoading is tested here too, so that the page number does not rise for a
    // load that would be refused.
    if (end <= 0 || scroll.contentOffset().y < end || !hasMore || isLoading) return;
    pageNumber += 1;
    footer->startLoadMore();
    if (isSearchMore)
        loadMoredGoodsDatas();
    else
        loadSearchData();
}
