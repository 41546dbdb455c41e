/*
 * Supplies the flight-specific steps of an employee order tab: building the page request, reading
 * the reply, and making and filling cells. A reply goes from takeReply to
 * updateTableViewWithOrders, which appends its orders to filghtOrderList and reports the count
 * through pageTaken. fillCell reads the same list by row.
 */
#include "flower/KXEmployeeFilghtOrderView.h"

#include "core/KXUserInfo.h"
#include "flower/KXEmployeeFlightOrderCell.h"

std::shared_ptr<KXEmployeeFilghtOrderView> KXEmployeeFilghtOrderView::createWithFrame(const gfx::Rect& frame) {
    auto v = std::make_shared<KXEmployeeFilghtOrderView>(frame);
    v->build("employeeOrders.flights");
    return v;
}

std::shared_ptr<RWBaseRequest> KXEmployeeFilghtOrderView::makeRequest() {
    auto r = KXFlightOrderListRequest::create();
    auto user = KXUserInfo::getUserInfo();
    // With no user info the id stays unset; the employee's id is sent separately.
    r->user_id = user ? user->userId : std::nullopt;
    r->employeeId = employee.user_id;
    r->page = pageNumber;
    r->is_enterprise = 1;
    return r;
}

void KXEmployeeFilghtOrderView::takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) {
    auto reply = result.as<KXFlightOrderListResponse>();
    std::optional<std::vector<std::shared_ptr<KXFlightOrder>>> orders;
    if (!error && reply) orders = reply->orderList;
    updateTableViewWithOrders(orders, error);
}

void KXEmployeeFilghtOrderView::updateTableViewWithOrders(
    const std::optional<std::vector<std::shared_ptr<KXFlightOrder>>>& orders, const std::optional<fnd::Error>& error) {
    size_t added = 0;
    if (!error && orders)
        for (const auto& o : *orders)
            if (o) {
                // Null entries are skipped, so a row's index leads to an order: three entries with
                // one null append two and report 2.
                filghtOrderList.push_back(o);
                ++added;
            }
    pageTaken(added, error);
}

std::shared_ptr<KXBaseLineCell> KXEmployeeFilghtOrderView::makeCell() {
    return std::make_shared<KXEmployeeFlightOrderCell>();
}

void KXEmployeeFilghtOrderView::fillCell(KXBaseLineCell& cell, size_t row) {
    if (auto c = dynamic_cast<KXEmployeeFlightOrderCell*>(&cell)) c->setOrder(filghtOrderList[row]);
}
