/*
 * Shows the goods of a flash-sale activity page by page under a time strip, and adds or cancels
 * reminders. Requests for goods go out through getData and come back in handleGoods, which appends
 * a page or, after a reminder change, gathers new copies of the loaded pages and swaps them in at
 * the end. pageNo, isRemindReq and rereadPage together decide which page is asked for, so they
 * must be right before getData is called. viewDidLoad sends the first request, so an activity set
 * before the view loads gives that request its id.
 */
#include "mall/seckill/KXSeckillGoodsListViewController.h"

#include "HttpKit/Mall/KXSeckillAddRemindReq.h"
#include "HttpKit/Mall/KXSeckillCancelRemindReq.h"
#include "HttpKit/Mall/KXSeckillGoodsListRequest.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/product/KXProductDetailViewController.h"
#include "mall/seckill/KXSeckillTimeView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"

KXSeckillGoodsListViewController::~KXSeckillGoodsListViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    // Each request is created on first use, so any of them may still be null here.
    for (auto r : {std::static_pointer_cast<RWBaseRequest>(secKillGoodsListReq),
                   std::static_pointer_cast<RWBaseRequest>(secKillAddRemindReq),
                   std::static_pointer_cast<RWBaseRequest>(secKillCancelRemindReq)})
        if (r) r->cancel();
}

