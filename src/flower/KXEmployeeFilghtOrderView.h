/*
 * Declares an order tab that keeps its flight orders in one list; orderCount, clearOrders and
 * fillCell all work on that list, so row numbers are positions in it.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Flight/KXFlightOrderListRequest.h"
#include "flower/EmployeeOrderTabView.h"

// The flight tab: one employee's flight orders, twenty a page, asked in enterprise mode.
class KXEmployeeFilghtOrderView : public EmployeeOrderTabView {
public:
    // Use this rather than the constructor, which leaves out the build step.
    static std::shared_ptr<KXEmployeeFilghtOrderView> createWithFrame(const gfx::Rect& frame);
    explicit KXEmployeeFilghtOrderView(const gfx::Rect& frame) : EmployeeOrderTabView(frame) {}

    std::vector<std::shared_ptr<KXFlightOrder>> filghtOrderList;

    // Appends the orders and leaves earlier ones in place; an error or an absent list adds nothing
    // but still reports a count of zero to pageTaken.
    void updateTableViewWithOrders(const std::optional<std::vector<std::shared_ptr<KXFlightOrder>>>& orders,
                                   const std::optional<fnd::Error>& error);

protected:
    std::shared_ptr<RWBaseRequest> makeRequest() override;
    void takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) override;
    size_t orderCount() const override { return filghtOrderList.size(); }
    void clearOrders() override { filghtOrderList.clear(); }
    std::shared_ptr<KXBaseLineCell> makeCell() override;
    void fillCell(KXBaseLineCell& cell, size_t row) override;
    const char* failureText() const override { return "机票订单查询失败，请稍后再试"; }
    const char* emptyText() const override { return "暂无机票订单"; }
};
