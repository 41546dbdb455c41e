/*
 * Reads an order from two reply forms and derives its status text and comment state. readMapped
 * fills orderItem with child orders, while initWithDataInfo fills orderItemLines with plain lines.
 * Each empties both lists before filling its own, so after a read at most one holds elements, and
 * evaluable relies on that to choose which to walk.
 */
#include "HttpKit/Order/KXMallOrderSummary.h"

#include "HttpKit/HttpKitSupport.h"

std::string KXMallOrderSummary::statusDesc() const {
    switch (status) {
        case mallorder::kAwaitingPayment:
            return "待付款";
        case mallorder::kAwaitingReview:
            return "待审核";
        case mallorder::kAwaitingShipment:
            return "待发货";
        case mallorder::kAwaitingReceipt:
            return "待收货";
        case mallorder::kCompleted:
            return "交易完成";
        case mallorder::kCancelRequested:
            return "申请取消中";
        case mallorder::kCancelled:
            return "已取消";
        // The service codes 11, 31, 51 and 100 have no case of their own and end here, as does the
        // initial 0.
        default:
            return "联系客服";
    }
}

int32_t KXMallOrderSummary::evaluable() const {
    // Generic because the two lists hold different types that both have isEvaluable. A 1 ends the
    // walk at once, but a 2 is only remembered, since a later element may still be 1: states 2, 0,
    // 1 give 1, states 0, 2 give 2, and states 3, 0 give 0.
    auto walk = [](const auto& elements) {
        bool followUp = false;
        for (const auto& e : elements) {
            if (e->isEvaluable == 1) return 1;
            if (e->isEvaluable == 2) followUp = true;
        }
        return followUp ? 2 : 0;
    };
    return orderItem.empty() ? walk(orderItemLines) : walk(orderItem);
}

// Shared with KXMallOrderDetail, which needs these fields on its own type. A non-object returns
// before anything is cleared, so an object already filled keeps its contents.
void KXMallOrderSummary::readMapped(const fnd::Value& dict) {
    if (!dict.is_object()) return;
    auto text = [&dict](const char* key) { return httpkit::textAt(dict, key); };
    orderId = text("orderId");
    orderCode = text("orderCode");
    status = fnd::longLongValue(dict, "status");
    orderShowStatus = text("orderShowStatus");
    buyerId = text("buyerId");
    discountAmount = text("discountAmount");
    itemTotalAmount = text("itemTotalAmount");
    orderTbAmount = text("orderTbAmount");
    orderTotalAmount = text("orderTotalAmount");
    orderPayAmount = text("orderPayAmount");
    orderActualAmount = text("orderActualAmount");
    deliveryFee = text("deliveryFee");
    creationTime = text("creationTime");
    cancelTime = text("cancelTime");
    isApplyCancel = fnd::longLongValue(dict, "isApplyCancel");
    // Without an address dictionary the member is left as it was, which is null on a new order.
    if (const fnd::Value* a = fnd::child(dict, "address"); fnd::isDictionary(a))
        address = KXAddressInfo::initWithDictionary(*a);
    orderItem.clear();
    orderItemLines.clear();
    if (const fnd::Value* children = fnd::child(dict, "childOrderPOList"); fnd::isArray(children))
        for (const auto& child : *children)
            if (child.is_object()) orderItem.push_back(KXMallChildOrder::initWithDictionary(child));
}

std::shared_ptr<KXMallOrderSummary> KXMallOrderSummary::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    order->readMapped(dict);
    return order;
}

void KXMallOrderSummary::initWithDataInfo(const fnd::Value& info) {
    // Clearing comes before the object check here, unlike in readMapped, so even a non-object
    // empties both lists and replaces the address with a blank one.
    orderItem.clear();
    orderItemLines.clear();
    // Created up front so that address is present after this reader and can be filled in place
    // below.
    address = KXAddressInfo::create();
    if (!info.is_object()) return;
    auto text = [&info](const char* key) { return httpkit::textAt(info, key); };
    orderId = text("orderId");
    orderCode = text("orderCode");
    orderShowStatus = text("orderShowStatus");
    buyerId = text("buyerId");
    deliveryFee = text("deliveryFee");
    discountAmount = text("discountAmount");
    orderTbAmount = text("orderTbAmount");
    itemTotalAmount = text("itemTotalAmount");
    orderTotalAmount = text("orderTotalAmount");
    orderPayAmount = text("orderPayAmount");
    creationTime = text("creationTime");
    cancelTime = text("cancelTime");
    auto s = text("status");
    status = s ? fnd::longLongValue(*s) : 0;
    if (const fnd::Value* lines = fnd::child(info, "orderItemList"); fnd::isArray(lines))
        for (const auto& line : *lines) {
            auto item = KXMallOrderItem::withDataInfo(line);
            // The portal line reader does not set orderId, so each line takes the order's own.
            // This needs orderId to be read before the loop.
            item->orderId = orderId;
            orderItemLines.push_back(item);
        }
    if (const fnd::Value* a = fnd::child(info, "deliveryAddressPO"); fnd::isDictionary(a))
        address->initWithDataInfo(*a);
    // Neither value is read from this form; resetting them keeps a reused object from showing
    // those of an earlier readMapped.
    orderActualAmount.reset();
    isApplyCancel = 0;
}
