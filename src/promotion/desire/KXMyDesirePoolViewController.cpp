/*
 * Shows a member's wishes as a paged list and lets the member open one, delete one or start a new
 * one. The page asks for page 1 whenever it appears, and the reply decides between the table and
 * an empty page that invites a first wish. The footer appends further pages to the same list,
 * while a deletion starts over from page 1. First and later pages share one request object and
 * pageNo, so both go through sendListRequest, and leaving the page cancels what is under way.
 * Cells report a confirmed deletion through a weak delegate.
 */
#include "promotion/desire/KXMyDesirePoolViewController.h"

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "promotion/desire/DesireUi.h"
#include "promotion/desire/KXMakeWishPoolViewController.h"
#include "promotion/desire/KXMyDesireDetailViewController.h"

namespace {
// Must equal the number in pageSize, which is sent as text: a first page of exactly 20 wishes
// means that more may follow, one of 19 that there are no more.
constexpr size_t kPageSize = 20;
constexpr const char* kPoolCellId = "MyDesireCellID";
const gfx::Color kPoolGrey = gfx::Color::rgb255(100, 100, 100);
const gfx::Color kPoolLine = gfx::Color::rgb255(220, 220, 220);
}  // namespace

// Lays out a row of the fixed height 185: the strip bottomView starts at 175 and is 10 high, which
// gives the value heightForRowAtIndexPath returns. If the lowest view moves, that method has to
// follow.
KXMyDesireCell::KXMyDesireCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    setHiddenLine(true);
    const double w = MainScreen::bounds().width(), f = MainScreen::factor();
    // The title ends 80 pt before the right edge and the state starts 70 pt before it, which keeps
    // them 10 pt apart: on a width of 320 the title spans 10 to 240 and the state 250 to 300.
    titleLab = desire::label({10, 10, w - 90, 30}, "", 16, gfx::Color::black(), true);
    // Rows are of one height: a title longer than its line ends in "…", whole on the wish's detail.
    titleLab->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    titleLab->truncatesOnPurpose = true;
    statusLab =
        desire::label({w - 70, 10, 50, 30}, "", 14, gfx::Color::rgb255(229, 57, 53), false, gfx::TextAlignment::Right);
    topLineView = ui::View::create(gfx::Rect{10, 45, w - 20, 1});
    topLineView->setBackgroundColor(kPoolLine);
    // Two lines of 14 pt need 41 pt; a longer description ends in "…" on the second.
    descLab = desire::label({10, 55, 280 * f, 42}, "", 14, kPoolGrey);
    descLab->setNumberOfLines(2);
    descLab->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    descLab->truncatesOnPurpose = true;
    dateLab = desire::label({10, 100, 200, 20}, "", 12, kPoolGrey);
    bottomLineView = ui::View::create(gfx::Rect{10, 127, w - 20, 1});
    bottomLineView->setBackgroundColor(kPoolLine);
    deleteBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    deleteBtn->setFrame({w - 100, 137, 80, 30});
    deleteBtn->setTitleForState(std::string("删除"), ui::ControlStateBit::Normal);
    deleteBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    deleteBtn->setFont(gfx::Font::system(14));
    deleteBtn->setBorder(1, kPoolLine);
    bottomView = ui::View::create(gfx::Rect{0, 175, w, 10});
    bottomView->setBackgroundColor(kPoolLine);
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{titleLab, statusLab, topLineView, descLab, dateLab,
                                                          bottomLineView, deleteBtn, bottomView})
        contentView()->addSubview(v);
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        // Delegate and id are copied before the alert opens: the table may give this cell to
        // another wish in the meantime, and delete_id would then name the wrong one.
        auto weakDelegate = delegate;
        const int64_t id = delete_id;
        auto alert = ui::AlertView::createWith("", "确定要删除本条记录吗？", {}, std::string("取消"), {"确定"});
        alert->showWithCompletion([weakDelegate, id](ui::AlertView& a, int index) {
            if (index == a.cancelButtonIndex) return;
            // The delegate is locked only after the answer, so a list that has gone by then gets
            // no call.
            if (auto d = weakDelegate.lock()) d->sendDeleteInfo(id);
        });
    });
}

