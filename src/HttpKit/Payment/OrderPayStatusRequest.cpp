/*
 * Looks up an order's payment state by id, code or both, and keeps the reply's texts as they come
 * for isPaid() and isClosed() to compare.
 */
#include "HttpKit/Payment/OrderPayStatusRequest.h"

#include "HttpKit/HttpKitSupport.h"

void OrderPayStatusResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Reset first, so without a data dictionary payStatus is absent and both isPaid() and
    // isClosed() are false: unknown, not unpaid.
    payStatus.reset();
    dueAmount.reset();
    closeReason.reset();
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) {
        payStatus = httpkit::textAt(*data, "payStatus");
        dueAmount = httpkit::textAt(*data, "dueAmount");
        closeReason = httpkit::textAt(*data, "closeReason");
    }
}

OrderPayStatusRequest::OrderPayStatusRequest() {
    interfaceURL = httpkit::gatewayURL("pay/queryOrderPayStatus.action");
    httpMethod = "POST";
}

std::optional<fnd::Value> OrderPayStatusRequest::getDataDictionary() {
    fnd::Value data = fnd::Value::object();
    // Neither identifier is required here; with both missing, an empty object is still sent.
    if (orderId && !orderId->empty()) data["orderId"] = *orderId;
    if (orderCode && !orderCode->empty()) data["orderCode"] = *orderCode;
    return data;
}

std::shared_ptr<RWBaseResponse> OrderPayStatusRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<OrderPayStatusResponse>(dict);
}