void KXSeckillGoodsListViewController::loadView() {
    RKPageContentViewController::loadView();
    auto v = view();
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    const double w = v->bounds().width();
    // 35 points on a screen 320 wide, about 41 on one of 375; the table starts right below the
    // strip.
    const double stripHeight = MainScreen::bounds().width() / 320.0 * 35;
    timeView = std::make_shared<KXSeckillTimeView>(gfx::Rect{0, 0, w, stripHeight});
    timeView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin;
    v->addSubview(timeView);
    tableView = std::make_shared<ui::TableView>(gfx::Rect{0, stripHeight, w, v->bounds().height() - stripHeight},
                                                ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;
    auto me = self<KXSeckillGoodsListViewController>();
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    v->addSubview(tableView);
}

void KXSeckillGoodsListViewController::viewDidLoad() {
    RKPageContentViewController::viewDidLoad();
    pageNo = 1;
    pageSize = 20;
    isLoading = addRemindIsLoading = isRemindReq = false;
    tableView->setTableFooterView(std::make_shared<ui::View>());
    std::weak_ptr<KXSeckillGoodsListViewController> weak = weakSelf<KXSeckillGoodsListViewController>();
    // Footer and header are both attached before the first getData, because handleGoods ends the
    // refreshing of both. Their callbacks hold the controller weakly and so do not keep it alive.
    loadMoreFooter = ui::RefreshFooter::attachTo(tableView, [weak] {
        if (auto me = weak.lock()) me->getMoreSeckillGoodsListData();
    });
    refreshHeader = ui::RefreshHeader::attachTo(tableView, [weak] {
        if (auto me = weak.lock()) me->reloadData();
    });
    getData();
    if (activity) {
        timeView->setTimeEndCallback(timeEndCallback);
        timeView->setActivity(activity);
    }
    fnd::NotificationCenter::defaultCenter().addObserver(self(), ui::kApplicationDidBecomeActiveNotification,
                                                         [weak](const fnd::Notification&) {
                                                             if (auto me = weak.lock()) me->applicationDidRestore();
                                                         });
}

void KXSeckillGoodsListViewController::getData() {
    if (!secKillGoodsListReq) secKillGoodsListReq = KXSeckillGoodsListRequest::create();
    auto user = KXUserInfo::getUserInfo();
    // With no user, or a user without an id, the request carries an empty userId.
    secKillGoodsListReq->userId = user && user->userId ? *user->userId : std::string();
    // After a reminder change every loaded page is read again, one page at a time (a server may cap
    // the page size), so no row is lost.
    if (isRemindReq && rereadPage < 1) {
        // 0 means that no re-read is running. The first call starts at page 1; the calls that
        // handleGoods makes find a higher number and carry on from it.
        rereadPage = 1;
        rereadRows.clear();
    }
    secKillGoodsListReq->pageNo = std::to_string(isRemindReq ? rereadPage : pageNo);
    secKillGoodsListReq->pageSize = std::to_string(pageSize);
    secKillGoodsListReq->activityId = activity ? activity->activityId : std::nullopt;
    secKillGoodsListReq->jsonDictionary.reset();
    isLoading = true;
    sendBusy(
        secKillGoodsListReq, self(), [this](bool b) { isLoading = b; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            handleGoods(r.as<KXSeckillGoodsListResponse>());
        });
}

void KXSeckillGoodsListViewController::handleGoods(const std::shared_ptr<KXSeckillGoodsListResponse>& reply) {
    // A missing reply and a status other than 200 both count as failed.
    const bool good = reply && reply->status == 200;
    const bool firstPage = pageNo == 1;
    const bool laterPage = !isRemindReq && !firstPage;
    const bool laterPageFailed = laterPage && !good;
    if (isRemindReq) {
        if (good) {
            rereadRows.insert(rereadRows.end(), reply->dataList.begin(), reply->dataList.end());
            // With pageNo at 3, pages 1, 2 and 3 are read in turn, and only then do the collected
            // rows replace dataArr. An empty page ends the round early, as nothing is expected
            // after it.
            if (rereadPage < pageNo && !reply->dataList.empty()) {
                ++rereadPage;
                getData();
                return;
            }
            dataArr = std::move(rereadRows);
        }
        // The rows stay as they were when the list could not be read again.
        isRemindReq = false;
        rereadPage = 0;
        rereadRows.clear();
    } else if (reply) {
        dataArr.insert(dataArr.end(), reply->dataList.begin(), reply->dataList.end());
    }
    tableView->reloadData();
    // When page 3 was asked for and brought no rows, pageNo goes back to 2. It thus also stays the
    // right upper limit for a later re-read.
    const bool brought = reply && !reply->dataList.empty();
    // A later page that could not be read is asked for again by the next load-more; one that
    // brought nothing ends the list without moving it on.
    if (laterPage && !brought) --pageNo;
    if (!laterPageFailed) loadMoreFooter->setHidden(!brought);
    loadMoreFooter->endRefreshing();
    isLoading = false;
    refreshHeader->endRefreshing();
    // Also reached after a re-read if only one page was loaded.
    if (firstPage && good) refreshActivity(reply->activity);
}

// Takes over the activity that came with the first page, hands it to the time strip and tells the
// owner. A reply without one keeps the present activity. The strip gets its callback before the
// activity, in the same order as in viewDidLoad.
void KXSeckillGoodsListViewController::refreshActivity(const std::shared_ptr<KXSeckillActivityModel>& a) {
    if (!a) return;
    activity = a;
    timeView->setTimeEndCallback(timeEndCallback);
    timeView->setActivity(a);
    if (pulldownCallback) pulldownCallback(a);
}

void KXSeckillGoodsListViewController::getMoreSeckillGoodsListData() {
    // While a load is running only the footer is released; raising pageNo now would move it past a
    // page that has not arrived.
    if (isLoading) {
        loadMoreFooter->endRefreshing();
        return;
    }
    pageNo += 1;
    getData();
    // Ended without a reply (cancelled, or answered by the app itself): the same page comes next.
    const int64_t asked = pageNo;
    whenEndedSilently(secKillGoodsListReq, self(), [this, asked](SilentEnd, int64_t) {
        // pageNo differs if handleGoods has already taken it back or reloadData has set it to 1,
        // and must not be lowered again then. If page 4 ends silently, pageNo returns to 3 and the
        // next load-more asks for 4 once more.
        if (pageNo != asked) return;
        --pageNo;
        loadMoreFooter->endRefreshing();
    });
}

// Starts over from page 1 with an empty table. An unfinished re-read is dropped before getData
// runs, which would otherwise take the page from rereadPage and have the reply handled as part of
// that round.
void KXSeckillGoodsListViewController::reloadData() {
    pageNo = 1;
    isRemindReq = false;
    rereadPage = 0;
    rereadRows.clear();
    dataArr.clear();
    tableView->reloadData();
    getData();
}

// Runs each time the application becomes active. A page that is not on screen keeps its rows and
// its page count.
void KXSeckillGoodsListViewController::applicationDidRestore() {
    // The page on screen: a neighbour the pager keeps ready beside it is in the window too.
    if (isViewLoaded() && view()->window() && isViewVisible()) reloadData();
}

std::shared_ptr<ui::TableViewCell> KXSeckillGoodsListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXLimitTimeBuyCell>(table.dequeueReusableCell(KXLimitTimeBuyCell::kReuseId));
    if (!cell) cell = KXLimitTimeBuyCell::create();
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    // Set on reused cells as well as new ones. The cell holds it weakly, so table and controller
    // do not keep each other alive through it.
    cell->delegate = std::static_pointer_cast<KXLimitTimeBuyCellDelegate>(self<KXSeckillGoodsListViewController>());
    cell->setCellInfoWithModelAndActivityStatus(dataArr[static_cast<size_t>(ip.row)],
                                                activity ? activity->activityStatus : std::nullopt);
    return cell;
}

