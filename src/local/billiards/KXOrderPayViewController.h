/*
 * Keeps the order and the refresh flag a caller passes in, and writes both into a short text for
 * the placeholder screen.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "kit/PlaceholderScreen.h"

// A screen of the billiards tables; stands in until its feature lands.
class KXOrderPayViewController : public PlaceholderScreen {
    FND_CREATE(KXOrderPayViewController)
public:
    KXOrderPayViewController() : PlaceholderScreen("球台订单支付") {}
    std::shared_ptr<BilliardsOrderInfo> orderInfo;
    bool backRefresh = false;
    void setOrderInfo(std::shared_ptr<BilliardsOrderInfo> info) { orderInfo = std::move(info); }
    void setBackRefresh(bool refresh) { backRefresh = refresh; }

protected:
    // Without an order, or with one that has no id, the first line ends after "OrderId="; the flag
    // follows on its own line.
    std::string openedWith() const override {
        return "OrderId=" + (orderInfo ? orderInfo->OrderId.value_or("") : std::string()) +
               "\nbackRefresh=" + (backRefresh ? "YES" : "NO");
    }
};
