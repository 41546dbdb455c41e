/*
 * Shows a merchant's comments page by page, with a switch between two lists, a praise action and a
 * photo browser. loadData requests the page in currentIndex for the segment in SegmentedIndex, and
 * updateBusinessListData puts the answer into dataSource, where each comment is a table section of
 * its own. isNext tells them whether to append a page or start over, so it has to be set before
 * loadData is called. Praise changes the comment record in place and reloads the table, so the
 * rows redraw from the record.
 */
#include "local/merchant/CommentViewController.h"

#include <cstdio>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "core/views/ColorHex.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StarRatingView.h"

namespace {
constexpr const char* kCommentListCellId = "CommentCell";

std::string memberId() {
    auto user = KXUserInfo::getUserInfo();
    return user && user->userId ? *user->userId : std::string();
}
}  // namespace

CommentViewController::CommentViewController() { pageName = "PageCommentViewController"; }

CommentViewController::~CommentViewController() {
    // Cancelling ends the request's busy exchange, which takes the indicator away once.
    if (commnetRequest) commnetRequest->cancel();
    // A busy callback that fires during this loop can't erase from the vector: it goes through a
    // weak pointer, which no longer locks once destruction has begun.
    for (auto& r : praisesInFlight) r->cancel();
    if (baseTableView) {
        baseTableView->setDelegate({});
        baseTableView->setDataSource({});
    }
}

void CommentViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    setView(v);
}

void CommentViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    view()->setBackgroundColor(colorWithHexColorAlpha("f0f0f0", 1));
    loadNavTitleView();
    baseTableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    baseTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    baseTableView->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    baseTableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    baseTableView->setDataSource(weakSelf<CommentViewController>());
    baseTableView->setDelegate(weakSelf<CommentViewController>());
    baseTableView->testId = "comments.table";
    view()->addSubview(baseTableView);
    loadHeadView();
    currentIndex = 1;
    SegmentedIndex = 0;
    dataSource.clear();
    // This runs before the footer is attached, which is why the reply handlers test loadMoreFooter
    // for null.
    loadData();
    loadMoreFooter = ui::RefreshFooter::attachTo(baseTableView, [weak = weakSelf<CommentViewController>()] {
        auto me = weak.lock();
        if (!me) return;
        // No full page came in last, so there is nothing further to ask for and the spinner just
        // stops.
        if (!me->showsInfiniteScrolling) {
            me->loadMoreFooter->endRefreshing();
            return;
        }
        // Set before loadData, so the answer is appended and not taken for a new list.
        // currentIndex already points at the next page.
        me->isNext = true;
        me->loadData();
    });
    loadMoreFooter->setHidden(true);
}

void CommentViewController::loadNavTitleView() {
    segmentedControl = ui::SegmentedControl::create(std::vector<std::string>{"全部评论", "晒图"});
    const double w = adaptiveFontSize({150, 150, 165});
    segmentedControl->setFrame({view()->bounds().midX() - w / 2, 26, w, 30});
    segmentedControl->tintColor = colorFromHexText("0xb80000");
    segmentedControl->setSelectedSegmentIndex(0);
    segmentedControl->addTarget(self<CommentViewController>(), &CommentViewController::segmentedAction,
                                ui::ControlEvent::ValueChanged);
    segmentedControl->testId = "comments.segments";
    navigationItem()->setTitleView(segmentedControl);
}

void CommentViewController::loadHeadView() {
    const double w = MainScreen::bounds().width();
    auto head = ui::View::create(gfx::Rect{0, 0, w, 50});
    head->setBackgroundColor(gfx::Color::white());
    auto label = ui::Label::create(gfx::Rect{15, 0, w - 15, 45});
    label->setText("总体评价");
    label->setFont(gfx::Font::system(15));
    label->userInteractionEnabled = true;
    head->addSubview(label);
    const double stars = businessInfo ? businessInfo->AverageStars : 0;
    headerStars = ui::StarRatingView::create(gfx::Rect{80, 0, 100, 45}, gfx::imageNamed("star_n"),
                                             gfx::imageNamed("star_h"), 5, 3);
    headerStars->allowsFraction = true;
    headerStars->inputEnabled = false;
    headerStars->setBackgroundColor(gfx::Color::clear());
    headerStars->setRating(stars);
    head->addSubview(headerStars);
    headerScore = ui::Label::create(gfx::Rect{180, 0, 50, 50});
    headerScore->setBackgroundColor(gfx::Color::clear());
    headerScore->setFont(gfx::Font::system(13));
    char score[32];
    std::snprintf(score, sizeof score, "%.1f", stars);
    headerScore->setText(score);
    head->addSubview(headerScore);
    baseTableView->setTableHeaderView(head);
}

