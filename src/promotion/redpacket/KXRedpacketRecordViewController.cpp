/*
 * Shows a member's red packets in one table, with two tabs for received and sent ones, and opens
 * the screen that suits a tapped packet. isShowSend picks the list, request and totals in use. A
 * load runs from reloadRecordData or loadMoreData through loadRecordData to
 * updateViewWithGetResult, which appends the page and redraws the table. The header reports a tab
 * change through its delegate, and the controller then cancels running loads and starts again at
 * page 1. headerView and nullView create their views on first use, so they must be called before
 * header_ or null_ is handed to the table.
 */
#include "promotion/redpacket/KXRedpacketRecordViewController.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "promotion/redpacket/KXRPPasswordRecvViewController.h"
#include "promotion/redpacket/KXRPRecvDetailViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

namespace {
constexpr int64_t kRecordsPerPage = 10;
// Serves both as the empty view's height and as the table's bottom inset while that view shows. In
// the design figures the sentence ends at 170 + 40 = 210, below the view's own 108, and the inset
// makes 108 + 108 = 216 reachable by scrolling.
constexpr double kNullViewHeight = 108;
const gfx::Color kRecordYellow = gfx::Color::rgb255(253, 236, 53);
}  // namespace

// Creates no subviews: the segment and labels stay null until build has run, and updateHeaderView
// uses the labels without a check.
KXRPRecordHeaderView::KXRPRecordHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

void KXRPRecordHeaderView::build() {
    const double w = bounds().width();
    auto back = ui::ImageView::create(bounds());
    back->setImage(gfx::imageNamed("t_jilu_top"));
    addSubview(back);
    segment = ui::SegmentedControl::create(std::vector<std::string>{"我收到的", "我发出的"});
    segment->setFrame(redpacket::scaled({24, 20, 234, 30}));
    segment->tintColor = gfx::Color::rgb255(254, 246, 228);
    segment->setBackgroundColor(gfx::Color::rgb255(235, 56, 37));
    segment->selectedTextColor = gfx::Color::rgb255(235, 56, 37);
    // Matches the controller's starting value isShowSend = false; changing one without the other
    // would make the chosen tab and the list disagree.
    segment->setSelectedSegmentIndex(0);
    segment->testId = "records.tabs";
    // The header owns the segment and the segment keeps this action, so a strong pointer here
    // would form a cycle that frees neither.
    auto weak = weakSelf<KXRPRecordHeaderView>();
    segment->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate.lock()) d->didSwitchRedpacketRecordType(self->segment->selectedSegmentIndex() == 0);
    });
    addSubview(segment);
    const double f = MainScreen::factor();
    // The widths come from the real bounds, so just the y positions are multiplied by the factor:
    // at 1.5 the figures sit at 135 and the captions at 180.
    countLab = redpacket::label({0, 90 * f, w / 2, 26}, "0", 20, kRecordYellow, 1);
    totalLab = redpacket::label({w / 2, 90 * f, w / 2, 26}, "0", 20, kRecordYellow, 1);
    countDescLab = redpacket::label({0, 120 * f, w / 2, 24}, "", 18, gfx::Color::white(), 1);
    totalDescLab = redpacket::label({w / 2, 120 * f, w / 2, 24}, "", 18, gfx::Color::white(), 1);
    countLab->testId = "records.count";
    totalLab->testId = "records.points";
    for (auto& l : {countLab, totalLab, countDescLab, totalDescLab}) addSubview(l);
}

