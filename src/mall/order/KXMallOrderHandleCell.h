#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallOrderSummary.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/order/KXMallOrderHandleCellDelegate.h"

namespace ui {
class Button;
}

// The action row of an order in the mall order list: up to two buttons by the order's status.
class KXMallOrderHandleCell : public KXBaseLineCell {
public:
    explicit KXMallOrderHandleCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallOrderHandleCell> create(std::string reuseIdentifier = "");
    int64_t status = -1;  // what the buttons were laid out for
    std::shared_ptr<ui::Button> leftBtn, rightBtn;
    std::weak_ptr<KXMallOrderHandleCellDelegate> delegate;
    std::shared_ptr<KXMallOrderSummary> orderInfo;

    // Keeps the order and lays the buttons out for its status, also when that status is unchanged.
    void setOrderInfo(const std::shared_ptr<KXMallOrderSummary>& order);
    void layoutWithStatus(int64_t orderStatus);
    void handleOrder(ui::Button& sender);

private:
    void wire();
};
