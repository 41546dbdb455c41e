/*
 * Lists the products of an order page by page and opens the comment form for the one tapped.
 * loadList() asks for the page in pageNumber, and its answer adds to dataList, or replaces it
 * after readAgain(), before the table is reloaded. A load-more footer raises pageNumber and calls
 * loadList() again, and a page that brings nothing takes that step back. When the form reports
 * that its comment has ended, the list is read again from the first page. orderCode has to be set
 * before the view loads, since viewDidLoad() sends the first request.
 */
#include "mall/comment/KXCommentAddOneStepViewController.h"

#include <utility>

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/comment/KXCommentAddSecondStepViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"

namespace {
constexpr const char* kOneStepCellId = "commentProductCell";
constexpr const char* kOneStepPage = "PageKXCommentAddOneStepViewController";
}  // namespace

KXCommentAddOneStepViewController::KXCommentAddOneStepViewController() { setTitle("发表评价"); }

KXCommentAddOneStepViewController::~KXCommentAddOneStepViewController() {
    // The reply handlers use this controller, so a request still running is stopped when the
    // screen goes away.
    if (listReq) listReq->cancel();
}

void KXCommentAddOneStepViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setDataSource(weakSelf<KXCommentAddOneStepViewController>());
    tableView->setDelegate(weakSelf<KXCommentAddOneStepViewController>());
    // cellForRowAtIndexPath() casts what it dequeues to this type without a check, so the id must
    // stay registered with this cell class.
    tableView->registerCell(kOneStepCellId, [] { return KXCommentAddOneStepCell::create(kOneStepCellId); });
    v->addSubview(tableView);
}

void KXCommentAddOneStepViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kOneStepPage;
    pageNumber = 1;
    pageSize = 20;
    loadList();
}

void KXCommentAddOneStepViewController::loadList() {
    if (!listReq) listReq = KXCommentAddOneStepReq::create();
    // One request object serves all pages. The page under way is stopped before the fields change,
    // so two answers cannot both add rows.
    listReq->cancel();
    listReq->pageNo = std::to_string(pageNumber);
    listReq->pageSize = std::to_string(pageSize);
    listReq->orderCode = orderCode;
    sendBusy(
        listReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCommentAddOneStepResponse>();
            // A failed page shows no message: the list keeps what it had.
            const bool answered = reply && !error;
            // The exchange stands first so that the flag is cleared even if this answer failed;
            // otherwise a later page would wipe the rows instead of adding to them.
            if (std::exchange(replaceRows_, false) && answered) dataList.clear();
            if (answered) dataList.insert(dataList.end(), reply->dataList.begin(), reply->dataList.end());
            totalCount = reply ? reply->totalCount : 0;
            // Only a page that brought products moves the list on.
            const bool brought = answered && !reply->dataList.empty();
            // Takes back the step the footer made: if page 3 fails, pageNumber returns to 2 and
            // the next pull asks for 3 again. Page 1 has no step to take back.
            if (!brought && pageNumber > 1) --pageNumber;
            tableView->reloadData();
            // The footer is made once, when the order first proves to hold more than one page of
            // 20; isCreatFresh keeps later answers from attaching another.
            if (totalCount > 20 && !isCreatFresh) {
                isCreatFresh = true;
                loadMore =
                    ui::RefreshFooter::attachTo(tableView, [weak = weakSelf<KXCommentAddOneStepViewController>()] {
                        auto self = weak.lock();
                        if (!self) return;
                        self->pageNumber += 1;
                        self->loadList();
                    });
            }
            if (loadMore) {
                // Every product the order counts is shown, or a page brought none: the list has ended.
                if (answered && (!brought || static_cast<int64_t>(dataList.size()) >= totalCount)) {
                    loadMore->endRefreshingWithNoMoreData();
                } else {
                    // After readAgain() a list that had reached its end may be back to its first
                    // page, so the end mark is lifted. A failed page leaves the mark alone and
                    // just stops the spinner.
                    if (answered) loadMore->resetNoMoreData();
                    loadMore->endRefreshing();
                }
            }
        });
    // A page ended without its reply (-1, 918) brought nothing either; a cancelled one gave way to
    // the next load.
    whenEndedSilently(listReq, self(), [this](SilentEnd why, int64_t) {
        // By now pageNumber already belongs to the load that took over, so stepping back here
        // would make that load's page be asked for twice.
        if (why == SilentEnd::Cancelled) return;
        if (pageNumber > 1) --pageNumber;
        if (loadMore) loadMore->endRefreshing();
    });
}

void KXCommentAddOneStepViewController::readAgain() {
    pageNumber = 1;
    // The old rows stay on screen until the answer comes; emptying dataList here would lose them
    // if the request failed.
    replaceRows_ = true;
    loadList();
}

std::shared_ptr<ui::TableViewCell> KXCommentAddOneStepViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& ip) {
    auto cell = std::static_pointer_cast<KXCommentAddOneStepCell>(table.dequeueReusableCell(kOneStepCellId));
    cell->delegate = weakSelf<KXCommentAddOneStepViewController>();
    // A row outside the data leaves the dequeued cell as it is instead of reading past the vector.
    if (ip.row >= 0 && ip.row < static_cast<int>(dataList.size()))
        cell->setGoodsInfo(dataList[static_cast<size_t>(ip.row)]);
    return cell;
}

void KXCommentAddOneStepViewController::didSendCommentWithModel(
    const std::shared_ptr<KXCommentAddOneStepModel>& model) {
    auto next = KXCommentAddSecondStepViewController::create();
    next->setInfoModel(model);
    // Whether the comment was stored shows here, also when the member came back before it was.
    next->commentEnded = [weak = weakSelf<KXCommentAddOneStepViewController>()](bool) {
        if (auto self = weak.lock()) self->readAgain();
    };
    if (auto nav = navigationController()) nav->pushViewController(next, true);
}