// Writes an empty text for a missing field instead of skipping it, so that a reused cell keeps
// nothing of its former wish.
void KXMyDesireCell::setCellInfoWithModel(const KXMyDesirePoolModel& m) {
    titleLab->setText(m.wishTitle.value_or(""));
    statusLab->setText(m.statusStr.value_or(""));
    descLab->setText(m.wishContent.value_or(""));
    dateLab->setText(desire::datePart(m.createTime.value_or("")));
    // The button's action reads this id at the tap, so it has to change together with the texts.
    delete_id = m.d_id;
}

KXDeleteResultShowView::KXDeleteResultShowView(const gfx::Rect& frame) : ui::View(frame) {
    setCornerRadius(10);
    setBackgroundColor(kPoolGrey);
    auto l = desire::label(bounds(), "", 15, gfx::Color::white(), false, gfx::TextAlignment::Center);
    // The tag is how setDescLabInfo finds the label again, as the view keeps no member for it.
    l->tag = 100;
    l->testId = "wish.deleteResult";
    addSubview(l);
}

void KXDeleteResultShowView::setDescLabInfo(const std::string& text) {
    if (auto l = std::dynamic_pointer_cast<ui::Label>(viewWithTag(100))) l->setText(text);
}

KXMyDesirePoolViewController::KXMyDesirePoolViewController() { pageName = "PageKXMyDesirePoolViewController"; }

// Either request may still be null, as each is created on its first use.
KXMyDesirePoolViewController::~KXMyDesirePoolViewController() {
    if (desirePollReq) desirePollReq->cancel();
    if (desireDeleteReq) desireDeleteReq->cancel();
}

// The view is 64 pt shorter than the screen. The table and the empty page later take their size
// from its bounds.
void KXMyDesirePoolViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXMyDesirePoolViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("许愿池");
}

// Runs on each return from a pushed page as well, so a wish made or deleted there is taken into
// account. pageNo must be 1 before the call, because loadOrderData replaces the whole list with
// the page it asks for.
void KXMyDesirePoolViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    pageNo = 1;
    loadOrderData();
}

// The request objects are cancelled but kept: the next send fills in the same ones again.
void KXMyDesirePoolViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (desirePollReq) desirePollReq->cancel();
    if (desireDeleteReq) desireDeleteReq->cancel();
}

// Sends the request for the current pageNo and hands the typed reply to done. The error is not
// passed on, so done has only the reply to go by; it may be null, and both callers test for that.
void KXMyDesirePoolViewController::sendListRequest(
    std::function<void(const std::shared_ptr<KXMyDesirePoolResponse>&)> done) {
    // Kept as a member so that loadDesirePoolLoadMoreData can reach the request after this call
    // and hook into its endedSilently.
    if (!desirePollReq) desirePollReq = KXMyDesirePoolRequest::create();
    if (auto user = KXUserInfo::getUserInfo()) desirePollReq->userId = user->userId.value_or("");
    desirePollReq->pageNo = std::to_string(pageNo);
    desirePollReq->pageSize = pageSize;
    auto weak = weakSelf<KXMyDesirePoolViewController>();
    sendBusy(
        desirePollReq, self(), [](bool) {},
        [done](const RequestResult& r, const std::optional<fnd::Error>&) { done(r.as<KXMyDesirePoolResponse>()); });
}

// Built only when a reply first brings wishes; later calls leave it alone. Data source and
// delegate get a weak pointer, because the controller itself owns the table.
void KXMyDesirePoolViewController::ensureTable() {
    if (tableView) return;
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXMyDesirePoolViewController>());
    tableView->setDelegate(weakSelf<KXMyDesirePoolViewController>());
    tableView->testId = "wish.list";
    view()->addSubview(tableView);
}

