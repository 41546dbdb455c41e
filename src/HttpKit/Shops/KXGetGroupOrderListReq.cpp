/*
 * Requests one page of group-buy orders from the gateway and turns the reply's "data" into order
 * objects. The page number and size are sent as text each time, while the filters go only when
 * they have length. The list is built aside and stored once complete.
 */
#include "HttpKit/Shops/KXGetGroupOrderListReq.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetGroupOrderListResq::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = dict.find("data");
    // An empty list leaves orderList unset, just as a missing one does, so callers can't tell the
    // two apart.
    if (data == dict.end() || !data->is_array() || data->empty()) return;
    std::vector<std::shared_ptr<KXGroupOrderInfo>> list;
    for (const auto& item : *data) {
        auto order = KXGroupOrderInfo::create();
        // An element that is no dictionary leaves its order at the defaults but still takes a
        // place in the list.
        order->initWithDataInfo(item);
        list.push_back(order);
    }
    orderList = std::move(list);
}

KXGetGroupOrderListReq::KXGetGroupOrderListReq() { httpkit::postToGateway(*this, "meituan/orderList.action"); }

fnd::Value* KXGetGroupOrderListReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    fnd::Value& e = *env;
    e["pageNo"] = std::to_string(page);
    e["pageSize"] = std::to_string(pageSize);
    putIfLength(e, "thirdOrderId", thirdOrderId);
    putIfLength(e, "orderId", orderId);
    putIfLength(e, "buyerId", buyerId);
    putIfLength(e, "orderType", orderType);
    putIfLength(e, "orderStatus", orderStatus);
    putIfLength(e, "startTime", startTime);
    putIfLength(e, "endTime", endTime);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetGroupOrderListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetGroupOrderListResq>(dict);
}
