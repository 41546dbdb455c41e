/*
 * Shows a hotel's reviews in a table and loads them page by page. viewDidLoad asks for the first
 * page, and scrolling to the bottom goes through reloadMoreData to loadReviewData for the next
 * one. A reply ends either in updateViewWithNewReview, which appends the reviews and reloads the
 * table, or in pageFailed, which leaves the data alone. The loading flag allows one request at a
 * time, and pageNumber is raised before a request and taken back if it brings nothing. Reviews and
 * page state live apart from the views, so they survive when the views are dropped.
 */
#include "hotel/review/KXHotelReviewViewController.h"

#include <cstdio>

#include "HttpKit/Hotel/KXHotelCommentReuqest.h"
#include "HttpKit/Hotel/KXHotelInfoDetail.h"
#include "hotel/review/KXHotelReviewCells.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"

KXHotelReviewViewController::KXHotelReviewViewController() { pageName = "PageKXHotelReviewViewController"; }

// A request still under way has no one left to answer, so it is cancelled.
KXHotelReviewViewController::~KXHotelReviewViewController() {
    if (commentRequest) commentRequest->cancel();
}

void KXHotelReviewViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    buildViews();
}

void KXHotelReviewViewController::buildViews() {
    auto v = view();
    auto me = weakSelf<KXHotelReviewViewController>();
    tableView = ui::TableView::create(gfx::Rect{10, 10, 300, v->bounds().height() - 10}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    tableView->showsHorizontalScrollIndicator = false;
    // Table and data source are linked through a weak reference, so the table does not keep its
    // controller alive.
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->testId = "hotel.reviews";
    footer = std::make_shared<KXTableViewFooterView>(gfx::Rect{0, 0, 320, 48});
    tableView->setTableFooterView(footer);
    v->addSubview(tableView);
}

void KXHotelReviewViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel_review"));
    // A view built again after a memory warning shows what was loaded.
    if (commentRequest) return;
    loadReviewData();
}

void KXHotelReviewViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // Only the views of an off-screen page go. The reviews, the summary and the request stay, and
    // the request's existence later tells viewDidLoad not to load again.
    if (isViewLoaded() && !view()->window()) {
        tableView.reset();
        footer.reset();
        setView(nullptr);
    }
}

// ---- Loading

void KXHotelReviewViewController::loadReviewData() {
    // One request object serves all pages, so a second call during a load would overwrite the page
    // number of the first.
    if (loading) return;
    loading = true;
    if (!commentRequest) commentRequest = KXHotelCommentReuqest::create();
    commentRequest->HotelID = hotelInfo ? hotelInfo->productId : std::nullopt;
    commentRequest->page = pageNumber;
    // Both callbacks hold the controller weakly: the controller owns the request, and a strong
    // capture would make the two keep each other alive.
    std::weak_ptr<KXHotelReviewViewController> weak = weakSelf<KXHotelReviewViewController>();
    // A reply handled by the app (-1, 918) or a cancelled send brings no page.
    commentRequest->endedSilently = [weak](SilentEnd, int64_t) {
        if (auto me = weak.lock()) me->pageFailed(std::nullopt);
    };
    commentRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto me = weak.lock();
        if (!me) return;
        auto reply = r.as<KXHotelCommentResponse>();
        // A refused page keeps the scores and reviews shown.
        if (!reply || error) {
            me->pageFailed(error);
            return;
        }
        // The summary is replaced before the list is updated, because the table reload at the end
        // of that update reads both.
        me->hotelReview = reply->hotelReview;
        me->updateViewWithNewReview(reply->reviewList);
    });
}

// Shared by refused and silently ended requests; only the former can pass an error, whose domain
// text is shown as a toast. Unlike an empty page, a failure does not set ended. If page 3 fails,
// pageNumber returns to 2 and the next attempt raises it to 3 again.
void KXHotelReviewViewController::pageFailed(const std::optional<fnd::Error>& error) {
    loading = false;
    if (footer) footer->stopLoadMore();
    // The next scroll to the bottom asks for the same page again.
    if (pageNumber > 1) --pageNumber;
    if (error && !error->domain.empty()) ui::Hud::showToast(error->domain);
}

void KXHotelReviewViewController::updateViewWithNewReview(
    const std::optional<std::vector<std::shared_ptr<KXHotelReviewDetail>>>& list) {
    loading = false;
    // The footer and the table can be null here, since a memory warning may have dropped the views
    // while the request was running. The data is stored all the same.
    if (footer) footer->stopLoadMore();
    if (list && !list->empty()) {
        reviewList.insert(reviewList.end(), list->begin(), list->end());
    } else if (pageNumber > 1) {
        // Only a page that brought reviews moves the list on.
        --pageNumber;
        ended = true;
    }
    if (tableView) tableView->reloadData();
}

