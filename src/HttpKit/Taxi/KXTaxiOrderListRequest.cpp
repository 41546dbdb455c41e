/*
 * Asks for a page of taxi orders and collects them from the items array in the reply's data. When
 * either level is missing or of another kind, nothing is added to dataList.
 */
#include "HttpKit/Taxi/KXTaxiOrderListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXTaxiOrderListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    auto items = data->find("items");
    if (items == data->end() || !items->is_array()) return;
    // An item that fromDictionary refuses is skipped: three items with one unreadable give two
    // orders, so a short dataList does not prove a short page.
    for (const auto& item : *items)
        if (auto order = KXTaxiOrder::fromDictionary(item)) dataList.push_back(order);
}

KXTaxiOrderListRequest::KXTaxiOrderListRequest() {
    httpkit::postToGateway(*this, "order/queryOrderList.action");
    businessType = kBusinessTypeTaxi;
}

std::optional<fnd::Value> KXTaxiOrderListRequest::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "type", type);
    // userId is a plain string, not an optional, so empty is its unset state.
    if (!userId.empty()) d["userId"] = userId;
    putIfSet(d, "pageNo", pageNo);
    putIfSet(d, "pageSize", pageSize);
    return d;
}

std::shared_ptr<RWBaseResponse> KXTaxiOrderListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXTaxiOrderListResponse>(dict);
}
