/*
 * Asks for one page of flight orders and turns the reply's list into order objects. The request
 * puts the caller's filters and page numbers into the base envelope, and the response passes each
 * dictionary of the list to KXFlightOrder::initWithDictionary.
 */
#include "HttpKit/Flight/KXFlightOrderListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXFlightOrderListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the list is looked for, so a reply without one leaves an empty page and not
    // the previous orders.
    orderList.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    // An element that is no order is passed over; the rest of the page still shows.
    for (const auto& item : *data)
        if (item.is_object()) orderList.push_back(KXFlightOrder::initWithDictionary(item));
}

KXFlightOrderListRequest::KXFlightOrderListRequest() {
    interfaceURL = httpkit::gatewayURL("order/orderList.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlightOrderListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Some filters travel under other names: start_date goes out as startTime and end_date as
    // endTime.
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "employeeId", employeeId);
    putIfLength(*env, "startTime", start_date);
    putIfLength(*env, "orderCode", order_code);
    putIfLength(*env, "endTime", end_date);
    (*env)["isEnterprise"] = is_enterprise;
    (*env)["pageNo"] = std::to_string(page);
    (*env)["pageSize"] = std::to_string(page_size);
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightOrderListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightOrderListResponse>(dict);
}
