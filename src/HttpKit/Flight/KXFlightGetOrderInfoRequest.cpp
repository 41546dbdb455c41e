/*
 * Fetches a flight order from the gateway and maps it from "data". The order code decides whether
 * the request carries its fields at all.
 */
#include "HttpKit/Flight/KXFlightGetOrderInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlightGetOrderInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Clearing first means that a reply without "data" leaves no order from an earlier parse.
    flightOrder.reset();
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) flightOrder = KXFlightOrder::initWithDictionary(*data);
}

KXFlightGetOrderInfoRequest::KXFlightGetOrderInfoRequest() {
    interfaceURL = httpkit::gatewayURL("order/getOrderDetail.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlightGetOrderInfoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The order code gates all four fields: without it the user and employee ids are passed as
    // nothing even when set, and isEnterprise is erased by hand because it is written directly.
    bool filled = fnd::hasLength(orderCode);
    putIfLength(*env, "orderCode", filled ? orderCode : std::nullopt);
    putIfLength(*env, "userId", filled ? user_id : std::nullopt);
    putIfLength(*env, "employeeId", filled ? employeeId : std::nullopt);
    if (filled)
        (*env)["isEnterprise"] = isEnterprise ? "1" : "0";
    else
        env->erase("isEnterprise");
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightGetOrderInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightGetOrderInfoResponse>(dict);
}
