/*
 * Asks the gateway for one order and turns the reply's data into a KXMallChildOrder. The request
 * names the order by code or by id, and getResponseWithInfo ties it to its response type.
 */
#include "HttpKit/Order/KXMallOrderDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallOrderDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Null when the reply has no data dictionary, so test orderDetail before use.
    orderDetail = data && data->is_object() ? KXMallChildOrder::initWithDictionary(*data) : nullptr;
}

KXMallOrderDetailRequest::KXMallOrderDetailRequest() {
    interfaceURL = httpkit::gatewayURL("order/getOrderDetail.action");
    httpMethod = "POST";
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXMallOrderDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfLength(*env, "orderCode", order_code);
    // The code wins: with code "A1" and id "77" only orderCode is added, and with the id alone
    // orderId "77" is.
    if (!fnd::hasLength(order_code)) putIfLength(*env, "orderId", order_id);
    putIfLength(*env, "userId", httpkit::signedInMemberId());
    (*env)["businessType"] = businessType;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallOrderDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallOrderDetailResponse>(dict);
}
