/*
 * Holds the orders gathered so far for the flower tab, and the overrides that give the base view
 * its requests, row count, cells and messages.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Flower/KXFlowerOrderRequests.h"
#include "flower/EmployeeOrderTabView.h"

// The flower tab: one employee's flower orders, five a page, asked in enterprise mode.
class KXEmployeeFlowersOrderView : public EmployeeOrderTabView {
public:
    // Makes the view and then calls build, when the object is complete and its overrides take
    // effect.
    static std::shared_ptr<KXEmployeeFlowersOrderView> createWithFrame(const gfx::Rect& frame);
    explicit KXEmployeeFlowersOrderView(const gfx::Rect& frame) : EmployeeOrderTabView(frame) {}

    // Grows page by page in reply order; a row number is an index into it.
    std::vector<std::shared_ptr<KXFlowerOrderSummary>> flowersOrderList;

    void updateTableViewWithOrders(const std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>>& orders,
                                   const std::optional<fnd::Error>& error);

protected:
    std::shared_ptr<RWBaseRequest> makeRequest() override;
    void takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) override;
    size_t orderCount() const override { return flowersOrderList.size(); }
    void clearOrders() override { flowersOrderList.clear(); }
    std::shared_ptr<KXBaseLineCell> makeCell() override;
    void fillCell(KXBaseLineCell& cell, size_t row) override;
    const char* failureText() const override { return "鲜花订单查询失败，请稍后再试"; }
    const char* emptyText() const override { return "暂无鲜花订单"; }
};
