/*
 * Loads taxi orders page by page, sorts them into an unfinished and a finished list, and shows
 * these as table sections. Each load goes through send, which cancels the request before it and
 * passes the reply to received; that method updates the lists, the table, the footer and the empty
 * state, and then reloads. The section methods all ask showsUnfinished, because section 0 holds
 * the finished orders when there are no unfinished ones. pageNo and isLoading are shared by the
 * paging methods and must be put right on every way a request can end.
 */
#include "taxi/KXTaxiOrderListViewController.h"

#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/TabContainer.h"
#include "kit/loading/KXLoadHubView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "taxi/KXTaxiOrderListCell.h"
#include "taxi/KXTaxiProcessViewController.h"
#include "taxi/TaxiCashier.h"

namespace {
// Used both for the size sent to the server and for the test whether a page was full, so the two
// cannot drift apart.
constexpr int kTaxiPageSize = 20;
// Index of the tab that goToTaxi selects.
constexpr uint64_t kEarnTab = 2;

// Decides which list an order joins. Every other status, including an unknown one, counts as
// finished.
bool unfinished(const KXTaxiOrder& order) {
    return order.status == taxiorder::kInProgress || order.status == taxiorder::kAwaitingPayment;
}
}  // namespace

KXTaxiOrderListViewController::KXTaxiOrderListViewController() {
    pageName = "PageKXTaxiOrderListViewController";
    setTitle("打车订单");
}

// The request is made by the first send, so it is null if nothing was ever loaded.
KXTaxiOrderListViewController::~KXTaxiOrderListViewController() {
    if (taxiOrderReq) taxiOrderReq->cancel();
}

void KXTaxiOrderListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXTaxiOrderListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // send copies this text into the request, so it has to be set before the first load.
    pageSize = std::to_string(kTaxiPageSize);
}

// Starts again from page 1 each time the screen appears, so an order whose state changed on a
// screen pushed from here is fetched anew. Pages loaded earlier are dropped when the reply
// arrives.
void KXTaxiOrderListViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto tabs = AppShell::shared().tabContainer()) tabs->setTabbarShow(false);
    pageNo = 1;
    getData();
}

void KXTaxiOrderListViewController::getData() { send(true); }

void KXTaxiOrderListViewController::getMoreTaxiOrder() {
    // A page already on its way is not skipped: the number moves only when the next one is asked for.
    if (isLoading) return;
    ++pageNo;
    getMoreData();
}

void KXTaxiOrderListViewController::getMoreData() { send(false); }

// Sends the request for the current pageNo; callers set the number first. firstPage travels with
// the callbacks, so the reply is handled by the kind of load that asked for it.
void KXTaxiOrderListViewController::send(bool firstPage) {
    if (!taxiOrderReq) taxiOrderReq = KXTaxiOrderListRequest::create();
    // Cancelling also drops the kept envelope: every page goes with a fresh time stamp.
    taxiOrderReq->cancel();
    isLoading = true;
    taxiOrderReq->pageSize = pageSize;
    taxiOrderReq->pageNo = fnd::format("%d", pageNo);
    taxiOrderReq->type = std::string();
    auto user = KXUserInfo::getUserInfo();
    taxiOrderReq->userId = user && user->userId ? *user->userId : std::string();
    KXLoadHubView::show();
    // The request is a member of this controller and keeps the handler stored in it. A strong
    // reference there would make the two hold each other, and the destructor would never run.
    auto weak = weakSelf<KXTaxiOrderListViewController>();
    taxiOrderReq->endedSilently = [weak, firstPage](SilentEnd why, int64_t) {
        // The app took the indicator down itself after a centrally handled reply.
        if (why != SilentEnd::CentrallyHandled) KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        self->isLoading = false;
        // Takes back the step made by getMoreTaxiOrder, so the next try asks for the same page: 3
        // goes back to 2, and the next call makes it 3 again. The check for more than 1 keeps the
        // number from reaching 0 when the list was restarted meanwhile.
        if (!firstPage && self->pageNo > 1) --self->pageNo;
        if (self->loadMoreFooter) self->loadMoreFooter->endRefreshing();
    };
    taxiOrderReq->sendReuqest([weak, firstPage](const RequestResult& result, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        auto reply = result.as<KXTaxiOrderListResponse>();
        static const std::vector<std::shared_ptr<KXTaxiOrder>> none;
        // An error, or a reply of another type, is passed on as an empty page. For a first page
        // this clears both lists and shows the empty state; for a later one the orders already
        // loaded stay and pageNo steps back.
        self->received(!error && reply ? reply->dataList : none, firstPage);
    });
}

