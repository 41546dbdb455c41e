/*
 * Declares the hotel tab, whose overrides tie the base view's requests, rows and cells to a single
 * list of order details.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Hotel/KXHotelOrderListRequest.h"
#include "flower/EmployeeOrderTabView.h"

// The hotel tab: one employee's hotel orders, ten a page, asked in enterprise mode.
class KXEmployeeHotelOrderView : public EmployeeOrderTabView {
public:
    static std::shared_ptr<KXEmployeeHotelOrderView> createWithFrame(const gfx::Rect& frame);
    explicit KXEmployeeHotelOrderView(const gfx::Rect& frame) : EmployeeOrderTabView(frame) {}

    // Holds no null entries when filled through updateTableViewWithOrders; fillCell indexes it
    // without a check.
    std::vector<std::shared_ptr<KXHotelOrderDetail>> hotelOrderList;

    // A list of ten orders is appended and reported as 10; an empty list, an unset one or an error
    // reports 0.
    void updateTableViewWithOrders(const std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>>& orders,
                                   const std::optional<fnd::Error>& error);

protected:
    std::shared_ptr<RWBaseRequest> makeRequest() override;
    void takeReply(const RequestResult& result, const std::optional<fnd::Error>& error) override;
    size_t orderCount() const override { return hotelOrderList.size(); }
    void clearOrders() override { hotelOrderList.clear(); }
    std::shared_ptr<KXBaseLineCell> makeCell() override;
    void fillCell(KXBaseLineCell& cell, size_t row) override;
    const char* failureText() const override { return "酒店订单查询失败，请稍后再试"; }
    const char* emptyText() const override { return "暂无酒店订单"; }
};
