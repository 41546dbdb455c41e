/*
 * Fills a group-buy order from one gateway dictionary: ids, states and times stay text, amounts
 * become Money, and the coupon flag and count are converted from text. The order's item is read by
 * KXGroupOrderDetailInfo. Input that is no dictionary leaves the order as it was.
 */
#include "HttpKit/Shops/KXGroupOrderInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXGroupOrderInfo::initWithDataInfo(const fnd::Value& d) {
    if (!d.is_object()) return;
    auto money = [&](const char* key) { return Money::leading(httpkit::textAt(d, key)); };
    localOrderId = httpkit::textAt(d, "orderId");
    buyerId = httpkit::textAt(d, "buyerId");
    thirdOrderId = httpkit::textAt(d, "thirdOrderId");
    orderType = httpkit::textAt(d, "orderType");
    orderCreateTime = httpkit::textAt(d, "creationTime");
    itemAmount = money("itemTotalAmount");
    orderAmount = money("orderPayAmount");
    actualAmount = money("orderToatalAmount");
    payStatus = httpkit::textAt(d, "payStatus");
    orderStatus = httpkit::textAt(d, "orderStatus");
    // Without a text the flag keeps its earlier value, false on a new order.
    if (auto t = httpkit::textAt(d, "whetherTebi")) whetherTebi = fnd::boolValue(*t);
    whetherSettlement = httpkit::textAt(d, "whetherSettlement");
    orderUpdateTime = httpkit::textAt(d, "updateTime");
    agencyId = httpkit::textAt(d, "agencyId");
    companyId = httpkit::textAt(d, "companyId");
    promotersId = httpkit::textAt(d, "promotersId");
    if (auto t = httpkit::textAt(d, "orderTbAmount")) points = fnd::intValue(*t);
    // Only the first item is kept, however many there are. With no items orderDetail stays null on
    // a new order, so readers must test it.
    if (auto items = d.find("orderItemPOList"); items != d.end() && items->is_array() && !items->empty()) {
        orderDetail = KXGroupOrderDetailInfo::create();
        orderDetail->initWithDataInfo(items->front());
    }
}
