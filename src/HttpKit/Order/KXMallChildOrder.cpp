/*
 * Builds one store's part of a mall order from a dictionary. Text fields, including amounts, are
 * kept as sent, counters become integers, and the two line lists and the address are converted
 * into their own objects.
 */
#include "HttpKit/Order/KXMallChildOrder.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// Returns an empty vector when the key is missing or not an array, so callers can iterate without
// a check.
std::vector<std::shared_ptr<KXMallOrderItem>> childOrderLines(const fnd::Value& dict, const char* key) {
    std::vector<std::shared_ptr<KXMallOrderItem>> lines;
    const fnd::Value* list = fnd::child(dict, key);
    if (!fnd::isArray(list)) return lines;
    // Entries that are not objects are skipped and the rest keep their order: an object, a string
    // and an object give two lines.
    for (const auto& line : *list)
        if (line.is_object()) lines.push_back(KXMallOrderItem::initWithDictionary(line));
    return lines;
}

}  // namespace

std::shared_ptr<KXMallChildOrder> KXMallChildOrder::initWithDictionary(const fnd::Value& dict) {
    auto order = create();
    // A value that is not an object yields an order with default fields rather than null.
    if (!dict.is_object()) return order;
    auto text = [&dict](const char* key) { return httpkit::textAt(dict, key); };
    order->storeId = text("storeId");
    order->storeName = text("storeName");
    order->orderShowStatus = text("orderShowStatus");
    order->orderCode = text("orderCode");
    order->orderId = text("orderId");
    order->orderTbAmount = text("orderTbAmount");
    order->orderPayAmount = text("orderPayAmount");
    order->orderActualAmount = text("orderActualAmount");
    order->creationTime = text("creationTime");
    order->status = fnd::longLongValue(dict, "status");
    order->quantity = fnd::longLongValue(dict, "quantity");
    order->orderItemPOList = childOrderLines(dict, "orderItemPOList");
    order->returnOrderItemPOList = childOrderLines(dict, "returnOrderItemPOList");
    // deliveryAddressPO stays null unless the address is a dictionary, so test it before use.
    if (const fnd::Value* address = fnd::child(dict, "deliveryAddressPO"); fnd::isDictionary(address))
        order->deliveryAddressPO = KXAddressInfo::initWithDictionary(*address);
    order->isEvaluable = fnd::intValue(dict, "isEvaluable");
    return order;
}
