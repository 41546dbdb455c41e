/*
 * Runs a paged order list whose requests, rows and texts come from subclasses. relaodData starts
 * at page 1, and reaching the end of the table asks for the next page through reloadMoreData; both
 * go through loadOrderList, which lets one request run at a time. The reply goes to takeReply, and
 * pageTaken then refreshes the table or swaps it for a message. pageNumber is raised before asking
 * and lowered again when the page brings nothing.
 */
#include "flower/EmployeeOrderTabView.h"

#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"

EmployeeOrderTabView::EmployeeOrderTabView(const gfx::Rect& frame) : ui::View(frame) {}

EmployeeOrderTabView::~EmployeeOrderTabView() {
    if (request) request->cancel();
}

void EmployeeOrderTabView::build(const char* testId) {
    tableView = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, bounds().width(), 1});
    tableView->setTableHeaderView(line);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, bounds().width(), 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<EmployeeOrderTabView>());
    tableView->setDelegate(weakSelf<EmployeeOrderTabView>());
    tableView->testId = testId;
    addSubview(tableView);
}

void EmployeeOrderTabView::relaodData() {
    pageNumber = 1;
    clearOrders();
    if (tableView) tableView->reloadData();
    loadOrderList();
}

void EmployeeOrderTabView::loadOrderList() {
    if (isLoading) return;
    request = makeRequest();
    // Remembered at sending time, so pageLost can tell whether pageNumber has changed since.
    const int64_t asked = pageNumber;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this, asked](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Steps back before the tab sees the error; pageTaken leaves the number alone on
            // errors, so it is not lowered twice.
            if (error) pageLost(asked);
            takeReply(result, error);
        });
    whenEndedSilently(request, self(), [this, asked](SilentEnd, int64_t) {
        pageLost(asked);
        if (footer) footer->stopLoadMore();
    });
}

void EmployeeOrderTabView::pageLost(int64_t asked) {
    // If page 3 is lost, the number returns to 2 and the next drag asks for 3 again. Page 1 never
    // drops to 0, and a number reset in the meantime is left as it is.
    if (asked > 1 && pageNumber == asked) --pageNumber;
}

void EmployeeOrderTabView::pageTaken(size_t added, const std::optional<fnd::Error>& error) {
    if (!error && added > 0) {
        if (tableView) tableView->reloadData();
    } else {
        if (!error) {
            // A page without orders and without an error marks the end of the list, and
            // reloadMoreData stops asking. An error leaves the flag unset, so a retry stays
            // possible.
            loadFinish = true;
            // Only a page that brought orders moves the list on.
            if (pageNumber > 1) --pageNumber;
        }
        if (footer) footer->stopLoadMore();
    }
    // A failed later page keeps the rows already there. Only an empty list loses its table, and
    // tableView is null from then on, hence the tests for it elsewhere.
    if (orderCount() > 0 || !tableView) return;
    tableView->removeFromSuperview();
    tableView.reset();
    nullView = KXNullView::create(bounds());
    nullView->setNeedTouch(false);
    nullView->setDescInfo(error ? failureText() : emptyText());
    addSubview(nullView);
}

void EmployeeOrderTabView::reloadMoreData() {
    if (isLoading || loadFinish) return;
    if (footer) footer->startLoadMore();
    if (orderCount() == 0) return;
    // Raised before the call because makeRequest builds its request for pageNumber.
    ++pageNumber;
    loadOrderList();
}

void EmployeeOrderTabView::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (!tableView || &scroll != tableView.get()) return;
    // With content 1400 high in a view of 500, this fires from offset 900 on. Content shorter than
    // the view fires at offset 0 already. It can hold for many scroll events in a row; isLoading
    // and loadFinish stop the repeats.
    if (static_cast<float>(scroll.contentOffset().y) >=
        static_cast<float>(scroll.contentSize().height - scroll.bounds().height()))
        reloadMoreData();
}

std::shared_ptr<ui::TableViewCell> EmployeeOrderTabView::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("CellIdentifier"));
    if (!cell) cell = makeCell();
    const size_t count = orderCount();
    // The last row's separator starts at the edge, the others 16 in: of 5 rows, row 4 gets 0.
    cell->setSeparatorLeftInset(ip.row + 1 == static_cast<int>(count) ? 0 : 16);
    if (ip.row >= 0 && static_cast<size_t>(ip.row) < count) fillCell(*cell, static_cast<size_t>(ip.row));
    return cell;
}
