/*
 * Asks the gateway for one page of hotel orders and maps the reply into records. The constructor
 * fixes the address, verb and business type, getJsonDictionary adds the paging and filter fields
 * to the base envelope, and getResponseWithInfo builds the typed response.
 */
#include "HttpKit/Hotel/KXHotelOrderListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXHotelOrderListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the shape check, so a reused response whose new reply has no array ends up
    // empty.
    orderList.clear();
    auto data = dict.find("data");
    if (data == dict.end() || !data->is_array()) return;
    for (const auto& e : *data)
        if (e.is_object()) orderList.push_back(KXHotelOrderDetail::initWithDictionary(e));
}

KXHotelOrderListRequest::KXHotelOrderListRequest() {
    interfaceURL = httpkit::gatewayURL("order/orderList.action");
    httpMethod = "POST";
    businessType = kBusinessTypeHotel;
}

fnd::Value* KXHotelOrderListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env->is_object()) return env;
    fnd::Value& e = *env;
    if (!userId.empty()) e["userId"] = userId;
    e["pageSize"] = pageSize;
    e["pageNo"] = pageNo;
    if (!isEnterprise.empty()) e["isEnterprise"] = isEnterprise;
    if (!businessType.empty()) e["businessType"] = businessType;
    putIfLength(e, "employeeId", employeeId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelOrderListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelOrderListResponse>(dict);
}
