/*
 * Asks for one page of orders and turns the reply into order records. The request takes the
 * envelope from its base class and puts filter and paging under "data"; the reply passes "items"
 * on to KXCIOrderDetail.
 */
#include "HttpKit/Insurance/KXCIGetOrderListReq.h"

#include "HttpKit/HttpKitSupport.h"

void KXCIGetOrderListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (const fnd::Value* data = httpkit::dataDictionary(dict); data && data->is_object())
        orderList = KXCIOrderDetail::listFromArray(fnd::child(*data, "items"));
}

KXCIGetOrderListReq::KXCIGetOrderListReq() {
    httpkit::postToGateway(*this, "order/queryOrderList.action");
    businessType = "06";
    version = "1.0.1";
}

fnd::Value* KXCIGetOrderListReq::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    fnd::Value data = fnd::Value::object();
    // An orderType of 30 goes out as the number 30 under "orderStatus"; 0 leaves the key out, so
    // no status filter is sent.
    if (orderType != 0) data["orderStatus"] = orderType;
    putIfLength(data, "userId", userId);
    data["pageNo"] = pageNo;
    data["pageSize"] = pageSize;
    putData(*env, data);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCIGetOrderListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIGetOrderListResp>(dict);
}
