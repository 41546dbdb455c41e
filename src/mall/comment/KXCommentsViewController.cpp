/*
 * Loads a product's comments page by page and shows them under a head row. viewDidLoad asks for
 * the first page; scrolling to the end goes through loadMoreData, which raises page and asks
 * again. Replies end in updateViewWithData, which appends the comments, decides whether more
 * remain, or shows the empty view when there is nothing to list. The fields page, hasMore and
 * isLoading tie these steps together, so they have to be changed in step. A tapped thumbnail fills
 * photoBrows, from which the photo browser then reads.
 */
#include "mall/comment/KXCommentsViewController.h"

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "mall/comment/KXCommentHeaderCell.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kCommentsHeaderCellId = "commentHeaderCell";
constexpr const char* kCommentsCommentCellId = "commentCell";

std::optional<std::string> commentsPictureAt(const fnd::Value& entry, const char* key) {
    const fnd::Value* v = entry.is_object() ? fnd::child(entry, key) : nullptr;
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}
}  // namespace

KXCommentsViewController::KXCommentsViewController() { setTitle("评价"); }

KXCommentsViewController::~KXCommentsViewController() {
    // The request's callbacks capture a bare this, so a request that may still be running is
    // cancelled before the object goes.
    if (commentsRequest) commentsRequest->cancel();
}

void KXCommentsViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setBackgroundView(nullptr);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, 320, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXCommentsViewController>());
    tableView->setDelegate(weakSelf<KXCommentsViewController>());
    v->addSubview(tableView);
}

void KXCommentsViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    getCommentsList();
}

const std::shared_ptr<KXNullView>& KXCommentsViewController::nullView() {
    // Made on first use, so a list that loads well has no such view. A tap asks again for the
    // current page, which is still 1 when the first load failed.
    if (!nullView_) {
        auto size = view()->bounds();
        nullView_ = KXNullView::create(gfx::Rect{0, 0, size.width(), size.height()});
        nullView_->addTarget(
            weakSelf<KXCommentsViewController>(),
            [weak = weakSelf<KXCommentsViewController>()](ui::Control&) {
                if (auto self = weak.lock()) self->getCommentsList();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView_);
    }
    return nullView_;
}

void KXCommentsViewController::getCommentsList() {
    commentsRequest = KXMallGetGoodsCommentRequest::create();
    commentsRequest->goods_id = goods_id;
    commentsRequest->page = page;
    commentsRequest->num_per_page = kPageSize;
    // Without a stored user the request goes out with its userid left unset.
    if (auto user = KXUserInfo::getUserInfo()) commentsRequest->userid = user->userId;
    sendBusy(
        commentsRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            std::vector<std::shared_ptr<KXMallGoodCommentInfo>> data;
            auto reply = result.as<KXMallGetGoodsCommentResponse>();
            bool ok = reply && reply->status == 200;
            if (ok) {
                data = reply->commentArray;
                // Stored before updateViewWithData runs, because hasMore is worked out from it
                // there.
                orderTotal = reply->commentTotal;
            }
            // A reply with a status other than 200 may come without an error. An empty Error
            // stands in for it, so that the failure is not taken for a product without comments.
            updateViewWithData(data, ok ? std::nullopt : error ? error : std::optional<fnd::Error>(fnd::Error{}));
        });
}

