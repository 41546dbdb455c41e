/*
 * Runs the paged query for one employee's flower orders and feeds the result to the table.
 * makeRequest turns the inherited employee and pageNumber into a request, takeReply unpacks the
 * answer, and updateTableViewWithOrders appends to flowersOrderList before telling pageTaken how
 * many came.
 */
#include "flower/KXEmployeeFlowersOrderView.h"

#include "core/KXUserInfo.h"
#include "flower/KXEmployeeFlowerOrderCell.h"

std::shared_ptr<KXEmployeeFlowersOrderView> KXEmployeeFlowersOrderView::createWithFrame(const gfx::Rect& frame) {
    auto v = std::make_shared<KXEmployeeFlowersOrderView>(frame);
    v->build("employeeOrders.flowers");
    return v;
}

std::shared_ptr<RWBaseRequest> KXEmployeeFlowersOrderView::makeRequest() {
    auto r = KXFlowerOrderListRequest::create();
    auto user = KXUserInfo::getUserInfo();
    // A missing user or a missing id is sent as an empty string.
    r->userId = user ? user->userId.value_or("") : std::string();
    r->employeeId = employee.user_id;
    r->pageNo = pageNumber;
    r->pageSize = 5;
    r->isEnterprise = true;
    return r;
}

void KXEmployeeFlowersOrderView::takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) {
    auto reply = result.as<KXFlowerOrderListResponse>();
    // Stays unset on an error or when no KXFlowerOrderListResponse is obtained, which keeps those
    // cases apart from an empty list.
    std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>> orders;
    if (!error && reply) orders = reply->orderList;
    updateTableViewWithOrders(orders, error);
}

void KXEmployeeFlowersOrderView::updateTableViewWithOrders(
    const std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>>& orders,
    const std::optional<fnd::Error>& error) {
    size_t added = 0;
    if (!error && orders)
        for (const auto& o : *orders)
            if (o) {
                // setOrder ignores null, so a null row would leave a reused cell with its old
                // texts.
                flowersOrderList.push_back(o);
                ++added;
            }
    pageTaken(added, error);
}

std::shared_ptr<KXBaseLineCell> KXEmployeeFlowersOrderView::makeCell() {
    return std::make_shared<KXEmployeeFlowerOrderCell>();
}

void KXEmployeeFlowersOrderView::fillCell(KXBaseLineCell& cell, size_t row) {
    if (auto c = dynamic_cast<KXEmployeeFlowerOrderCell*>(&cell)) c->setOrder(flowersOrderList[row]);
}
