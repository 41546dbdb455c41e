#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/OrderInfo.h"
#include "kit/PlaceholderScreen.h"

// The order confirmation before the cashier; stands in until its feature lands.
class ConfirmOrderViewController : public PlaceholderScreen {
    FND_CREATE(ConfirmOrderViewController)
public:
    ConfirmOrderViewController() : PlaceholderScreen("确认订单") {}
    std::shared_ptr<OrderInfo> orderInfo;
    bool pageType = false;  // YES when opened from the pay code

protected:
    std::string openedWith() const override {
        return "O2O_Order_Number=" + (orderInfo ? orderInfo->O2O_Order_Number.value_or("") : std::string()) +
               "\npageType=" + (pageType ? "YES" : "NO");
    }
};
