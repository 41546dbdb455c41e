/*
 * Shows the coupon bill as a paged list grouped by month, with a filter strip above it and a share
 * button. A change of filter or a tap on the empty view goes through reloadOrderData, which
 * empties the list and asks for page 1; scrolling to the bottom asks for the next page. Replies
 * end in updateViewWithData, and sortDataWithData files each record under its month. sortDataList
 * holds the groups and keysArray their section order, so the two must be filled and cleared
 * together.
 */
#include "member/KXCoinAccoutViewController.h"

#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "kit/ShareLink.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "member/KXCoinAccountCell.h"
#include "platform/foundation/Calendar.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr const char* kCoinAccoutPage = "PageKXCoinAccoutViewController";
constexpr const char* kCoinAccoutCellId = "CoinAccountIdentifier";
}  // namespace

KXCoinAccoutViewController::~KXCoinAccoutViewController() {
    // Cancelling takes the loading indicator down with each exchange.
    if (coinAccReq) coinAccReq->cancel();
    if (shareRequest) shareRequest->cancel();
}

// The key is both the group's identity and its header text. Seen in May, a record from the same
// month gives 本月, one from March of that year 3月, and one from March 2020, seen in a later year,
// 2020年3月. Records without a date share 0年0月.
std::string KXCoinAccoutViewController::monthKey(const std::optional<fnd::Date>& date) {
    if (!date) return "0年0月";
    const fnd::Calendar& calendar = fnd::Calendar::current();
    auto own = calendar.components(*date);
    auto now = calendar.components(fnd::Date::now());
    if (own.year == now.year && own.month == now.month) return "本月";
    if (own.year == now.year) return std::to_string(own.month) + "月";
    return std::to_string(own.year) + "年" + std::to_string(own.month) + "月";
}

void KXCoinAccoutViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    filterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, w, 34});
    // The order matters: the chosen index goes out unchanged as the request's tradeType.
    filterView->setConditions({"全部", "支出", "收入"});
    // The controller owns these views, so their callbacks hold it weakly; a strong reference would
    // keep both alive for good.
    auto weak = weakSelf<KXCoinAccoutViewController>();
    filterView->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->filterOrder(sender);
    });
    v->addSubview(filterView);
    tableView = ui::TableView::create(gfx::Rect{0, 34, w, v->bounds().height() - 34}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, w, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXCoinAccoutViewController>());
    tableView->setDelegate(weakSelf<KXCoinAccoutViewController>());
    v->addSubview(tableView);
    // Covers only the table's area, so the filter strip stays within reach when a filter finds
    // nothing.
    nullView = KXNullView::create(tableView->frame());
    nullView->setHidden(true);
    nullView->addTarget(
        weakSelf<KXCoinAccoutViewController>(),
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->reloadOrderData();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(nullView);
    isShare = false;
}

void KXCoinAccoutViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kCoinAccoutPage;
    // Works on the table that loadView has built, so it cannot run any earlier.
    reloadOrderData();
    setTitle("现金券账单");
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 44, 44});
    button->setTitleForState("分享", ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::rgb255(161, 0, 0), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(15));
    auto weak = weakSelf<KXCoinAccoutViewController>();
    button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->shareAction();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

void KXCoinAccoutViewController::filterOrder(ui::Control& sender) {
    if (&sender != filterView.get()) return;
    filterType = filterView->currentIndex;
    // A page of the earlier filter still on its way would fill the new filter's list: it goes.
    if (coinAccReq && isLoading) coinAccReq->cancel();
    reloadOrderData();
}

void KXCoinAccoutViewController::reloadOrderData() {
    // Everything about the old list goes before the table is reloaded: the section count comes
    // from sortDataList and the titles from keysArray, so a reload between the two clears would
    // find them at odds.
    pageNumber = 1;
    hasMore = true;
    sortDataList.clear();
    keysArray.clear();
    tableView->reloadData();
    tableView->setContentOffset({0, 0});  // an emptied list starts at its top
    loadOrderData();
}

void KXCoinAccoutViewController::loadOrderData() {
    if (isLoading) return;
    coinAccReq = KXCoinAccountRequest::create();
    coinAccReq->page = pageNumber;
    coinAccReq->num_per_page = 20;
    coinAccReq->tradeType = filterType;
    sendBusy(
        coinAccReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCoinAccountResponse>();
            // The status is not looked at here: a missing reply and a reply without a list both
            // arrive as an empty optional.
            updateViewWithData(reply ? reply->msgDataList : std::nullopt, error);
        });
}

void KXCoinAccoutViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXCoinAccount>>>& data, const std::optional<fnd::Error>& error) {
    hasMore = data && !data->empty();
    if (hasMore) {
        // After page 1 has been filed, pageNumber is 2, which the next scroll to the bottom will
        // ask for. An empty or missing page leaves it unchanged.
        sortDataWithData(*data);
        ++pageNumber;
        tableView->setHidden(false);
        nullView->setHidden(true);
        tableView->reloadData();
        return;
    }
    if (!keysArray.empty()) return;  // the end of the list
    tableView->setHidden(true);
    nullView->setHidden(false);
    bool transport = error && error->domain == "网络请求出现异常";
    // Set on every pass, true or false, so that the state of an earlier network failure does not
    // linger.
    nullView->setNeedTouch(transport);
    if (transport)
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    else
        nullView->setDescInfo(error && !error->domain.empty() ? error->domain
                                                              : std::string("亲，暂无现金券账单信息～"));
}

// Records keep their order of arrival within a month, and months the order in which they first
// appear. If one page ends with 3月 records and the next begins with more, they join the same group
// and no second section is made.
void KXCoinAccoutViewController::sortDataWithData(const std::vector<std::shared_ptr<KXCoinAccount>>& data) {
    for (const auto& record : data) {
        std::string key = monthKey(record->createdDate());
        auto it = sortDataList.find(key);
        if (it == sortDataList.end()) {
            it = sortDataList.emplace(key, std::vector<std::shared_ptr<KXCoinAccount>>{}).first;
            keysArray.push_back(key);
        }
        it->second.push_back(record);
    }
}

void KXCoinAccoutViewController::reloadMoreData() {
    // When no page can be asked for, the footer is told to stop instead.
    if (hasMore && !isLoading)
        loadOrderData();
    else
        footer->stopLoadMore();
}

void KXCoinAccoutViewController::shareAction() {
    // Drops a second tap while a share is under way; the callback below sets and clears the flag.
    if (isShare) return;
    if (!shareRequest) shareRequest = KXShareInfoReq::create();
    shareRequest->type = "1";
    // The stand-in share sheet closes as soon as it has shown, so the share is over when the
    // exchange is; the button works again however it ended.
    sendShareLinkRequest(shareRequest, self(), [this](bool sharing) { isShare = sharing; });
}

// The section picks a key and the key picks the list. An index out of range gives null, which
// heightForRowAtIndexPath turns into height 0 and setCoinData ignores.
std::shared_ptr<KXCoinAccount> KXCoinAccoutViewController::recordAt(const ui::IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(keysArray.size())) return nullptr;
    // at() needs every key in keysArray to have its list; sortDataWithData ensures this by adding
    // both in one step.
    const auto& list = sortDataList.at(keysArray[static_cast<size_t>(ip.section)]);
    if (ip.row < 0 || ip.row >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(ip.row)];
}

int KXCoinAccoutViewController::numberOfSectionsInTableView(ui::TableView&) {
    // Equals the size of keysArray, as each new month adds one entry to both and reloadOrderData
    // clears both.
    return static_cast<int>(sortDataList.size());
}

int KXCoinAccoutViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(keysArray.size())) return 0;
    return static_cast<int>(sortDataList.at(keysArray[static_cast<size_t>(section)]).size());
}

std::optional<std::string> KXCoinAccoutViewController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(keysArray.size())) return std::nullopt;
    return keysArray[static_cast<size_t>(section)];
}

double KXCoinAccoutViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto record = recordAt(ip);
    // Uses the same width as the cell's setCoinData, so the row height fits the rectangles the
    // cell is laid out by.
    return record ? record->cellHeight(MainScreen::bounds().width()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXCoinAccoutViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXCoinAccountCell>(table.dequeueReusableCell(kCoinAccoutCellId));
    if (!cell) cell = KXCoinAccountCell::create(kCoinAccoutCellId);
    cell->setCoinData(recordAt(ip));
    return cell;
}

void KXCoinAccoutViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Stops here during a load and after the last page, so that scroll events do not keep stopping
    // the footer.
    if (!hasMore || isLoading) return;
    // With 900 points of content and 500 visible, this holds from offset 400 on. A list shorter
    // than the table gives a negative limit, so any scroll event at offset 0 already asks for
    // more.
    if (scroll.contentOffset().y >= scroll.contentSize().height - scroll.bounds().height()) reloadMoreData();
}
