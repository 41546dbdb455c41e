#include "HttpKit/Flower/KXFlowerOrderInfo.h"

#include "HttpKit/HttpKitSupport.h"

void KXFlowerOrderInfo::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    orderID = httpkit::textAt(info, "orderId");
    order_id = orderID;
    order_no = httpkit::textAt(info, "orderCode");
    if (auto status = httpkit::textAt(info, "status")) {
        order_status = fnd::longLongValue(*status);
        hasStatus = true;
    }
}
