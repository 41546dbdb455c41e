#include "HttpKit/Hotel/KXHotelOrderDetail.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXHotelOrderDetail> KXHotelOrderDetail::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    if (!dict.is_object()) return order;
    order->orderId = httpkit::textAt(dict, "orderId");
    order->orderCode = httpkit::textAt(dict, "orderCode");
    order->orderTotalAmount = httpkit::textAt(dict, "orderTotalAmount");
    if (auto status = httpkit::textAt(dict, "status")) {
        order->status = fnd::longLongValue(*status);
        order->hasStatus = true;
    }
    return order;
}