// Asks for the next page if no load is running and the summary counts more reviews than are held.
// With 10 held and a count of 23 it loads page 2; with 23 held it stops. Without a summary the
// count is 0 and nothing is requested.
void KXHotelReviewViewController::reloadMoreData() {
    if (loading || ended) return;
    const uint64_t count = hotelReview ? static_cast<uint64_t>(hotelReview->ratingCount) : 0;
    if (static_cast<uint64_t>(reviewList.size()) >= count) return;
    if (footer) footer->startLoadMore();
    // Has to come before loadReviewData(), which copies pageNumber into the request.
    ++pageNumber;
    loadReviewData();
}

void KXHotelReviewViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    const double y = scroll.contentOffset().y;
    const double height = scroll.contentSize().height;
    // The bottom is reached when the offset equals the content height less the visible height:
    // content of 1000 in a frame of 400 gives 600. Both sides are compared as floats, so that tiny
    // differences between doubles do not hide the end. Content shorter than the page never
    // triggers a load.
    if (static_cast<float>(y) >= static_cast<float>(height - scroll.frame().height()) &&
        height >= view()->bounds().height())
        reloadMoreData();
}

// ---- Table

int KXHotelReviewViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // Section 0 holds the overall score and the category scores, section 1 the reviews.
    return section == 0 ? 2 : static_cast<int>(reviewList.size());
}

std::shared_ptr<ui::TableViewCell> KXHotelReviewViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& ip) {
    std::shared_ptr<KXHotelInfoCell> cell;
    if (ip.section == 0 && ip.row == 0) {
        // A reused cell is taken if there is one of the right type, otherwise a new one is made
        // under the same identifier. The same pattern serves all three kinds of cell.
        auto summary =
            std::dynamic_pointer_cast<KXHotelReviewSummaryCell>(table.dequeueReusableCell("reviewSummaryCellId"));
        if (!summary)
            summary = std::make_shared<KXHotelReviewSummaryCell>(ui::TableViewCellStyle::Value1, "reviewSummaryCellId");
        char buf[48];
        // Before the first reply there is no summary and the score reads 0.0.
        std::snprintf(buf, sizeof buf, "评分%.1f分", hotelReview ? hotelReview->RatingAll : 0.0);
        summary->textLabel()->setText(buf);
        cell = summary;
    } else if (ip.section == 0) {
        auto service =
            std::dynamic_pointer_cast<KXHotelReviewServiceCell>(table.dequeueReusableCell("reviewServiceCellId"));
        if (!service)
            service =
                std::make_shared<KXHotelReviewServiceCell>(ui::TableViewCellStyle::Default, "reviewServiceCellId");
        service->setHotelReview(hotelReview);
        cell = service;
    } else {
        auto detail =
            std::dynamic_pointer_cast<KXHotelReviewDetailCell>(table.dequeueReusableCell("reviewDetailCellId"));
        if (!detail)
            detail = std::make_shared<KXHotelReviewDetailCell>(ui::TableViewCellStyle::Default, "reviewDetailCellId");
        if (ip.row >= 0 && ip.row < static_cast<int>(reviewList.size()))
            detail->setHotelReviewDetail(reviewList[static_cast<size_t>(ip.row)]);
        cell = detail;
    }
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->setHiddenLine(true);
    return cell;
}

// The two fixed rows have set heights. A review row is its text height plus 54: the text starts at
// y 50 in the cell, which leaves 4 below it. A text 30 high gives a row of 84. A row outside the
// list or a review without text gets just the 54.
double KXHotelReviewViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 0) return ip.row == 0 ? 44 : 78;
    if (ip.row < 0 || ip.row >= static_cast<int>(reviewList.size())) return 54;
    const auto& review = reviewList[static_cast<size_t>(ip.row)];
    return KXHotelReviewDetailCell::contentHeight(review ? review->Content.value_or("") : "") + 54;
}

// A transparent strip, as high as heightForFooterInSection() reports, that separates the sections.
std::shared_ptr<ui::View> KXHotelReviewViewController::viewForFooterInSection(ui::TableView& table, int) {
    auto v = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 10});
    v->setBackgroundColor(gfx::Color::clear());
    return v;
}

void KXHotelReviewViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}
