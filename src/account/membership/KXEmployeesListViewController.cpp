/*
 * Loads employees a page at a time and appends them to employeeList, which backs the table.
 * viewDidLoad() sends the first request; later ones start when a drag reaches the end of the
 * content, by way of reloadMoreData(). An answer ends in updateViewWithData(), which adds rows,
 * closes the list or puts an empty-state view in place of the table. isLoading keeps it to one
 * request at a time, and pageNumber moves on only after a page with rows.
 */
#include "account/membership/KXEmployeesListViewController.h"

#include "account/membership/KXEmployeeListTableViewCell.h"
#include "account/membership/MemberHandOff.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

KXEmployeesListViewController::KXEmployeesListViewController() { setTitle("员工列表"); }

KXEmployeesListViewController::~KXEmployeesListViewController() {
    if (request) request->cancel();  // which takes the indicator down too
}

void KXEmployeesListViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, w, 1});
    tableView->setTableHeaderView(line);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, w, 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXEmployeesListViewController>());
    tableView->setDelegate(weakSelf<KXEmployeesListViewController>());
    v->addSubview(tableView);
}

void KXEmployeesListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    getMyEmployeeList();
}

void KXEmployeesListViewController::getMyEmployeeList() {
    // Without this, a second drag during a load would ask for the same page again and append its
    // rows twice.
    if (isLoading) return;
    request = KXGetMyEmployeesListRequest::create();
    request->page = pageNumber;
    if (auto user = KXUserInfo::getUserInfo()) request->user_id = user->userId;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXGetMyEmployeesListResponse>();
            // A failed request and an answer without a list both arrive as nullopt, so the method
            // below treats them like an empty page; the error only affects the text of the empty
            // state.
            updateViewWithData(!error && reply ? reply->employees : std::nullopt, error);
        });
}

void KXEmployeesListViewController::updateViewWithData(const std::optional<std::vector<KXEmployee>>& employees,
                                                       const std::optional<fnd::Error>& error) {
    // The busy state and the indicator are already down (sendBusy).
    if (!employeeList) employeeList.emplace();
    hasMore = employees && !employees->empty();
    if (hasMore) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        // Advanced only once rows have arrived: after page 1 brings some, the next request asks
        // for page 2, while a failed page 1 is asked for again as page 1.
        ++pageNumber;
        employeeList->insert(employeeList->end(), employees->begin(), employees->end());
        tableView->reloadData();
        return;
    }
    // Rows from earlier pages stay on screen. hasMore is now false, so further drags just stop the
    // footer, even if this page failed rather than came back empty.
    if (!employeeList->empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    // No page has brought rows yet, so paging goes back to its starting values and a retry begins
    // with page 1.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    // Built on first need and then reused. Its action holds the controller weakly, because the
    // controller owns the view.
    if (!nullView) {
        nullView = KXNullView::create(gfx::Rect{0, 0, view()->bounds().width(), view()->bounds().height()});
        nullView->addTarget(
            weakSelf<KXEmployeesListViewController>(),
            [weak = weakSelf<KXEmployeesListViewController>()](ui::Control&) {
                if (auto self = weak.lock()) self->didClickUpdateEvent();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    nullView->setHidden(false);
    // The kind of failure is told by the error's text, so this literal must match the domain
    // exactly. A match offers a tap to reload; other errors show their own text, and an empty page
    // the default one.
    bool transport = error && error->domain == "网络请求出现异常";
    nullView->setNeedTouch(transport);
    if (transport)
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    else
        nullView->setDescInfo(error && !error->domain.empty() ? error->domain : std::string("暂无数据，敬请期待"));
}

void KXEmployeesListViewController::reloadMoreData() {
    if (hasMore && !isLoading) {
        footer->startLoadMore();
        getMyEmployeeList();
    } else {
        footer->stopLoadMore();
    }
}

void KXEmployeesListViewController::didClickUpdateEvent() {
    if (nullView) nullView->setHidden(true);
    getMyEmployeeList();
}

int KXEmployeesListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return employeeList ? static_cast<int>(employeeList->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXEmployeesListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXEmployeeListTableViewCell>(table.dequeueReusableCell("CellIdentifier"));
    if (!cell) cell = KXEmployeeListTableViewCell::create("CellIdentifier");
    // employeeList may be dereferenced here because numberOfRowsInSection() gives 0 while it is
    // unset, so no row is asked for.
    cell->setEmployee((*employeeList)[static_cast<size_t>(ip.row)]);
    // The last row's line runs the full width, the others start at 16.
    cell->setSeparatorLeftInset(ip.row + 1 == numberOfRowsInSection(table, 0) ? 0 : 16);
    return cell;
}

void KXEmployeesListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!employeeList || ip.row < 0 || ip.row >= static_cast<int>(employeeList->size())) return;
    if (auto nav = navigationController())
        MemberHandOff::openEmployeeOrders(*nav, (*employeeList)[static_cast<size_t>(ip.row)]);
}

void KXEmployeesListViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    // Movement outside a drag loads nothing, so a scroll made by code does not fetch a page.
    if (!scroll.isDragging() || isLoading) return;
    float offset = static_cast<float>(scroll.contentOffset().y);
    // The offset at which the last content is in view: content 1200 high in a table of 504 gives
    // 696. Content shorter than the table makes this negative, so a drag at offset 0 already
    // counts as the end.
    float end = static_cast<float>(scroll.contentSize().height - scroll.bounds().height());
    if (offset >= end) reloadMoreData();
}
