/*
 * Runs the paged hotel search and turns its outcomes into rows, a message or a reload offer. First
 * loads, changed conditions and a changed sort go through loadDataSource, while scrolling to the
 * bottom goes through reloadMoreData; both end in sendHoletSearchRequest. An answer returns
 * through searchResultUpdate, and a request that ends without one through the endedSilently
 * handler. The page number, the loading and more flags and the generation counter tie these paths
 * together, so a change to one path has to keep them right for the others.
 */
#include "hotel/detail/KXHotelListViewController.h"

#include "core/Constants.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/detail/KXHotelListCell.h"
#include "hotel/detail/KXHotelSearchReuqest.h"
#include "hotel/search/KXConditionSettingViewController.h"
#include "hotel/search/KXHotelCondition.h"
#include "hotel/search/KXHotelPriceConditionView.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/RWSegmentControl.h"
#include "kit/widgets/RWSegmentItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace {
// Shared by the bar's frame, the table's bottom insets and the height of the message view, which
// have to agree.
constexpr double kBarHeight = 48;
}  // namespace

KXHotelListViewController::KXHotelListViewController() { pageName = "PageKXHotelListViewController"; }

KXHotelListViewController::~KXHotelListViewController() {
    // If cancelling calls the endedSilently handler, its weak pointer has already expired here, so
    // this list is not touched.
    if (request) request->cancel();
}

void KXHotelListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    buildViews();
}

void KXHotelListViewController::buildViews() {
    auto v = view();
    auto me = weakSelf<KXHotelListViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    footer = std::make_shared<KXTableViewFooterView>(gfx::Rect{0, 0, v->bounds().width(), 48});
    tableView->setTableFooterView(footer);
    tableView->scrollIndicatorInsets = {0, 0, kBarHeight, 0};
    // The last row and the footer can scroll out from under the bar.
    tableView->setContentInset({0, 0, kBarHeight, 0});
    v->addSubview(tableView);

    std::vector<std::shared_ptr<fnd::Object>> items;
    // The order matters: didchangeSelectValue acts on the position, 0 for the filter, 1 for price
    // and star, 2 for the sort.
    for (auto [title, image] : {std::pair<std::string, const char*>{localizedString("filter"), "icon_filter"},
                                std::pair<std::string, const char*>{"价格/星级", "icon_price"},
                                std::pair<std::string, const char*>{localizedString("sort"), "icon_rank"}}) {
        auto item = RWSegmentItem::create();
        item->dicection = 1;
        item->title = title;
        item->normalImage = kitImage(image);
        item->hightlightImage = kitImage(image);
        items.push_back(item);
    }
    segmentBar = RWSegmentControl::createWithFrameItems(
        gfx::Rect{0, v->bounds().height() - kBarHeight, v->bounds().width(), kBarHeight}, items);
    segmentBar->setBackgroundColor(gfx::Color::white());
    segmentBar->textColor = gfx::Color::lightGray();
    segmentBar->showSelectStatus = false;
    segmentBar->bgImage = kitImage("line_cell_top").stretchable(1, 0);
    segmentBar->testId = "hotel.list.bar";
    // The controller owns the bar and the bar keeps this callback, so a strong capture would make
    // a cycle that keeps both alive.
    segmentBar->addEventforSelectChangeTargetAction(std::weak_ptr<void>(me.lock()), [me](RWSegmentControl& bar) {
        if (auto s = me.lock()) s->didchangeSelectValue(bar);
    });
    v->addSubview(segmentBar);
    // A rebuilt bar starts in its shown position. If the flag still said hidden from an earlier
    // view, the next hide would be skipped as already done.
    toolBarShown = true;
}

void KXHotelListViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel_list"));
    loadDataSource();
}

void KXHotelListViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // isViewLoaded is tested first because asking for the view could itself load it. Only a view
    // in no window is dropped. The child pointers go with it; a nullView left behind would make
    // showNull reuse a view that belongs to the old hierarchy.
    if (isViewLoaded() && !view()->window()) {
        tableView.reset();
        segmentBar.reset();
        nullView.reset();
        footer.reset();
        setView(nullptr);
    }
}

void KXHotelListViewController::backToRootViewController() {
    // The condition is shared, so its other holders see the location infos cleared too.
    if (condition) condition->clearLocationInfos();
    KXHotelViewBaseController::backToRootViewController();
}

// ---- Loading

void KXHotelListViewController::loadDataSource() {
    pageNumber = 1;
    // Emptying the list now, not when the reply comes, removes rows of the old conditions at once.
    // It also tells the result handlers that a failure leaves nothing to show, so they put up the
    // message view.
    hotelList.clear();
    if (tableView) tableView->reloadData();
    sendHoletSearchRequest();
}