// The labels start with empty frames; layoutSubviews places them, since their positions depend on
// the row's width and title.
KXRPRecordCell::KXRPRecordCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    setSeparatorLeftInset(0);
    setBackgroundColor(gfx::Color::white());
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    groupMark = ui::ImageView::create(gfx::imageNamed("t_check_lin"));
    contentView()->addSubview(groupMark);
    const auto grey = gfx::Color::whiteLevel(0.6);
    amountLab = redpacket::label({}, "", 16, grey, 2);
    timeLab = redpacket::label({}, "", 16, grey, 2);
    statusLab = redpacket::label({}, "", 16, grey, 2);
    for (auto& l : {amountLab, timeLab, statusLab}) contentView()->addSubview(l);
    openBadge = ui::Button::createWithType(ui::ButtonType::Custom);
    openBadge->setTitleForState("拆红包", ui::ControlStateBit::Normal);
    openBadge->setTitleColorForState(kRecordYellow, ui::ControlStateBit::Normal);
    openBadge->setFont(gfx::Font::system(16));
    openBadge->setBackgroundImageForState(gfx::imageNamed("t_jilu_chai").stretchable(16, 0),
                                          ui::ControlStateBit::Normal);
    openBadge->userInteractionEnabled = false;  // a tap on it is a tap on the row
    contentView()->addSubview(openBadge);
}

// Reads isSend, so that flag must be set first. With a packet given, the texts and hidden flags
// are all written again, because a reused cell still carries the previous row's state. A null
// packet returns early and leaves that earlier content in place.
void KXRPRecordCell::setRedpacket(const std::shared_ptr<KXRedpacketInfo>& p) {
    redpacket_ = p;
    if (!p) return;
    const bool luck = p->is_luck != 0;
    std::string title, status;
    bool amountShown = true, badge = false;
    // An ordinary sent packet that has not expired gets no status text, which hides statusLab and
    // allows the lower row height. A sent luck packet shows used against total, so 3 of 10 reads
    // "3/10个".
    if (isSend) {
        title = luck ? "拼手气红包" : "普通红包";
        if (p->status == -1)
            status = "已过期";
        else if (luck)
            status = std::to_string(p->luck_quantuty_used) + "/" + std::to_string(p->luck_quantity) + "个";
    } else {
        title = p->title.value_or("");
        // Expiry is tested first, so an expired luck packet reads "已过期". Any other luck packet
        // counts as received even with status 0, which leaves the badge to ordinary packets.
        if (p->status == -1)
            status = "已过期";
        else if (luck || p->status == 1)
            status = "已领取";
        else if (p->status == 0) {
            status = "未领取";
            // The amount and the badge share the right end of the row: at width 300 they cover x
            // 130 to 290 and 210 to 290 at overlapping heights, so one has to give way.
            amountShown = false;
            badge = true;
        }
    }
    textLabel()->setText(title);
    amountLab->setText(std::to_string(p->total_amount) + "现金券");
    amountLab->setHidden(!amountShown);
    timeLab->setText(p->created.value_or(""));
    statusLab->setText(status);
    statusLab->setHidden(status.empty());
    openBadge->setHidden(!badge);
    groupMark->setHidden(!luck);
    setNeedsLayout();
}

void KXRPRecordCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    auto size = textLabel()->sizeThatFits({w - 100, 20});
    // At w = 300 a title that wants 250 is limited to 200, and the mark then runs from 214 to 231.
    // The mark's centre, 11.5 + 8.5 = 20, lines up with the title's, 10 + 10.
    const double titleWidth = std::min(size.width, w - 100);
    textLabel()->setFrame({10, 10, titleWidth, 20});
    groupMark->setFrame({10 + titleWidth + 4, 11.5, 17, 17});
    amountLab->setFrame({w - 170, 8, 160, 20});
    timeLab->setFrame({w - 170, 33, 160, 20});
    statusLab->setFrame({w - 170, 55, 160, 18});
    openBadge->setFrame({w - 90, 2, 80, 27});
}

KXRedpacketNullView::KXRedpacketNullView(const gfx::Rect& frame) : ui::View(frame) {
    auto picture = ui::ImageView::create(redpacket::scaled({67, 10, 149, 158}));
    picture->setImage(gfx::imageNamed("t_jilu_duang"));
    addSubview(picture);
    descLab_ = redpacket::label(redpacket::scaled({0, 170, 280, 40}), "", 16, gfx::Color::whiteLevel(0.5), 1);
    descLab_->setNumberOfLines(0);
    descLab_->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    descLab_->testId = "records.empty";
    addSubview(descLab_);
    descHeight_ = descLab_->frame().height();
}