// Appends by status, not by page, so an unfinished order from page 3 still lands in the upper
// section. Within each list the order of arrival is kept.
void KXTaxiOrderListViewController::sort(const std::vector<std::shared_ptr<KXTaxiOrder>>& items) {
    for (const auto& order : items)
        (unfinished(*order) ? beginAndUnfinishedDataSource : closedAndFinishedDataSource).push_back(order);
}

// Replaces the lists for a first page and extends them for a later one. Both ways end in one full
// reload, because a page can also change the number of sections, for example when it brings the
// first unfinished order.
void KXTaxiOrderListViewController::received(const std::vector<std::shared_ptr<KXTaxiOrder>>& items, bool firstPage) {
    // A page with fewer orders than asked for is taken as the last: 20 orders keep the footer, 7
    // hide it.
    bool full = static_cast<int>(items.size()) >= kTaxiPageSize;
    if (firstPage) {
        beginAndUnfinishedDataSource.clear();
        closedAndFinishedDataSource.clear();
        sort(items);
        // The table is made once, when the first orders arrive, and kept for later loads. An empty
        // first page then only hides it.
        if (!items.empty() && !tableView) {
            tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
            tableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;
            tableView->setTableFooterView(ui::View::create(gfx::Rect{}));
            tableView->setDataSource(weakSelf<KXTaxiOrderListViewController>());
            tableView->setDelegate(weakSelf<KXTaxiOrderListViewController>());
            tableView->registerCell(KXTaxiOrderListCell::kReuseIdentifier,
                                    [] { return KXTaxiOrderListCell::create(); });
            tableView->testId = "taxiOrders.table";
            view()->addSubview(tableView);
        }
        // The footer needs the table to attach to, so this follows its creation. It is attached
        // once, at the first full page; a list that has never filled a page has none.
        if (tableView && !loadMoreFooter && full)
            loadMoreFooter = ui::RefreshFooter::attachTo(tableView, [weak = weakSelf<KXTaxiOrderListViewController>()] {
                if (auto self = weak.lock()) self->getMoreTaxiOrder();
            });
        if (loadMoreFooter) {
            // A footer from an earlier load may still be marked as finished; the restarted list
            // has to be able to load more.
            loadMoreFooter->resetNoMoreData();
            loadMoreFooter->setHidden(!full);
        }
        if (items.empty()) {
            createShowEmptyImageViewWhenNoData();
        } else if (emptyView) {
            // Orders came after an empty page: the empty state goes.
            emptyView->removeFromSuperview();
            emptyView.reset();
        }
        if (tableView) tableView->setHidden(items.empty());
    } else {
        sort(items);
        // Only a page that brought orders moves the list on.
        if (items.empty() && pageNo > 1) --pageNo;
        if (loadMoreFooter) {
            loadMoreFooter->endRefreshing();
            loadMoreFooter->setHidden(!full);
        }
    }
    isLoading = false;
    // Comes last, since the table's callbacks read the two lists while it reloads.
    if (tableView) tableView->reloadData();
}

// Does nothing while the empty state is up, so repeated empty loads do not stack views. received
// resets emptyView when orders arrive, which lets it be built again later.
void KXTaxiOrderListViewController::createShowEmptyImageViewWhenNoData() {
    if (emptyView) return;
    // Scales only horizontal places and widths; heights and vertical places are fixed.
    double k = MainScreen::factor();
    emptyView = ui::View::create(view()->bounds());
    emptyView->setBackgroundColor(gfx::Color::white());
    auto picture = ui::ImageView::create(gfx::imageNamed("icon_empty"));
    auto size = picture->image().size();
    picture->setFrame({110 * k, 100, size.width, size.height});
    emptyView->addSubview(picture);
    auto line = [&](double y, double fontSize, const std::string& text) {
        auto label = ui::Label::create(gfx::Rect{(view()->bounds().width() - 300 * k) / 2, y, 300 * k, 20});
        label->setFont(gfx::Font::system(fontSize));
        label->setTextColor(gfx::Color::rgb255(110, 110, 110));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setText(text);
        emptyView->addSubview(label);
    };
    line(240, 25, "暂无此类订单");
    line(280, 15, "打车可以赚现金券哦~");
    auto go = ui::Button::createWithType(ui::ButtonType::Custom);
    go->setFrame({100 * k, 320, 120 * k, 40});
    go->setTitleForState(std::string("去打车"), ui::ControlStateBit::Normal);
    go->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    go->setBorder(1, gfx::Color::whiteLevel(0.8));
    go->addTarget(
        weakSelf<KXTaxiOrderListViewController>(),
        [weak = weakSelf<KXTaxiOrderListViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->goToTaxi();
        },
        ui::ControlEvent::TouchUpInside);
    emptyView->addSubview(go);
    view()->addSubview(emptyView);
}