void CommentViewController::loadData() {
    // One list request runs at a time. The cancel comes before pageGeneration_ goes up, so a
    // cancel reported at once still carries the current number; that is why the endedSilently
    // handler tests for SilentEnd::Cancelled as well.
    if (commnetRequest) commnetRequest->cancel();
    commnetRequest = CommentListRequest::create();
    local::prepareMerchantQuery(*commnetRequest, CommentListRequest::kPath);
    commnetRequest->MerId = businessInfo ? businessInfo->MerId.value_or("") : "";
    commnetRequest->PageIndex = currentIndex;
    commnetRequest->PageSize = kPageSize;
    commnetRequest->Type = SegmentedIndex;
    commnetRequest->UserId = memberId();
    // Each load takes a new number and its callbacks compare it, so a late answer for the old
    // segment can't land in the new list.
    const uint64_t gen = ++pageGeneration_;
    std::weak_ptr<CommentViewController> weak = weakSelf<CommentViewController>();
    sendBusy(
        commnetRequest, self(), nullptr,
        [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto me = weak.lock();
            if (!me || gen != me->pageGeneration_) return;
            if (r.response && local::resultSucceeded(r.response->jsonDic)) {
                me->updateBusinessListData(CommentInfo::listFrom(local::arrayAt(r.response->jsonDic, "Data")),
                                           std::nullopt);
                return;
            }
            ui::Hud::showToast("获取评论信息失败");
            // No reply at all counts as an error, so the blank page offers its reload.
            std::optional<fnd::Error> failure = error;
            if (!r.response && !failure) failure = fnd::Error{"", 0};
            me->updateBusinessListData(std::nullopt, failure);
        },
        BusyOptions{!isNext});
    // A page that ended without an answer (-1, 918) stops the spinner and keeps its page number.
    auto ended = commnetRequest->endedSilently;
    // The handler already on the request is kept and called first, so whatever sendBusy may have
    // installed still runs. A cancelled load leaves the footer alone, because a replacement load
    // may be using it.
    commnetRequest->endedSilently = [weak, gen, ended](SilentEnd why, int64_t status) {
        if (ended) ended(why, status);
        auto me = weak.lock();
        if (!me || gen != me->pageGeneration_ || why == SilentEnd::Cancelled) return;
        if (me->loadMoreFooter) me->loadMoreFooter->endRefreshing();
    };
}

void CommentViewController::updateBusinessListData(const std::optional<std::vector<std::shared_ptr<CommentInfo>>>& list,
                                                   const std::optional<fnd::Error>& error) {
    if (loadMoreFooter) loadMoreFooter->endRefreshing();
    if (!isNext) dataSource.clear();
    const size_t count = list ? list->size() : 0;
    if (list) dataSource.insert(dataSource.end(), list->begin(), list->end());
    // Only a page that brought comments moves the list on.
    if (count > 0) ++currentIndex;
    // A short page is taken as the last. If kPageSize were 10, a page of 10 would keep the footer
    // and one of 7 would hide it; a list of exactly 20 would cost one more, empty page before the
    // footer goes.
    showsInfiniteScrolling = count >= static_cast<size_t>(kPageSize);
    if (loadMoreFooter) loadMoreFooter->setHidden(!showsInfiniteScrolling);
    // The blank page belongs to a first load; a further page that fails leaves the rows already
    // shown. Its reload can call loadData as it is, since a load without comments left
    // currentIndex unchanged.
    if (!isNext) {
        std::weak_ptr<CommentViewController> weak = weakSelf<CommentViewController>();
        configBlankPageHasDataHasErrorReloadButtonBlock(*view(), EaseBlankPageType::NoData, count > 0, error,
                                                        [weak](ui::View&) {
                                                            if (auto me = weak.lock()) me->loadData();
                                                        });
    }
    baseTableView->reloadData();
}