// Used by the row tap and by the action button. A null row, which rowOf returns when it finds no
// product, opens nothing.
void KXSeckillGoodsListViewController::openDetail(const std::shared_ptr<KXSeckillGoodsListModel>& row) {
    if (!row) return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = row->productCode;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KXSeckillGoodsListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, false);
    if (ip.row >= 0 && ip.row < static_cast<int>(dataArr.size())) openDetail(dataArr[static_cast<size_t>(ip.row)]);
}

// Finds the product at the moment of the tap: the button's parent must be the cell, and the cell's
// present index path gives the row. No index is stored in the button, so this also holds for
// reused cells. Returns null if a step fails or the row lies outside dataArr.
std::shared_ptr<KXSeckillGoodsListModel> KXSeckillGoodsListViewController::rowOf(ui::Button& button) const {
    auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(button.superview());
    if (!cell) return nullptr;
    auto ip = tableView->indexPathForCell(cell.get());
    if (!ip || ip->row < 0 || ip->row >= static_cast<int>(dataArr.size())) return nullptr;
    return dataArr[static_cast<size_t>(ip->row)];
}

void KXSeckillGoodsListViewController::actionWithBtn(ui::Button& button) { openDetail(rowOf(button)); }

// Called after adding and after cancelling, whatever the outcome, so that the rows take their
// reminder state from a new reply rather than from a guess. The flag is set first because getData
// chooses the page by it.
void KXSeckillGoodsListViewController::remindChanged() {
    isRemindReq = true;
    getData();
}

void KXSeckillGoodsListViewController::addRemindWithBtn(ui::Button& button) {
    // One flag guards adding and cancelling alike, so neither starts while the other is still
    // waiting.
    if (addRemindIsLoading) return;
    auto row = rowOf(button);
    if (!row) return;
    if (!secKillAddRemindReq) secKillAddRemindReq = KXSeckillAddRemindReq::create();
    secKillAddRemindReq->activityId = activity ? activity->activityId : std::nullopt;
    secKillAddRemindReq->productCode = row->productCode;
    secKillAddRemindReq->jsonDictionary.reset();
    addRemindIsLoading = true;
    sendBusy(
        secKillAddRemindReq, self(), [this](bool b) { addRemindIsLoading = b; },
        [this](const RequestResult&, const std::optional<fnd::Error>&) {
            addRemindIsLoading = false;
            remindChanged();
        });
}

void KXSeckillGoodsListViewController::cancelRemindWithBtn(ui::Button& button) {
    if (addRemindIsLoading) return;
    auto row = rowOf(button);
    if (!row) return;
    if (!secKillCancelRemindReq) secKillCancelRemindReq = KXSeckillCancelRemindReq::create();
    // The id is read from the loaded row, which adding a reminder does not change. A reminder just
    // added can therefore be cancelled by its id only once the re-read has brought the new row.
    secKillCancelRemindReq->setRemindId(std::to_string(row->remindId));
    secKillCancelRemindReq->jsonDictionary.reset();
    addRemindIsLoading = true;
    sendBusy(
        secKillCancelRemindReq, self(), [this](bool b) { addRemindIsLoading = b; },
        [this](const RequestResult&, const std::optional<fnd::Error>&) {
            addRemindIsLoading = false;
            remindChanged();
        });
}
