/*
 * Fetches one hotel order: the request puts the order id and the account details into the common
 * envelope, and the response maps the reply's data dictionary into an order record.
 */
#include "HttpKit/Hotel/KXHotelOrderDetailRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXHotelOrderDetailResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    orderDetail.reset();
    // initWithDictionary never gives null, so orderDetail is null exactly when the reply held no
    // data dictionary.
    if (const fnd::Value* data = httpkit::dataDictionary(dict))
        orderDetail = KXHotelOrderDetail::initWithDictionary(*data);
}

KXHotelOrderDetailRequest::KXHotelOrderDetailRequest() {
    interfaceURL = httpkit::gatewayURL("order/getOrderDetail.action");
    httpMethod = "POST";
    businessType = kBusinessTypeHotel;
}

fnd::Value* KXHotelOrderDetailRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The order id gates all other fields: without it each putIfLength is handed nothing and
    // businessType is left out, so user and employee never go out alone.
    bool filled = fnd::hasLength(orderId);
    putIfLength(*env, "orderId", filled ? orderId : std::nullopt);
    if (filled) (*env)["businessType"] = businessType;
    // userId is a plain string here, so an empty one is turned into nothing by hand.
    putIfLength(*env, "userId", filled && !userId.empty() ? std::optional<std::string>(userId) : std::nullopt);
    putIfLength(*env, "employeeId", filled ? employeeId : std::nullopt);
    putIfLength(*env, "isEnterprise", filled ? is_enterprise : std::nullopt);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelOrderDetailRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelOrderDetailResponse>(dict);
}
