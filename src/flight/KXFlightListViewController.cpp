/*
 * Searches one day's flights between two cities page by page and shows them as a sorted table with
 * one section per flight. A search clears the list and the page count first; its first page and
 * the later ones end in showResult, which appends, sorts and reloads. hasMorePages tells from
 * loadedPages and totalCount whether scrolling or a sort tap may ask for more, and isLoading keeps
 * page requests from overlapping. searchRequest holds the current request so that a new search or
 * the destructor can cancel it. A chosen flight leads on to the cabin list or the return list.
 */
#include "flight/KXFlightListViewController.h"

#include <algorithm>

#include "core/DVDateFormatrer.h"
#include "flight/KXFlightCabinListViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/RWSegmentControl.h"
#include "kit/widgets/RWSegmentItem.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kFlightCellId = "searchnearID";
// In unscaled points: each use multiplies it by MainScreen::factor(), so the bar, the table footer
// and the indicator inset grow together.
constexpr double kSortBarHeight = 48;
}  // namespace

KXFlightListViewController::KXFlightListViewController() { pageName = "PageKXFlightListViewController"; }

KXFlightListViewController::~KXFlightListViewController() {
    // Cancelling ends the exchange's loading indicator with it.
    if (searchRequest) searchRequest->cancel();
}

// The pair goes out as strings, a lone class as a number; without a cabin the class is 0.
fnd::Value KXFlightListViewController::cabinTypeArray() const {
    int32_t type = cabin ? cabin->type : 0;
    if (type == 1 || type == 2) return fnd::Value::array({"1", "2"});
    return fnd::Value::array({type});
}

void KXFlightListViewController::loadView() {
    auto screen = MainScreen::bounds();
    const double w = screen.width(), f = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    // The controller owns these views, so the delegates and the sort callback get a weak pointer;
    // a strong one would keep the controller alive through its own subviews.
    auto weak = weakSelf<KXFlightListViewController>();
    dateView = KXFlightDateUpdateView::create(gfx::Rect{0, 0, w, 40 * f});
    dateView->delegate = weak;
    v->addSubview(dateView);
    tableView =
        ui::TableView::create(gfx::Rect{0, 40 * f, w, v->bounds().height() - 40 * f}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->registerCell(kFlightCellId, [] { return KXFlightListCell::create(kFlightCellId); });
    tableView->scrollIndicatorInsets = gfx::EdgeInsets{0, 0, kSortBarHeight * f, 0};
    // The sort bar lies over the bottom of the table. A footer of the bar's height plus 10 lets
    // the last flight scroll clear of it.
    footerView = KXTableViewFooterView::create(gfx::Rect{0, 0, w, kSortBarHeight * f + 10});
    footerView->setHidden(true);
    tableView->setTableFooterView(footerView);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    tableView->testId = "flight-table";
    v->addSubview(tableView);

    std::vector<std::shared_ptr<fnd::Object>> items;
    // The order of the titles fixes the indexes used by selectedSort: 0 sorts by departure, 1 by
    // price.
    for (const char* title : {"起飞", "价格"}) {
        auto item = RWSegmentItem::create();
        item->title = title;
        item->dicection = 2;
        item->hightlightImage = gfx::imageNamed("icon_sort_rate_up");
        item->doubleImage = gfx::imageNamed("icon_sort_rate_down");
        items.push_back(item);
    }
    sortView = RWSegmentControl::createWithFrameItems(
        gfx::Rect{0, v->bounds().height() - kSortBarHeight * f, w, kSortBarHeight * f}, items);
    sortView->selectColor = "0099FF";
    sortView->normalColor = "333333";
    sortView->showSelectStatus = true;
    sortView->supportDouble = true;
    // Has to agree with the initial value of selectedSort, or the marked item and the real order
    // would differ.
    sortView->setSelectedItemIndex(0);
    sortView->testId = "sort-bar";
    sortView->addEventforSelectChangeTargetAction(weak, [weak](RWSegmentControl& control) {
        if (auto self = weak.lock()) self->didchangeSelectValue(control);
    });
    v->addSubview(sortView);
}

void KXFlightListViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    std::string from = orgCity ? orgCity->cityName.value_or("") : "";
    std::string to = dstCity ? dstCity->cityName.value_or("") : "";
    setTitle(from + "-" + to);
    auto day = DVDateFormatrer::dateFromStringFormat(startDate, "yyyy-MM-dd");
    // A start date that does not parse is shown as it came, and the search still goes out with it.
    dateView->dateLabel->setText(day ? timeDescription(*day) : startDate.value_or(""));
    searchflight();
}