void KXCommentsViewController::updateViewWithData(const std::vector<std::shared_ptr<KXMallGoodCommentInfo>>& data,
                                                  const std::optional<fnd::Error>& error) {
    if (!data.empty()) {
        commentsList.insert(commentsList.end(), data.begin(), data.end());
        // Both tests must hold. With a total of 23, pages of 10 and 10 leave more to load, and the
        // third brings the list to 23 and ends it. A page shorter than ten ends it too, whatever
        // the total says.
        hasMore =
            static_cast<int64_t>(commentsList.size()) < orderTotal && static_cast<int64_t>(data.size()) >= kPageSize;
        tableView->setHidden(false);
        // Tests the field and not nullView(), which would create the view just to hide it.
        if (nullView_) nullView_->setHidden(true);
        footer->stopLoadMore();
        if (!hasMore) footer->loadFinish = true;
        tableView->reloadData();
        return;
    }
    if (!commentsList.empty()) {
        // A failed later page is asked for again by the next scroll; an empty one ends the list.
        // Neither moves the list on.
        if (page > 1) --page;
        hasMore = error.has_value();
        tableView->setHidden(false);
        if (nullView_) nullView_->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    // Nothing is listed yet and page is left as it is. The empty view is set to take touches after
    // an error but not when the product simply has no comments.
    hasMore = false;
    nullView()->setHidden(false);
    nullView()->setNeedTouch(error.has_value());
    nullView()->setDescInfo(error ? "商品评价获取失败，请稍后再试" : "该商品没有评价");
    tableView->reloadData();
}

void KXCommentsViewController::loadMoreData() {
    // Scrolling calls this many times near the end; the two flags let one load run at a time and
    // stop at the end of the list.
    if (!hasMore || isLoading) return;
    // Raised before the request is built, since getCommentsList reads it. updateViewWithData takes
    // it back if the page brings nothing.
    ++page;
    footer->startLoadMore();
    getCommentsList();
}

std::shared_ptr<KXMallGoodCommentInfo> KXCommentsViewController::modelWithPath(const ui::IndexPath& ip) const {
    // Row 0 is the head row, so row 1 is comment 0; with ten comments, rows 1 to 10 are valid and
    // others give null.
    if (ip.row < 1 || ip.row > static_cast<int>(commentsList.size())) return nullptr;
    return commentsList[static_cast<size_t>(ip.row - 1)];
}

int KXCommentsViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(commentsList.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> KXCommentsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXCommentHeaderCell>(table.dequeueReusableCell(kCommentsHeaderCellId));
        if (!cell) cell = KXCommentHeaderCell::create(kCommentsHeaderCellId);
        // Both figures come from the screen's own fields and are not computed from the loaded
        // comments.
        cell->setCommentNum(commentNum);
        cell->setCommentLevel(commentLevel);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXCommentCell>(table.dequeueReusableCell(kCommentsCommentCellId));
    if (!cell) cell = KXCommentCell::create(kCommentsCommentCellId);
    // Set on each pass, for new and reused rows alike; the cell holds it weakly.
    cell->delegate = weakSelf<KXCommentsViewController>();
    if (auto model = modelWithPath(ip)) cell->setCommentInfo(model);
    return cell;
}

double KXCommentsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row == 0) return 45;
    auto model = modelWithPath(ip);
    return model ? KXCommentCell::heightForModel(*model) : 0;
}

void KXCommentsViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // With 1000 points of content in a view of 416, loading starts at an offset of 584. Comparing
    // as float keeps tiny double differences from missing the end.
    if (static_cast<float>(scroll.contentOffset().y) >=
        static_cast<float>(scroll.contentSize().height - scroll.bounds().height()))
        loadMoreData();
}

void KXCommentsViewController::commentCellWithInfoDidClickImageAtIndex(
    KXCommentCell&, const std::shared_ptr<KXMallGoodCommentInfo>& info, size_t index) {
    if (!info || !info->pics || !info->pics->is_array()) return;
    // The arrays are rebuilt before the browser is created, as this screen is its source. Each
    // picture adds an entry even without a usable string, so the tapped index still points at the
    // same picture.
    photoBrows.clear();
    thumbBrows.clear();
    for (const auto& entry : *info->pics) {
        photoBrows.push_back(BrowserPhoto{{}, commentsPictureAt(entry, "image").value_or("")});
        thumbBrows.push_back(BrowserPhoto{{}, commentsPictureAt(entry, "thumb").value_or("")});
    }
    auto browser = PhotoBrowser::createViewer(weakSelf<KXCommentsViewController>(), index);
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

BrowserPhoto KXCommentsViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    // An index past the end gives an empty photo instead of reading outside the vector.
    return index < photoBrows.size() ? photoBrows[index] : BrowserPhoto{};
}
