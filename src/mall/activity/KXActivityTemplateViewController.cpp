/*
 * Shows an activity's categories as picture and name rows whose sides alternate. loadActivityList
 * sends getDataReq, which the caller has to set before the view loads, and each reply ends in
 * updateViewWithActivityData. That method either replaces all rows or hides the table behind a
 * null view with a message, where a touch loads again. Categories are turned into product
 * summaries on the way, because the cell takes that type.
 */
#include "mall/activity/KXActivityTemplateViewController.h"

#include "HttpKit/Mall/KXActivityCategory.h"
#include "HttpKit/Mall/KXGetActivityListRequest.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "mall/activity/KXActivityTableViewCell.h"
#include "mall/order/KXMallCartViewController.h"
#include "platform/ui/NavigationController.h"

namespace {
// Compared with an error's domain, so it has to equal the text the network layer puts there,
// character for character.
constexpr const char* kNetworkDomain = "网络请求出现异常";
}

KXActivityTemplateViewController::~KXActivityTemplateViewController() {
    // A list on its way to a page that is gone is of no use; its indicator goes down with it.
    if (getDataReq) getDataReq->cancel();
    getDataReq.reset();
}

void KXActivityTemplateViewController::viewDidLoad() {
    // The page lies below the bar, not under it.
    edgesForExtendedLayout = ui::RectEdge::None;
    automaticallyAdjustsScrollViewInsets = false;
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    auto me = self<KXActivityTemplateViewController>();
    tableView = std::make_shared<ui::TableView>(v->bounds(), ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->registerCell("flowerCellId", [] { return KXActivityTableViewCell::create(); });
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView->testId = "activityTemplate.table";
    v->addSubview(tableView);
    // Runs after the table exists, since handling a reply shows, hides or reloads it.
    loadActivityList();
}

void KXActivityTemplateViewController::loadActivityList() {
    // isLoading is set by the busy callback below and stops a second send while one is running.
    if (!getDataReq || isLoading) return;
    getDataReq->pageNo = pageNumber;
    sendBusy(
        getDataReq, self(),
        [this](bool b) {
            isLoading = b;
            // A reply the app handles itself (-1, 918) or a cancelled one brings no list: with no rows
            // the page offers its reload rather than staying blank. A reply that does come follows
            // at once and sets the page as it should be.
            if (!b && dataSource.empty()) updateViewWithActivityData({}, std::nullopt);
        },
        [this](const RequestResult& r, const std::optional<fnd::Error>& e) {
            KXLoadHubView::dismiss();
            // A result of another type leaves reply null, and the empty list then leads to the
            // message for the error.
            auto reply = r.as<KXGetActivityListResponse>();
            updateViewWithActivityData(
                reply ? reply->categoryArray : std::vector<std::shared_ptr<KXActivityCategory>>(), e);
        });
}

// Fills only the id, name and picture; the cell reads the last two.
std::shared_ptr<KXProductListSummary> KXActivityTemplateViewController::rowOf(const KXActivityCategory& category) {
    auto row = KXProductListSummary::create();
    row->productId = category.m_id;
    row->productName = category.category_name;
    row->setProductPicUrl(category.img);
    return row;
}

// The title changes only when one is passed; the calls from loadActivityList leave it out. Unlike
// a paged list, new data replaces the old rows instead of following them.
void KXActivityTemplateViewController::updateViewWithActivityData(
    const std::vector<std::shared_ptr<KXActivityCategory>>& data, const std::optional<fnd::Error>& error,
    const std::optional<std::string>& title) {
    if (title) setTitle(*title);
    if (!data.empty()) {
        dataSource.clear();
        // Null entries are dropped because rowOf needs a real category, so there can be fewer rows
        // than entries.
        for (const auto& c : data)
            if (c) dataSource.push_back(rowOf(*c));
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        tableView->reloadData();
        return;
    }
    tableView->setHidden(true);
    // Three messages are possible: the general network error is replaced by kNetworkText, another
    // non-empty domain is shown as it is, and no error or an empty domain gives kEmptyText.
    auto& n = ensureNullView();
    if (error && error->domain == kNetworkDomain)
        n->setDescInfo(kNetworkText);
    else
        n->setDescInfo(error && !error->domain.empty() ? error->domain : std::string(kEmptyText));
    n->setHidden(false);
    // Keeps the null view above whatever was added to the page after it.
    view()->bringSubviewToFront(n.get());
}

// Made on first need, so a page that loads well never builds it. Later calls return the same view,
// which keeps its one touch target instead of gaining another each time.
const std::shared_ptr<KXNullView>& KXActivityTemplateViewController::ensureNullView() {
    if (!nullView) {
        nullView = KXNullView::create(view()->bounds());
        nullView->setNeedTouch(true);
        nullView->addTarget(self<KXActivityTemplateViewController>(),
                            &KXActivityTemplateViewController::didClickUpdateEvent, ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    return nullView;
}

void KXActivityTemplateViewController::didClickUpdateEvent(ui::Control&) {
    // Only the null view sends this event, so it exists here. It is hidden first, and the reply
    // shows it again if there is still nothing to list.
    nullView->setHidden(true);
    loadActivityList();
}

void KXActivityTemplateViewController::didCheckBuyCarList() {
    // Without a navigation controller there is nothing to push onto, and the call does nothing.
    if (auto nav = navigationController()) nav->pushViewController(KXMallCartViewController::create(), true);
}

int KXActivityTemplateViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::TableViewCell> KXActivityTemplateViewController::cellForRowAtIndexPath(ui::TableView& t,
                                                                                           const ui::IndexPath& ip) {
    auto cell = std::static_pointer_cast<KXActivityTableViewCell>(t.dequeueReusableCell("flowerCellId"));
    // Rows count from 0, so the second, fourth and so on get true and show their picture on the
    // right.
    cell->setEvenIndex(ip.row % 2 == 1);
    cell->setWithCategory(dataSource[static_cast<size_t>(ip.row)]);
    return cell;
}

void KXActivityTemplateViewController::didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPath(ip, true);
}
