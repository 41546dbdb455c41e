/*
 * Fetches an employee's hotel orders a page at a time and presents them as cells. Each reply
 * passes through takeReply into updateTableViewWithOrders, which extends hotelOrderList and then
 * calls pageTaken. The orders are added first, so the list already holds the new rows by that
 * call.
 */
#include "flower/KXEmployeeHotelOrderView.h"

#include "core/KXUserInfo.h"
#include "flower/KXEmployeeHotelOrderCell.h"

std::shared_ptr<KXEmployeeHotelOrderView> KXEmployeeHotelOrderView::createWithFrame(const gfx::Rect& frame) {
    auto v = std::make_shared<KXEmployeeHotelOrderView>(frame);
    v->build("employeeOrders.hotels");
    return v;
}

std::shared_ptr<RWBaseRequest> KXEmployeeHotelOrderView::makeRequest() {
    auto r = KXHotelOrderListRequest::create();
    auto user = KXUserInfo::getUserInfo();
    // Enterprise mode is set in two fields, a string here and the number is_enterprise below; keep
    // the two in step.
    r->isEnterprise = "1";
    r->employeeId = employee.user_id;
    r->userId = user ? user->userId.value_or("") : std::string();
    r->pageNo = std::to_string(pageNumber);
    r->is_enterprise = 1;
    return r;
}

void KXEmployeeHotelOrderView::takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) {
    auto reply = result.as<KXHotelOrderListResponse>();
    std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>> orders;
    if (!error && reply) orders = reply->orderList;
    updateTableViewWithOrders(orders, error);
}

void KXEmployeeHotelOrderView::updateTableViewWithOrders(
    const std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>>& orders,
    const std::optional<fnd::Error>& error) {
    size_t added = 0;
    if (!error && orders)
        for (const auto& o : *orders)
            if (o) {
                hotelOrderList.push_back(o);
                ++added;
            }
    // Reached in every case, with 0 after a failure, so the base view learns that the request
    // ended.
    pageTaken(added, error);
}

std::shared_ptr<KXBaseLineCell> KXEmployeeHotelOrderView::makeCell() {
    return std::make_shared<KXEmployeeHotelOrderCell>();
}

void KXEmployeeHotelOrderView::fillCell(KXBaseLineCell& cell, size_t row) {
    // A cell of another type is left alone; row must be below orderCount(), as the index is not
    // checked.
    if (auto c = dynamic_cast<KXEmployeeHotelOrderCell*>(&cell)) c->setOrder(hotelOrderList[row]);
}
