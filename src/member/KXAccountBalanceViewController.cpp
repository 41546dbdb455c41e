/*
 * Loads balance movements page by page into a table. loadView builds the table, its footer and a
 * hidden empty view, then sends the first request. A good reply goes to updateViewWithData, which
 * appends the rows, moves the page number on and chooses between the table and the empty view;
 * scrolling to the bottom leads back to sendRequest. Two flags steer this: isLoading keeps
 * requests from overlapping, and hasMore holds only while the last page handled brought records.
 */
#include "member/KXAccountBalanceViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "member/KXAccountBalanceCell.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"

namespace {
constexpr const char* kAccountBalancePage = "PageKXAccountBalanceViewController";
constexpr const char* kAccountBalanceCellId = "AccountBalanceID";
}  // namespace

KXAccountBalanceViewController::~KXAccountBalanceViewController() {
    // The callbacks given to sendBusy hold a raw this, so an exchange still under way is cancelled
    // before the object goes.
    if (accountBalanceReq) accountBalanceReq->cancel();
}

void KXAccountBalanceViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    // Scales a 44-point row with the screen: a width of 320 gives 44, 640 gives 88.
    // heightForRowAtIndexPath falls back on it for an index outside the list.
    tableView->rowHeight = screen.width() / 320 * 44;
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, v->bounds().width(), 48});
    tableView->setTableFooterView(footer);
    tableView->registerCell(kAccountBalanceCellId, [] { return KXAccountBalanceCell::create(kAccountBalanceCellId); });
    tableView->setDataSource(weakSelf<KXAccountBalanceViewController>());
    tableView->setDelegate(weakSelf<KXAccountBalanceViewController>());
    v->addSubview(tableView);
    nullView = KXNullView::create(v->bounds());
    nullView->setHidden(true);
    // The empty view shows only while the list is empty, when pageNumber is still 1, so a tap asks
    // for the first page again.
    nullView->addTarget(
        weakSelf<KXAccountBalanceViewController>(),
        [weak = weakSelf<KXAccountBalanceViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->sendRequest();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(nullView);
    pageNumber = 1;
    sendRequest();
}

void KXAccountBalanceViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kAccountBalancePage;
    setTitle("账户余额");
}

void KXAccountBalanceViewController::sendRequest() {
    // pageNumber moves on only when a page arrives, so an overlapping request would fetch the same
    // page and append its rows twice.
    if (isLoading) return;
    accountBalanceReq = KXAccountBalanceReq::create();
    accountBalanceReq->pageNo = std::to_string(pageNumber);
    accountBalanceReq->pageSize = "10";
    // The busy flag and the indicator end however the exchange ends, a -1 or 918 included.
    sendBusy(
        accountBalanceReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXAccountBalanceResponse>();
            // A reply with another status shows the server's text and leaves the list, pageNumber
            // and hasMore alone, so the same page can be asked for again. Without a response, the
            // error decides what the empty view says.
            if (reply && reply->status == 200) {
                updateViewWithData(reply->accountBalanceInfos, error);
            } else if (result.response) {
                ui::AlertView::createWith("提示", result.response->rspDesc.value_or(""), {}, std::string("确定"))
                    ->show();
            } else {
                updateViewWithData(std::nullopt, error);
            }
        });
}

void KXAccountBalanceViewController::updateViewWithData(const std::optional<std::vector<KXAccountBalance>>& data,
                                                        const std::optional<fnd::Error>& error) {
    hasMore = data && !data->empty();
    if (hasMore) {
        ++pageNumber;
        banlanceAccountList.insert(banlanceAccountList.end(), data->begin(), data->end());
        tableView->setHidden(false);
        nullView->setHidden(true);
        tableView->reloadData();
        return;
    }
    if (!banlanceAccountList.empty()) return;  // the end of the list
    tableView->setHidden(true);
    nullView->setHidden(false);
    tableView->reloadData();
    if (error && error->domain == "网络请求出现异常") {
        nullView->setNeedTouch(true);
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    } else {
        nullView->setDescInfo("亲，暂无余额信息～");
    }
}

void KXAccountBalanceViewController::reloadMoreData() {
    if (hasMore && !isLoading)
        sendRequest();
    else
        footer->stopLoadMore();
}

int KXAccountBalanceViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(banlanceAccountList.size());
}

std::shared_ptr<ui::TableViewCell> KXAccountBalanceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXAccountBalanceCell>(table.dequeueReusableCell(kAccountBalanceCellId));
    // The cast gives null both for no cell and for one of another class, so one test covers both.
    if (!cell) cell = KXAccountBalanceCell::create(kAccountBalanceCellId);
    if (ip.row >= 0 && ip.row < static_cast<int>(banlanceAccountList.size()))
        cell->setData(banlanceAccountList[static_cast<size_t>(ip.row)]);
    return cell;
}

double KXAccountBalanceViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(banlanceAccountList.size())) return table.rowHeight;
    return KXAccountBalanceCell::heightFor(banlanceAccountList[static_cast<size_t>(ip.row)]);
}

void KXAccountBalanceViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Without this return, each scroll event during a load or after the last page would reach
    // reloadMoreData and stop the footer.
    if (!hasMore || isLoading) return;
    // With 1000 points of content and 600 visible, the next page is asked for from offset 400 on.
    if (scroll.contentOffset().y >= scroll.contentSize().height - scroll.bounds().height()) reloadMoreData();
}