// Starts the day from nothing. The old request is cancelled before the list is cleared, and the
// page state is reset before updateFooter, which reads it through hasMorePages and so hides the
// footer.
void KXFlightListViewController::searchflight() {
    if (searchRequest) searchRequest->cancel();
    searchRequest.reset();
    flightList.clear();
    loadedPages = 0;
    totalCount.reset();
    loadAllPages = false;
    tableView->reloadData();
    updateFooter();
    auto request = KXFlightSearchRequest::create();
    request->flightDate = startDate;
    request->startCityId = orgCity ? orgCity->code : std::nullopt;
    request->endCityId = dstCity ? dstCity->code : std::nullopt;
    request->cabinType = cabinTypeArray();
    searchRequest = request;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightSearchResponse>();
            if (reply) totalCount = reply->totalCount;
            showResult(reply ? reply->flightList : std::nullopt, error, true);
        });
}

// Counts 20 flights to a page. With a total of 45, pages 1 and 2 leave more to load (20 < 45, 40 <
// 45) and page 3 does not (60). Before the first page has arrived, or without a total, the answer
// is no, which also stops loadNextPage.
bool KXFlightListViewController::hasMorePages() const {
    return loadedPages > 0 && totalCount && loadedPages * 20 < *totalCount;
}

// Scrolling calls this many times near the end of the list, so the guard has to turn away calls
// made while a page is under way.
void KXFlightListViewController::loadNextPage() {
    if (isLoading || !hasMorePages()) return;
    // Each page is a new request, so it goes with a fresh envelope.
    auto request = KXFlightSearchRequest::create();
    request->flightDate = startDate;
    request->startCityId = orgCity ? orgCity->code : std::nullopt;
    request->endCityId = dstCity ? dstCity->code : std::nullopt;
    request->cabinType = cabinTypeArray();
    // The first search leaves pageNo unset; with one page loaded this asks for page 2.
    request->pageNo = loadedPages + 1;
    searchRequest = request;
    footerView->setHidden(false);
    footerView->startLoadMore();
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightSearchResponse>();
            // A later page without a total keeps the one already known, since losing it would end
            // the paging.
            if (reply && reply->totalCount) totalCount = reply->totalCount;
            showResult(reply ? reply->flightList : std::nullopt, error, false);
        },
        BusyOptions{false});
}

// Common end of the first and the later pages. On an error loadedPages stays as it was; on success
// it grows even when the page is empty, because it counts answered requests and not flights.
void KXFlightListViewController::showResult(
    const std::optional<std::vector<std::shared_ptr<KXProductListSummary>>>& list,
    const std::optional<fnd::Error>& error, bool firstPage) {
    std::vector<std::shared_ptr<KXFlightListSummary>> flights;
    // The reply lists the general product type; entries that are null or not flights are dropped
    // by the cast, so the sort can follow the pointers without a check.
    if (list)
        for (const auto& entry : *list)
            if (auto flight = std::dynamic_pointer_cast<KXFlightListSummary>(entry)) flights.push_back(flight);
    if (error) {
        loadAllPages = false;
        if (!firstPage) totalCount.reset();  // a failed later page ends the paging; the day can be searched again
        ui::AlertView::createWith("提示", error->domain, {}, "确定")->show();
    } else {
        ++loadedPages;
        if (firstPage && flights.empty()) ui::AlertView::createWith("提示", "暂无可售航班信息", {}, "确定")->show();
        if (!firstPage && flights.empty()) totalCount.reset();  // the server has no more
    }
    // The new page is sorted in with the earlier ones, so its flights may appear anywhere in the
    // table and the whole table is reloaded.
    flightList.insert(flightList.end(), flights.begin(), flights.end());
    sortFlights();
    tableView->reloadData();
    updateFooter();
    // Continues the chain begun by a sort tap until the last page is in. It goes on only if
    // isLoading is already false here, as loadNextPage returns otherwise.
    if (loadAllPages && hasMorePages()) loadNextPage();
}

