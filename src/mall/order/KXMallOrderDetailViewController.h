#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXMallOrderSummary.h"
#include "kit/PlaceholderScreen.h"
#include "mall/order/KXMallOrderListHandleDelegate.h"

// Stands in for the mall order detail until that screen lands and replaces it: the claim form
// returns to it; the after-sale list and the exchange page open it with an order.
class KXMallOrderDetailViewController : public PlaceholderScreen {
    FND_CREATE(KXMallOrderDetailViewController)
public:
    KXMallOrderDetailViewController() : PlaceholderScreen("订单详情") {}
    std::optional<std::string> orderCode;
    std::shared_ptr<KXMallOrderSummary> orderInfo;
    std::weak_ptr<KXMallOrderListHandleDelegate> orderListView;
    // The detail loads the order by its code.
    void setOrderInfo(const std::shared_ptr<KXMallOrderSummary>& order) {
        orderInfo = order;
        orderCode = order ? order->orderCode : std::nullopt;
    }
    std::string openedWith() const override { return orderCode.value_or(""); }
};