// Replaces the list with the page asked for. Table, buttons and empty page are built on first need
// and afterwards only shown or hidden, so switching between filled and empty never makes a second
// one.
void KXMyDesirePoolViewController::loadOrderData() {
    auto weak = weakSelf<KXMyDesirePoolViewController>();
    sendListRequest([weak](const std::shared_ptr<KXMyDesirePoolResponse>& reply) {
        auto self = weak.lock();
        if (!self) return;
        self->dataList.clear();
        if (reply) self->dataList = reply->dataList;
        if (!self->dataList.empty()) {
            if (!self->goToMakeWishBtn) {
                auto b = ui::Button::createWithType(ui::ButtonType::Custom);
                b->setFrame({0, 0, 60, 20});
                b->setTitleForState(std::string("去许愿"), ui::ControlStateBit::Normal);
                b->setTitleColorForState(kPoolGrey, ui::ControlStateBit::Normal);
                b->setFont(gfx::Font::system(15));
                b->testId = "wish.make";
                // The controller keeps this button, so the action holds the controller weakly; a
                // strong pointer would keep both alive for good.
                b->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
                    if (auto s = weak.lock()) s->goToMakeWishBtnDidClicked();
                });
                self->goToMakeWishBtn = b;
                self->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(b));
            }
            self->goToMakeWishBtn->setHidden(false);
            if (self->noDataView) self->noDataView->setHidden(true);
            self->ensureTable();
            self->tableView->setHidden(false);
            // A full page is the only sign that more may follow. With exactly 20 wishes in total
            // the footer appears too, and the empty second page then hides it.
            if (self->dataList.size() == kPageSize) {
                if (!self->loadMoreFooter) {
                    self->loadMoreFooter = ui::RefreshFooter::attachTo(self->tableView, [weak] {
                        if (auto s = weak.lock()) s->myDesirePoolLoadMoreData();
                    });
                } else if (self->loadMoreFooter->isHidden()) {
                    // A full first page again: the later pages must stay reachable.
                    self->loadMoreFooter->resetNoMoreData();
                    self->loadMoreFooter->setHidden(false);
                }
            }
        } else {
            self->createShowImageViewWhenNoData();
            self->noDataView->setHidden(false);
            // The empty page has a button of its own for the same step.
            if (self->goToMakeWishBtn) self->goToMakeWishBtn->setHidden(true);
            if (self->tableView) self->tableView->setHidden(true);
        }
        // There is no table yet if no reply has brought wishes so far.
        if (self->tableView) self->tableView->reloadData();
    });
}

// Moves on to the next page, unless one is under way or the hidden footer shows that the last has
// come. In those cases it only ends the footer's refreshing, so that the footer does not stay in
// that state.
void KXMyDesirePoolViewController::myDesirePoolLoadMoreData() {
    if (isLoading || (loadMoreFooter && loadMoreFooter->isHidden())) {
        if (loadMoreFooter) loadMoreFooter->endRefreshing();
        return;
    }
    isLoading = true;
    // Counted up before the request is sent, because sendListRequest reads pageNo. If the page
    // brings nothing, the step has to be taken back.
    ++pageNo;
    loadDesirePoolLoadMoreData();
}

// Appends one page. With pages of 20, 20 and 7 wishes, the third reply brings the list to 47,
// hides the footer and leaves pageNo at 3. An empty or null reply hides the footer as well, but
// puts pageNo back by one.
void KXMyDesirePoolViewController::loadDesirePoolLoadMoreData() {
    auto weak = weakSelf<KXMyDesirePoolViewController>();
    sendListRequest([weak](const std::shared_ptr<KXMyDesirePoolResponse>& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (self->loadMoreFooter) {
            self->loadMoreFooter->endRefreshing();
            if (!reply || reply->dataList.size() < kPageSize) self->loadMoreFooter->setHidden(true);
        }
        if (reply) self->dataList.insert(self->dataList.end(), reply->dataList.begin(), reply->dataList.end());
        // Only a page that brought wishes moves the list on.
        if ((!reply || reply->dataList.empty()) && self->pageNo > 1) --self->pageNo;
        if (self->tableView) self->tableView->reloadData();
        self->isLoading = false;
    });
    // A page that ends without its reply (left, -1, 918) frees the list for the next try.
    auto ended = desirePollReq->endedSilently;
    // Remembered because viewWillAppear or a deletion can set pageNo back to 1 before this request
    // ends.
    const int64_t asked = pageNo;
    // Installed after sendListRequest has run, so that the handler in place by then is kept in
    // ended and still runs first.
    desirePollReq->endedSilently = [weak, ended, asked](SilentEnd why, int64_t status) {
        if (ended) ended(why, status);
        auto self = weak.lock();
        if (!self) return;
        self->isLoading = false;
        // Steps back only if this page is still the current one: asked 3 and pageNo 3 give 2,
        // while asked 3 and pageNo 1, after a restart, stay at 1.
        if (self->pageNo == asked) --self->pageNo;
        if (self->loadMoreFooter) self->loadMoreFooter->endRefreshing();
    };
}