// While a page is loading and more remain, the footer's loading state is left running. Once all
// pages are in, the footer stays visible under a filled list and is hidden under an empty one.
void KXFlightListViewController::updateFooter() {
    if (hasMorePages()) {
        footerView->setHidden(false);
        if (!isLoading) footerView->stopLoadMore();
    } else {
        footerView->setHidden(flightList.empty());
        footerView->stopLoadMore();
    }
}

// The stable sort leaves flights with the same price or time in the order they had.
void KXFlightListViewController::sortFlights() {
    bool ascending = selectedSort == 1 ? priceAscendSort : timeAscendSort;
    if (selectedSort == 1)
        std::stable_sort(flightList.begin(), flightList.end(), [ascending](const auto& a, const auto& b) {
            // Descending swaps the operands instead of negating the result: !(a < b) would be true
            // for equal prices and break the strict ordering std::stable_sort requires.
            return ascending ? a->price < b->price : b->price < a->price;
        });
    else
        std::stable_sort(flightList.begin(), flightList.end(), [ascending](const auto& a, const auto& b) {
            double ta = a->startTimestamp(), tb = b->startTimestamp();
            return ascending ? ta < tb : tb < ta;
        });
}

// A tap on the current key reverses its direction, a tap on the other key switches to it. From the
// start, price gives ascending, price again descending, then departure and price once more gives
// descending still.
void KXFlightListViewController::didchangeSelectValue(RWSegmentControl& control) {
    int tapped = control.currentIndex;
    if (tapped < 0) return;
    // With nothing to sort only the key is stored; showResult sorts by it when flights arrive, and
    // no direction is turned.
    if (flightList.empty()) {
        selectedSort = tapped;
        return;
    }
    if (tapped == selectedSort) {
        if (tapped == 1)
            priceAscendSort = !priceAscendSort;
        else
            timeAscendSort = !timeAscendSort;
    } else {
        selectedSort = tapped;
        // The first sort by price is ascending; a key switched back to keeps its last direction,
        // as its arrow does.
        if (tapped == 1 && !priceSortUsed) priceAscendSort = true;
    }
    if (tapped == 1) priceSortUsed = true;
    sortFlights();
    tableView->reloadData();
    // A sort covers the whole day: the pages still on the server come first.
    if (hasMorePages()) {
        loadAllPages = true;
        loadNextPage();
    }
}

// The new text becomes both the label and startDate, which the next move parses again, so
// timeDescription has to keep giving yyyy-MM-dd. A date that does not parse leaves everything
// unchanged.
void KXFlightListViewController::moveDay(double seconds) {
    auto day = DVDateFormatrer::dateFromStringFormat(startDate, "yyyy-MM-dd");
    if (!day) return;
    fnd::Date target = day->addingTimeInterval(seconds);
    std::string text = timeDescription(target);
    startDate = text;
    dateView->dateLabel->setText(text);
    searchflight();
}

void KXFlightListViewController::searchLastDayFlight() {
    auto day = DVDateFormatrer::dateFromStringFormat(startDate, "yyyy-MM-dd");
    if (!day) return;
    fnd::Date d = day->addingTimeInterval(-86400);
    // Taking a day off and adding it back leaves the start of the shown day, so the step back is
    // allowed only while that day is still to come: from tomorrow to today, but not from today to
    // yesterday.
    if (fnd::Date::now() < d.addingTimeInterval(86400)) moveDay(-86400);
}

void KXFlightListViewController::searchNextDayFlight() { moveDay(86400); }