void KXHotelListViewController::sendHoletSearchRequest() {
    // A newer send replaces the one in flight; its reply and its ending no longer count.
    uint64_t gen = ++generation_;
    // The generation has already been raised, so callbacks of the old request that run during this
    // cancel see a different number and leave the new state alone.
    if (request) request->cancel();
    loading = true;
    if (footer) footer->startLoadMore();
    if (nullView) nullView->setHidden(true);
    request = KXHotelSearchReuqest::create();
    request->businessType = kBusinessTypeHotel;
    request->startDate = searchCheckInDate;
    request->endDate = searchCheckOutDate;
    // The flag is written to the condition before the request is given it.
    if (condition) condition->searchNear = searchNear;
    request->setCondition(condition);
    request->pageNo = pageNumber;
    request->orderType = orderType;
    sendBusy(
        request, self(),
        [this, gen](bool busy) {
            // Without the generation check, the end of a replaced request would clear the loading
            // flag while its successor is still running.
            if (busy || gen != generation_) return;
            // However the page ended, nothing is loading any more.
            loading = false;
            if (footer) footer->stopLoadMore();
        },
        [this, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
            if (gen != generation_) return;
            auto reply = r.as<KXHotelSearchResponse>();
            // An error and a reply of an unexpected type both arrive as an absent list; only the
            // error argument tells them apart.
            searchResultUpdate(!error && reply ? reply->hotelList : std::nullopt, error);
        });
    // A later page that ended without an answer (cancelled, or -1/918 handled by the app) is asked
    // for again by the next scroll; a first page has nothing to scroll, so the list offers a reload.
    std::weak_ptr<KXHotelListViewController> weak = weakSelf<KXHotelListViewController>();
    // The handler found on the request after sendBusy is kept and called first, even for a
    // replaced request. Assigning the new one alone would drop it.
    auto ended = request->endedSilently;
    request->endedSilently = [weak, gen, ended](SilentEnd why, int64_t status) {
        if (ended) ended(why, status);
        auto me = weak.lock();
        if (!me || gen != me->generation_) return;
        if (me->pageNumber > 1 || !me->hotelList.empty()) {
            // Takes back the step made by reloadMoreData. If page 3 ended silently, the number
            // returns to 2 and the next scroll to the bottom asks for page 3 again, which is why
            // more is set to true.
            if (me->pageNumber > 1) --me->pageNumber;
            me->more = true;
            return;
        }
        me->more = false;
        if (!me->tableView) return;
        me->tableView->setHidden(true);
        me->showNull(kNetworkText, true);
    };
}

void KXHotelListViewController::searchResultUpdate(
    const std::optional<std::vector<std::shared_ptr<KXHotelListSummary>>>& list,
    const std::optional<fnd::Error>& error) {
    loading = false;
    if (footer) footer->stopLoadMore();
    // No total is consulted: a page with records means there may be another, so paging ends with
    // an empty page. If page 4 comes back empty, the number returns to 3 and scrolling asks no
    // further. A page that failed with an error counts the same.
    more = list && !list->empty();
    // Only a page that brought records moves the list on.
    if (!more && pageNumber > 1) --pageNumber;
    if (more) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        // Records are appended as they come; a hotel that appears on two pages gets two rows.
        hotelList.insert(hotelList.end(), list->begin(), list->end());
        tableView->reloadData();
        return;
    }
    // A later page that brought nothing must not hide the rows already loaded, so the message
    // below is for an empty list only.
    if (!hotelList.empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        if (footer) footer->stopLoadMore();
        return;
    }
    pageNumber = 1;
    tableView->setHidden(true);
    // The error's domain carries message text here. The known network failure is replaced by the
    // reload text and made touchable, another non-empty domain is shown as it is, and the rest,
    // including an empty first page, becomes the no-hotels text.
    if (error && error->domain == kNetworkFailure)
        showNull(kNetworkText, true);
    else if (error && !error->domain.empty())
        showNull(error->domain, false);
    else
        showNull(kNoHotels, false);
}

// The view is made on first need and then reused, so text and touchability are set on each call.
// It ends above the bar and is inserted below it, which leaves the filters usable when nothing was
// found.
void KXHotelListViewController::showNull(const std::string& text, bool touchable) {
    if (!nullView) {
        auto b = view()->bounds();
        nullView = KXNullView::create(gfx::Rect{0, 0, b.width(), b.height() - kBarHeight});
        nullView->addTarget(self<KXHotelListViewController>(), &KXHotelListViewController::nullTouched,
                            ui::ControlEvent::TouchUpInside);
        view()->insertSubviewBelow(nullView, segmentBar.get());
    }
    nullView->setDescInfo(text);
    nullView->setNeedTouch(touchable);
    nullView->setHidden(false);
}

void KXHotelListViewController::nullTouched(ui::Control&) { loadDataSource(); }

void KXHotelListViewController::reloadMoreData() {
    // Scrolling calls this repeatedly near the bottom. Without the loading test, a second call
    // while page 2 is in flight would cancel it and ask for page 3, and the records of page 2
    // would be missing.
    if (loading || !more) return;
    if (footer) footer->startLoadMore();
    ++pageNumber;
    sendHoletSearchRequest();
}

// ---- Changes

void KXHotelListViewController::hotelConditionChanged(KXHotelCondition&) { loadDataSource(); }

// The arguments are not used: the next send reads the condition field, the same object that
// didchangeSelectValue hands to the filter screen and the price sheet.
void KXHotelListViewController::didSelectCondition(KXHotelCondition&, int64_t) { loadDataSource(); }