// Called by a cell once the member has confirmed. The reply handler shows a result box and reloads
// from page 1 whether or not the deletion worked, so the rows come from a fresh reply and no row
// is taken out locally.
void KXMyDesirePoolViewController::sendDeleteInfo(int64_t wishId) {
    if (!desireDeleteReq) desireDeleteReq = KXMyDesireDeleteRequest::create();
    desireDeleteReq->delete_id = wishId;
    if (auto user = KXUserInfo::getUserInfo()) desireDeleteReq->userId = user->userId.value_or("");
    auto weak = weakSelf<KXMyDesirePoolViewController>();
    sendBusy(
        desireDeleteReq, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto self = weak.lock();
            if (!self) return;
            // A missing message, or one that is not a string, gives an empty text.
            const fnd::Value* message = r.response ? fnd::child(r.response->jsonDic, "message") : nullptr;
            self->deleteReturnMessage = message && message->is_string() ? message->get<std::string>() : "";
            const double f = MainScreen::factor();
            auto toast = KXDeleteResultShowView::create(gfx::Rect{100 * f, 200, 120 * f, 50});
            // The wording rests on wishReplySucceeded, not on the message in the reply.
            toast->setDescLabInfo(wishReplySucceeded(r.response.get()) ? "删除成功" : "删除失败");
            self->view()->addSubview(toast);
            // Held weakly, so the delayed removal does not keep the box alive when its page is
            // gone.
            std::weak_ptr<ui::View> weakToast = toast;
            fnd::Queue::main().after(1, [weakToast] {
                if (auto t = weakToast.lock()) t->removeFromSuperview();
            });
            // A deletion moves the wishes behind it up by one across the page borders, so the
            // pages already loaded no longer match and paging starts over.
            self->pageNo = 1;
            self->loadOrderData();
        });
}

void KXMyDesirePoolViewController::goToMakeWishBtnDidClicked() {
    if (auto nav = navigationController()) nav->pushViewController(KXMakeWishPoolViewController::create(), true);
}

// Builds the empty page once. Picture and button are centred on the same line, 160 * f: 100 + 120
// / 2 for the one and 110 + 100 / 2 for the other.
void KXMyDesirePoolViewController::createShowImageViewWhenNoData() {
    if (noDataView) return;
    const double f = MainScreen::factor();
    noDataView = ui::View::create(view()->bounds());
    noDataView->setBackgroundColor(gfx::Color::white());
    auto picture = ui::ImageView::create(gfx::Rect{100 * f, 0, 120 * f, 300});
    picture->setImage(gfx::imageNamed("icon_xuyuan"));
    picture->contentMode = ui::ContentMode::ScaleAspectFit;
    noDataView->addSubview(picture);
    noDataView->addSubview(desire::label({0, 320, view()->bounds().width(), 20}, "你现在没有愿望哦，快去许个心愿吧~~~",
                                         14, kPoolGrey, false, gfx::TextAlignment::Center));
    auto go = ui::Button::createWithType(ui::ButtonType::Custom);
    go->setFrame({110 * f, 360, 100 * f, 40});
    go->setTitleForState(std::string("去许愿"), ui::ControlStateBit::Normal);
    go->setTitleColorForState(gfx::Color::rgb255(229, 57, 53), ui::ControlStateBit::Normal);
    go->setBackgroundImageForState(gfx::imageNamed("makeWishBtn").resizable({8, 8, 8, 8}), ui::ControlStateBit::Normal);
    auto weak = weakSelf<KXMyDesirePoolViewController>();
    go->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->goToMakeWishBtnDidClicked();
    });
    noDataView->addSubview(go);
    view()->addSubview(noDataView);
}

std::shared_ptr<ui::TableViewCell> KXMyDesirePoolViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXMyDesireCell>(table.dequeueReusableCell(kPoolCellId));
    if (!cell) cell = KXMyDesireCell::create(kPoolCellId);
    // Set on reused cells as well as new ones, so that the delete button reaches this list.
    cell->delegate = weakSelf<KXMyDesirePoolViewController>();
    // A row outside the list gets a cell without new content. The entries themselves must not be
    // null, as they are dereferenced here.
    if (ip.row >= 0 && ip.row < static_cast<int>(dataList.size()))
        cell->setCellInfoWithModel(*dataList[static_cast<size_t>(ip.row)]);
    return cell;
}

// The row is checked before dataList is indexed. Only the wish's id goes to the detail page, not
// the model.
void KXMyDesirePoolViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(dataList.size())) return;
    auto detail = KXMyDesireDetailViewController::create();
    detail->setDesireId(dataList[static_cast<size_t>(ip.row)]->d_id);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
