/*
 * Looks up a flower order by its number through the gateway proxy and keeps one record from the
 * reply's list.
 */
#include "HttpKit/Flower/KXFlowerGetOrderInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlowerGetOrderInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    flowerOrder.reset();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    for (const auto& item : *data) {
        // Each object replaces the one before and other entries are skipped, so [A, 5, B] with
        // objects A and B keeps B. An empty list leaves flowerOrder null.
        if (!item.is_object()) continue;
        auto order = KXFlowerOrderInfo::create();
        order->initWithDataInfo(item);
        flowerOrder = order;
    }
}

KXFlowerGetOrderInfoRequest::KXFlowerGetOrderInfoRequest() {
    interfaceURL = gatewayProxyURL(kFlowerPortalBase(), "api/orders/GetOrderInfoWithProducts");
    httpMethod = "POST";
}

fnd::Value* KXFlowerGetOrderInfoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "OrderNo", OrderNo);
    (*env)["IsEnterprise"] = IsEnterprise ? "1" : "0";
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlowerGetOrderInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlowerGetOrderInfoResponse>(dict);
}