void KXRedpacketNullView::setDescription(const std::string& text) {
    descLab_->setText(text);
    // Two lines of 16 points take more than the 40 the sentence is given on the small screen.
    const gfx::Rect f = descLab_->frame();
    const double needs = descLab_->sizeThatFits({f.width(), 0}).height;
    // Compares with the first height, not the current one, so the label can shrink again: with a
    // first height of 40, a sentence needing 46 gets 46 and a later one needing 20 returns to 40.
    descLab_->setFrame({f.x(), f.y(), f.width(), std::max(descHeight_, needs)});
}

KXRedpacketRecordViewController::KXRedpacketRecordViewController() { pageName = "PageKXRedpacketRecordViewController"; }

// Stops loads that would otherwise outlive the screen. The fields are not cleared after a reply,
// so cancel can also reach a request that has already ended.
KXRedpacketRecordViewController::~KXRedpacketRecordViewController() {
    if (getRecvReq) getRecvReq->cancel();
    if (getSendReq) getSendReq->cancel();
}

KXRPRecordHeaderView& KXRedpacketRecordViewController::headerView() {
    if (!header_) {
        header_ = KXRPRecordHeaderView::create(redpacket::scaled({0, 0, 284, 237}));
        header_->build();
        header_->delegate = weakSelf<KXRedpacketRecordViewController>();
    }
    return *header_;
}

// The first call takes its width from tableView, so loadView must have run before it.
KXRedpacketNullView& KXRedpacketRecordViewController::nullView() {
    if (!null_) null_ = KXRedpacketNullView::create(gfx::Rect{0, 0, tableView->bounds().width(), kNullViewHeight});
    return *null_;
}

void KXRedpacketRecordViewController::loadView() {
    auto screen = MainScreen::bounds();
    // On a 320 by 568 screen with factor 1, h is 504 and side 18, which makes the table 284 by 474
    // and puts the note from 476 to 500, below the table.
    const double w = screen.width(), h = screen.height() - 64, side = 18 * MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::rgb255(254, 246, 228));
    setView(v);
    tableView = ui::TableView::create(gfx::Rect{side, 0, w - 2 * side, h - 30}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->showsVerticalScrollIndicator = false;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setContentInset({10, 0, 0, 0});
    tableView->setDataSource(weakSelf<KXRedpacketRecordViewController>());
    tableView->setDelegate(weakSelf<KXRedpacketRecordViewController>());
    tableView->testId = "records.table";
    v->addSubview(tableView);
    auto note = redpacket::label({0, h - 28, w, 24}, "收到的红包将存入您的现金券帐户余额，可以商城购物使用。", 11,
                                 gfx::Color::whiteLevel(0.5), 1);
    v->addSubview(note);
}

void KXRedpacketRecordViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("现金券红包");
    // Called for its effect: it creates header_, which the next line passes on.
    headerView();
    tableView->setTableHeaderView(header_);
    updateView();
    reloadRecordData();
}

// Sets the state before the first reply: zero totals under the received captions and the empty
// view without its sentence. It does not look at isShowSend, so it fits the starting tab alone.
void KXRedpacketRecordViewController::updateView() {
    auto& h = headerView();
    h.countDescLab->setText("收到红包");
    h.totalDescLab->setText("收到现金券");
    h.countLab->setText("0");
    h.totalLab->setText("0");
    nullView();
    tableView->setTableFooterView(null_);
}

// Uses the totals kept from the tab's last good reply, so after a switch the earlier figures stand
// until the new reply arrives, or 0 if there was none.
void KXRedpacketRecordViewController::updateHeaderView() {
    auto& h = headerView();
    h.countDescLab->setText(isShowSend ? "发出红包" : "收到红包");
    h.totalDescLab->setText(isShowSend ? "发出现金券" : "收到现金券");
    h.countLab->setText(std::to_string(isShowSend ? sendCount : recvCount));
    h.totalLab->setText(std::to_string(isShowSend ? sendPoint : recvPoint));
}