void KXHotelListViewController::searchConditionDidChange() { loadDataSource(); }

void KXHotelListViewController::hotelSortViewDidSelectIndex(int64_t index) {
    // The order type has to be set before loading, since the send reads it. Choosing the current
    // sort again still reloads the list.
    orderType = KXHotelSortView::orderTypeForRow(index, orderType);
    loadDataSource();
}

void KXHotelListViewController::didchangeSelectValue(RWSegmentControl& bar) {
    // The index is copied before the selection is cancelled, so the choice below does not depend
    // on what the cancel leaves in the bar.
    int index = bar.currentIndex;
    bar.cancelSelcteStatus();
    auto me = self<KXHotelListViewController>();
    if (index == 0) {
        auto screen = KXConditionSettingViewController::create();
        screen->condition = condition;
        screen->delegate = weakSelf<KXHotelListViewController>();
        if (auto nav = navigationController()) nav->pushViewController(screen, true);
    } else if (index == 1) {
        auto sheet = KXHotelPriceConditionView::createWithFrame({0, 0, 320, 330});
        sheet->setCondition(condition);
        sheet->delegate = weakSelf<KXHotelListViewController>();
        sheet->showWithAnimation(true);
    } else if (index == 2) {
        auto sheet = KXHotelSortView::createWithSize(view()->bounds().width(), 140);
        // Set before reloadData, so the rows are built with the current sort known.
        sheet->selectedIdx = KXHotelSortView::rowForOrderType(orderType);
        sheet->sortDelegate = weakSelf<KXHotelListViewController>();
        sheet->tableView->reloadData();
        sheet->showWithAnimation(true);
    }
}

// ---- Rows

std::shared_ptr<ui::TableViewCell> KXHotelListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    // Accessory, selection style and separator are set on creation only; a reused cell keeps them
    // and just gets a new summary.
    auto cell = std::dynamic_pointer_cast<KXHotelListCell>(table.dequeueReusableCell("searchnearID"));
    if (!cell) {
        cell = std::make_shared<KXHotelListCell>(ui::TableViewCellStyle::Default, "searchnearID");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->setSeparatorLeftInset(0);
    }
    if (ip.row >= 0 && ip.row < static_cast<int>(hotelList.size()))
        cell->setHotleSummary(hotelList[static_cast<size_t>(ip.row)]);
    return cell;
}

void KXHotelListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // The table may still report a tap for a row the list no longer has, so the index is checked
    // before use.
    if (ip.row < 0 || ip.row >= static_cast<int>(hotelList.size())) return;
    auto detail = KXHotelDetailViewController::create();
    detail->setHotleSummary(hotelList[static_cast<size_t>(ip.row)]);
    detail->setHotleCity(condition ? condition->cityInfo() : nullptr);
    detail->setCheckInDate(searchCheckInDate);
    detail->setCheckOutDate(searchCheckOutDate);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXHotelListViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    previousOffset = scroll.contentOffset().y;
}

void KXHotelListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    double y = scroll.contentOffset().y;
    if (scroll.isDragging()) {
        if (y > previousOffset) setToolBarIsShow(false);
        // The stored offset is not allowed above the top edge. With no top inset, a pull to -30 is
        // stored as 0, so easing back to -10 does not count as scrolling down and the bar stays.
        previousOffset = std::max(y, -scroll.contentInset().top);
    }
    // With 20 rows of 75 pt, a 48-pt footer and a 504-pt table, this holds from offset 1044. The
    // bottom inset allows scrolling to 1092, so loading starts before the very end. A list shorter
    // than the table meets the test at offset 0. Comparing as floats ignores tiny differences
    // between the doubles.
    if (static_cast<float>(y) >= static_cast<float>(scroll.contentSize().height - scroll.frame().height()))
        reloadMoreData();
}

void KXHotelListViewController::scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) {
    // A list that is still coasting gets its bar back in scrollViewDidEndDecelerating instead, so
    // the bar returns once the list rests.
    if (!decelerate) setToolBarIsShow(true);
}

void KXHotelListViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { setToolBarIsShow(true); }

void KXHotelListViewController::setToolBarIsShow(bool show) {
    // Scroll events repeat the same request many times; the flag lets only a real change start an
    // animation.
    if (!segmentBar || show == toolBarShown) return;
    toolBarShown = show;
    auto bar = segmentBar;
    auto table = tableView;
    auto b = view()->bounds();
    // The block holds the bar and table themselves, so it does not need the controller. In a
    // 504-pt view the 48-pt bar moves between 456 and 520, the latter wholly below the edge. Only
    // the indicator inset follows; the content inset stays, so the rows do not jump.
    ui::View::animate(0.3, [bar, table, b, show] {
        auto f = bar->frame();
        bar->setFrame({f.x(), show ? b.height() - f.height() : b.height() - f.height() + 64, f.width(), f.height()});
        table->scrollIndicatorInsets = show ? gfx::EdgeInsets{0, 0, f.height(), 0} : gfx::EdgeInsets{};
    });
}