std::shared_ptr<ui::TableViewCell> KXFlightListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    auto cell = std::static_pointer_cast<KXFlightListCell>(table.dequeueReusableCell(kFlightCellId));
    cell->delegate = weakSelf<KXFlightListViewController>();
    // Each flight is a section with a single row, so the section and not the row is the index into
    // flightList.
    if (ip.section >= 0 && ip.section < static_cast<int>(flightList.size()))
        cell->setFlight(flightList[static_cast<size_t>(ip.section)]);
    cell->setSeparatorLeftInset(0);
    return cell;
}

double KXFlightListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 80 * MainScreen::factor();
}

void KXFlightListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section < 0 || ip.section >= static_cast<int>(flightList.size())) return;
    didSelectFlight(flightList[static_cast<size_t>(ip.section)]);
}

// The flight is passed on only for a one-way trip. For a round trip the return list opens with the
// two cities exchanged and backDate as its day.
void KXFlightListViewController::didSelectFlight(const std::shared_ptr<KXFlightListSummary>& flight) {
    auto nav = navigationController();
    if (!nav) return;
    if (singleWay) {
        auto cabins = KXFlightCabinListViewController::create();
        cabins->flightSummary = flight;
        cabins->type = cabin ? cabin->type : 0;
        cabins->startDate = startDate;
        cabins->navbarTheme = navbarTheme;
        nav->pushViewController(cabins, true);
        return;
    }
    auto back = KXFlightBackListViewController::create();
    back->orgCity = dstCity;
    back->dstCity = orgCity;
    back->startDate = backDate;
    back->navbarTheme = navbarTheme;
    nav->pushViewController(back, true);
}

// Hiding moves the bar 64 points down. At a factor of 1 in a view 504 high, its top goes from 456
// to 520, below the bottom edge.
void KXFlightListViewController::showSortBar(bool shown) {
    const double f = MainScreen::factor();
    double h = view()->bounds().height();
    double y = shown ? h - kSortBarHeight * f : h - kSortBarHeight * f + 64;
    auto frame = sortView->frame();
    // Scroll events call this repeatedly; a bar already given this position needs no new
    // animation. The exact comparison works because both values come from the same expression.
    if (frame.y() == y) return;
    ui::View::animate(0.3, [this, frame, y] {
        sortView->setFrame(gfx::Rect{frame.x(), y, frame.width(), frame.height()});
    });
    tableView->scrollIndicatorInsets = shown ? gfx::EdgeInsets{0, 0, kSortBarHeight * f, 0} : gfx::EdgeInsets{};
}

void KXFlightListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    double y = scroll.contentOffset().y;
    if (scroll.isDragging() && y > lastOffsetY) showSortBar(false);
    // The clamp ignores the pull beyond the top. With no inset, a pull to -50 stores 0, so the way
    // back through -30 does not count as scrolling down and the bar stays.
    lastOffsetY = std::max(y, -scroll.contentInset().top);
    // The next page comes as the end of the list nears.
    if (y + scroll.bounds().height() > scroll.contentSize().height - 160) loadNextPage();
}

// If the list glides on after the finger lifts, the bar waits for scrollViewDidEndDecelerating, so
// it returns once the list rests.
void KXFlightListViewController::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) showSortBar(true);
}

void KXFlightListViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { showSortBar(true); }

// Overrides the step to the cabin list: whatever flight is tapped, the user gets the notice and
// then goes back one screen.
void KXFlightBackListViewController::didSelectFlight(const std::shared_ptr<KXFlightListSummary>&) {
    auto weak = weakSelf<KXFlightBackListViewController>();
    auto alert = ui::AlertView::createWith("", "您选择的往返航班不支持在同一订单中预订，建议您分开下单或选择其他航班",
                                           {}, std::nullopt, {"确定"});
    // The weak pointer lets the controller go away while the alert is open; the completion then
    // does nothing.
    alert->showWithCompletion([weak](ui::AlertView&, int) {
        auto self = weak.lock();
        if (!self) return;
        if (auto nav = self->navigationController()) nav->popViewController(true);
    });
}