// Drops the shown tab's rows and keeps the other tab's list. Replies are appended, so without the
// clearing page 1 would appear twice. The table is not redrawn here.
void KXRedpacketRecordViewController::reloadRecordData() {
    pageNumber = 1;
    (isShowSend ? sendList : recvList).clear();
    loadRecordData();
}

void KXRedpacketRecordViewController::loadRecordData() {
    if (isLoading) return;
    // Both kinds of request fit this pointer, so paging and sending are written once; the field
    // assigned alongside keeps the request reachable for cancel.
    std::shared_ptr<KXGetRedpacketListReq> request;
    if (isShowSend)
        request = getSendReq = KXGetRedpacketSendListReq::create();
    else
        request = getRecvReq = KXGetRedpacketListReq::create();
    request->page = pageNumber;
    request->num_per_page = kRecordsPerPage;
    // Copied because isShowSend may change before the reply; comparing the two is how a late
    // answer is recognised.
    const bool forSent = isShowSend;
    const int64_t asked = pageNumber;
    auto weak = weakSelf<KXRedpacketRecordViewController>();
    sendBusy(
        request, self(),
        [weak, forSent](bool busy) {
            // Only the shown tab's load keeps the screen loading.
            if (auto self = weak.lock(); self && self->isShowSend == forSent) self->isLoading = busy;
        },
        [weak, forSent](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) self->updateViewWithGetResult(forSent, r, e);
        });
    // A load that ended without its reply (cancelled, -1, 918) asks for the same page next time.
    auto ended = request->endedSilently;
    // The handler found on the request runs first, so it is extended and not replaced. If page 3
    // ends this way, pageNumber goes back to 2 and the next loadMoreData asks for 3 again. After a
    // reload has set it to 1 the numbers differ and it stays.
    request->endedSilently = [weak, ended, asked](SilentEnd why, int64_t status) {
        if (ended) ended(why, status);
        auto self = weak.lock();
        if (self && self->pageNumber == asked && asked > 1) self->pageNumber = asked - 1;
    };
}

void KXRedpacketRecordViewController::loadMoreData() {
    // Checked before the increment: loadRecordData returns silently while a load runs, and a
    // number raised without a request would skip a page.
    if (!hasMore || isLoading) return;
    ++pageNumber;
    loadRecordData();
}

void KXRedpacketRecordViewController::updateViewWithGetResult(bool forSent, const RequestResult& result,
                                                              const std::optional<fnd::Error>& error) {
    // A reply asked for the other tab never fills this one.
    if (forSent != isShowSend) return;
    isLoading = false;
    auto reply = result.as<KXGetRedpacketListResp>();
    // An empty page marks the end, not a short one: with 23 records page 3 brings 3 and hasMore
    // stays true, then an empty page 4 ends it. A missing reply also clears it, so scrolling asks
    // for nothing until the next reload.
    hasMore = reply && !reply->packetList.empty();
    if (error || !reply) {
        redpacket::alert(error ? error->domain : std::string("请求失败, 请稍后再试"));
        return;
    }
    auto& list = isShowSend ? sendList : recvList;
    list.insert(list.end(), reply->packetList.begin(), reply->packetList.end());
    if (!list.empty()) {
        tableView->setTableFooterView(nullptr);
        tableView->setContentInset({10, 0, 0, 0});
    } else {
        nullView().setDescription(isShowSend ? "你还没发过红包哦，赶快去发一个吧"
                                             : "你还没收到过红包哦,\n 赶快通知小伙伴么一起玩现金券红包吧");
        tableView->setTableFooterView(null_);
        tableView->setContentInset({10, 0, kNullViewHeight, 0});
    }
    if (isShowSend) {
        sendCount = reply->total_quantity;
        sendPoint = reply->total_points;
    } else {
        recvCount = reply->total_quantity;
        recvPoint = reply->total_points;
    }
    updateHeaderView();
    tableView->reloadData();
}