void CommentViewController::segmentedAction(ui::SegmentedControl& control) {
    // The paging state is put back before loadData reads it. The table is reloaded while empty, so
    // rows of the other segment do not stay visible during the request.
    SegmentedIndex = control.selectedSegmentIndex();
    isNext = false;
    currentIndex = 1;
    showsInfiniteScrolling = true;
    dataSource.clear();
    if (baseTableView) baseTableView->reloadData();
    loadData();
}

void CommentViewController::sendUserPraise(const std::shared_ptr<CommentInfo>& comment) {
    if (!comment) return;
    // Each praise runs to its end: a quick praise of another comment does not cancel this one.
    auto request = PraiseRequest::create();
    local::prepareMerchantQuery(*request, PraiseRequest::kPath);
    request->CommentId = comment->com_id;
    request->UserId = memberId();
    praiseRequest = request;
    // Held here until the busy callback reports the end, since praiseRequest is overwritten by the
    // next praise.
    praisesInFlight.push_back(request);
    std::weak_ptr<CommentViewController> weak = weakSelf<CommentViewController>();
    // The callbacks may live in the request itself, so a strong pointer to it inside one could
    // keep it from being freed.
    std::weak_ptr<PraiseRequest> weakRequest = request;
    sendBusy(
        request, self(),
        [weak, weakRequest](bool busy) {
            auto me = weak.lock();
            if (!me || busy) return;
            auto done = weakRequest.lock();
            std::erase_if(me->praisesInFlight, [&](const auto& r) { return r == done; });
        },
        [weak, comment](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            if (!me) return;
            if (r.response && local::resultSucceeded(r.response->jsonDic)) {
                // 0 marks the comment as praised, which bindComment shows as a selected button.
                // Adding 1 here spares fetching the list again: 4 likes read 5 after the reload.
                comment->is_favorite = 0;
                comment->likes += 1;
            } else {
                ui::Hud::showToast("点赞失败");
            }
            // Either way the row shows the record again: the count with its look, or the
            // open button after a refusal.
            if (me->baseTableView) me->baseTableView->reloadData();
        });
}

std::shared_ptr<ui::TableViewCell> CommentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<CommentCell>(table.dequeueReusableCell(kCommentListCellId));
    if (!cell) {
        cell = CommentCell::create(ui::TableViewCellStyle::Default, kCommentListCellId);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setDelegate(weakSelf<CommentViewController>());
    }
    std::weak_ptr<CommentViewController> weak = weakSelf<CommentViewController>();
    // Set on each call, for reused cells too. The count that PraiseClick has just written is
    // cleared until the answer comes and the reload fills it in.
    cell->setPraisedBlock([weak](const std::shared_ptr<CommentInfo>& comment, const std::shared_ptr<ui::Button>& btn) {
        auto me = weak.lock();
        if (!me) return;
        if (btn) btn->setTitleForState(std::string(), ui::ControlStateBit::Normal);
        me->sendUserPraise(comment);
    });
    if (ip.section >= 0 && ip.section < static_cast<int>(dataSource.size()))
        cell->bindDataWithCommentView(dataSource[static_cast<size_t>(ip.section)]);
    return cell;
}

double CommentViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The height comes from a fully bound cell, so it follows the same record the row will show.
    // Work added to binding therefore also runs when the table asks only for a height.
    auto cell = std::dynamic_pointer_cast<CommentCell>(cellForRowAtIndexPath(table, ip));
    return cell ? cell->cellHeight() : 0;
}

double CommentViewController::heightForHeaderInSection(ui::TableView&, int) { return adaptiveFontSize({6, 7, 8}); }

void CommentViewController::commentImageClick(const std::shared_ptr<CommentInfo>& comment, int64_t index) {
    if (!comment) return;
    photos.clear();
    // A missing photo still gets an entry, as index is the slot tapped in the cell and the
    // positions must agree. The whole of pics goes in, so the browser can show photos beyond the
    // cell's six thumbnails.
    for (const auto& p : comment->pics) photos.push_back(BrowserPhoto{gfx::Image(), p ? p->Url : std::nullopt});
    auto browser =
        PhotoBrowser::createViewer(weakSelf<CommentViewController>(), static_cast<size_t>(std::max<int64_t>(0, index)));
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

BrowserPhoto CommentViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    // An index past the end gives an empty photo instead of reading outside the list.
    return index < photos.size() ? photos[index] : BrowserPhoto{};
}