// Leaves this navigation stack before the tab changes, so the stack is at its root when the user
// comes back to it. The pop is not animated, as the tab switch replaces the view at once.
void KXTaxiOrderListViewController::goToTaxi() {
    if (auto nav = navigationController()) nav->popToRootViewController(false);
    if (auto tabs = AppShell::shared().tabContainer()) tabs->setCurrentSelectIndex(kEarnTab);
}

// With unfinished orders there are two sections, the second of them present even when it has no
// rows. Without any, the finished orders move up to section 0.
int KXTaxiOrderListViewController::numberOfSectionsInTableView(ui::TableView&) { return showsUnfinished() ? 2 : 1; }

int KXTaxiOrderListViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0 && showsUnfinished()) return static_cast<int>(beginAndUnfinishedDataSource.size());
    return static_cast<int>(closedAndFinishedDataSource.size());
}

// The one place that maps an index path to an order; it has to choose the list the same way as
// numberOfRowsInSection. A row out of range gives null, which the callers check for.
std::shared_ptr<KXTaxiOrder> KXTaxiOrderListViewController::orderAt(const ui::IndexPath& ip) const {
    const auto& list =
        ip.section == 0 && showsUnfinished() ? beginAndUnfinishedDataSource : closedAndFinishedDataSource;
    if (ip.row < 0 || ip.row >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(ip.row)];
}

// A running ride has no fare or button, so 120 is enough for its addresses, which end at 73 + 30 =
// 103. The other rows need 170 for the fare line, which ends at 130 + 30 = 160.
double KXTaxiOrderListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto order = orderAt(ip);
    if (ip.section == 0 && showsUnfinished() && order && order->status == taxiorder::kInProgress) return 120;
    return 170;
}

std::shared_ptr<ui::View> KXTaxiOrderListViewController::viewForHeaderInSection(ui::TableView&, int section) {
    auto header = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 40});
    header->setBackgroundColor(gfx::Color::rgb255(241, 241, 241));
    auto mark = ui::ImageView::create(gfx::imageNamed("mallOrder_order"));
    mark->setFrame({15, 13, 15, 15});
    header->addSubview(mark);
    auto label = ui::Label::create(gfx::Rect{35, 10, 200, 20});
    label->setFont(gfx::Font::system(13));
    label->setTextColor(gfx::Color::gray());
    label->setText(section == 0 && showsUnfinished() ? "未完成订单" : "已完成订单");
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXTaxiOrderListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXTaxiOrderListCell>(
        table.dequeueReusableCell(KXTaxiOrderListCell::kReuseIdentifier));
    // Covers a dequeue that gives nothing or a cell of another class.
    if (!cell) cell = KXTaxiOrderListCell::create();
    cell->setSeparatorLeftInset(0);
    cell->delegate = weakSelf<KXTaxiOrderListViewController>();
    auto order = orderAt(ip);
    if (!order) return cell;
    // The form is set on every pass, because a reused cell may come from the other section. Only a
    // ride awaiting payment shows the fare together with the pay button; finished rows show the
    // fare alone.
    if (ip.section == 0 && showsUnfinished())
        cell->setCellOtherStatusTypeWithPartsIsHiden(order->status == taxiorder::kInProgress);
    else
        cell->setCellCompleteType();
    cell->setCellInfoWithModel(*order);
    return cell;
}

void KXTaxiOrderListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Finished orders open nothing. Their cells also have touches switched off in
    // setCellCompleteType.
    if (!(ip.section == 0 && showsUnfinished())) return;
    auto order = orderAt(ip);
    if (!order) return;
    if (order->status == taxiorder::kInProgress) {
        auto process = KXTaxiProcessViewController::create();
        process->taxiOrder = order;
        if (auto nav = navigationController()) nav->pushViewController(process, true);
    } else if (order->status == taxiorder::kAwaitingPayment) {
        payOrder(order);
    }
}

// Finds the order by walking up from the button to its cell and asking the table where that cell
// is now. Nothing about the row is stored on the button, so reuse and reloads cannot leave it
// pointing at an old order.
void KXTaxiOrderListViewController::payTaxiMoneyWithBtn(ui::Button& button) {
    if (!tableView) return;
    for (auto v = button.superview(); v; v = v->superview())
        if (auto cell = std::dynamic_pointer_cast<KXTaxiOrderListCell>(v)) {
            auto ip = tableView->indexPathForCell(cell.get());
            if (ip && ip->section == 0 && showsUnfinished()) payOrder(orderAt(*ip));
            return;
        }
}

// Shared by the pay button and a touch on a row awaiting payment. It accepts null because orderAt
// may return it.
void KXTaxiOrderListViewController::payOrder(const std::shared_ptr<KXTaxiOrder>& order) {
    if (!order) return;
    auto cashier = taxicashier::cashierFor(*order, navbarTheme);
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}
