/*
 * Requests one page of orders and reads the reply's data array into KXMallOrderDetail objects. The
 * filters and paging fields are plain members, set before getJsonDictionary writes them over the
 * base envelope.
 */
#include "HttpKit/Order/KXMallOrderListRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallOrderListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the check, so a reply without a list leaves no orders from an earlier read.
    ordersArray.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data || !data->is_array()) return;
    // Elements that are not objects are dropped, so a page may hold fewer orders than the server's
    // list has elements.
    for (const auto& element : *data)
        if (element.is_object()) ordersArray.push_back(KXMallOrderDetail::initWithDictionary(element));
}

KXMallOrderListRequest::KXMallOrderListRequest() {
    interfaceURL = httpkit::gatewayURL("order/orderList.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXMallOrderListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    (*env)["pageNo"] = std::to_string(pageNo);
    (*env)["pageSize"] = std::to_string(pageSize);
    (*env)["type"] = type;
    putIfLength(*env, "userId", userId);
    // The two times are sent whenever they are set, even as empty texts; leave them unset to omit
    // the keys.
    if (startTime) (*env)["startTime"] = *startTime;
    if (endTime) (*env)["endTime"] = *endTime;
    (*env)["businessType"] = businessType;
    putIfLength(*env, "orderCode", orderCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallOrderListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallOrderListResponse>(dict);
}