void KXRedpacketRecordViewController::didSwitchRedpacketRecordType(bool received) {
    // Set before the cancels, so that callbacks of the earlier tab's load no longer match the
    // shown tab.
    isShowSend = !received;
    updateHeaderView();
    // Both tabs' loads stop: a reply to the earlier tab must not land in this one.
    if (getRecvReq) getRecvReq->cancel();
    if (getSendReq) getSendReq->cancel();
    // The busy callback of the earlier tab is ignored by now, so the flag is cleared by hand; left
    // true, it would make loadRecordData return and the new tab stay empty.
    isLoading = false;
    reloadRecordData();
    // Removes the earlier tab's rows at once, without waiting for the reply.
    tableView->reloadData();
}

// Returns null outside the list, which can happen while the table still shows rows that
// reloadRecordData has just cleared.
std::shared_ptr<KXRedpacketInfo> KXRedpacketRecordViewController::packetAtIndex(int row) const {
    const auto& list = isShowSend ? sendList : recvList;
    if (row < 0 || row >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(row)];
}

int KXRedpacketRecordViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>((isShowSend ? sendList : recvList).size());
}

std::shared_ptr<ui::TableViewCell> KXRedpacketRecordViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXRPRecordCell>(table.dequeueReusableCell("KXRPRecordCell"));
    if (!cell) cell = KXRPRecordCell::create("KXRPRecordCell");
    cell->isSend = isShowSend;
    cell->setRedpacket(packetAtIndex(ip.row));
    return cell;
}

// The amount and time lines end at 33 + 20 = 53 and fit in 60. A row with a status line needs 55 +
// 18 = 73, hence 75.
double KXRedpacketRecordViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto p = packetAtIndex(ip.row);
    if (isShowSend && p && p->is_luck == 0 && p->status != -1) return 60;
    return 75;
}

void KXRedpacketRecordViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto p = packetAtIndex(ip.row);
    auto nav = navigationController();
    if (!p || !nav) return;
    // Sent and luck packets open by code whatever their status, expired ones included. Ordinary
    // received packets are split by status below, and a value other than 0, 1 or -1 opens nothing.
    if (isShowSend || p->is_luck != 0) {
        auto detail = KXRPRecvDetailViewController::create();
        detail->redpacketCode = p->code.value_or("");
        detail->isLuck = p->is_luck != 0;
        detail->isShowSend = isShowSend;
        nav->pushViewController(detail, true);
    } else if (p->status == 0) {
        auto open = KXRecvRetpacketViewController::create();
        open->redpacket = p;
        auto records = self<KXRedpacketRecordViewController>();
        // Ignores the flag and fetches the list again from page 1, so the packet's new status
        // comes from the server.
        open->redpacketRecvCallback = [records](bool) { records->reloadRecordData(); };
        nav->pushViewController(open, true);
    } else if (p->status == 1) {
        auto detail = KXRedpacketDetailViewController::create();
        detail->redpacket = p;
        nav->pushViewController(detail, true);
    } else if (p->status == -1) {
        auto failed = KXRPRecvFailedResultViewController::create();
        failed->redpacket = p;
        // The list holds this same record, so the value stays on it until a reload replaces the
        // entry.
        p->recv_status = 202;
        nav->pushViewController(failed, true);
    }
}

// With content 900 high in a frame of 474, loading starts at offset 426. Many scroll steps can
// pass that point, and the checks in loadMoreData keep them from starting a second load while one
// runs.
void KXRedpacketRecordViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    const float contentHeight = static_cast<float>(scroll.contentSize().height);
    const float frameHeight = static_cast<float>(scroll.frame().height());
    if (contentHeight < frameHeight) return;
    if (static_cast<float>(scroll.contentOffset().y) >= contentHeight - frameHeight) loadMoreData();
}
