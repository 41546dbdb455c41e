#include "HttpKit/Flight/KXFlightOrder.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXFlightOrder> KXFlightOrder::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    if (!dict.is_object()) return order;
    order->orderId = httpkit::textAt(dict, "orderId");
    order->orderCode = httpkit::textAt(dict, "orderCode");
    order->statusDesc = httpkit::textAt(dict, "statusDesc");
    if (auto status = httpkit::textAt(dict, "status")) {
        order->status = fnd::longLongValue(*status);
        order->hasStatus = true;
    }
    return order;
}
