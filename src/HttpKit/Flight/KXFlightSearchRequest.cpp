/*
 * Asks the gateway for one page of flights and turns the reply's page into product records. The
 * search terms travel as JSON text inside "expandedRequest", while paging and business type sit
 * directly in the envelope. The reply is followed from "data" to "pagePO", and reading stops at
 * the first level that is missing.
 */
#include "HttpKit/Flight/KXFlightSearchRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXFlightSearchResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    auto page = data->find("pagePO");
    if (page == data->end() || !page->is_object()) return;
    // The count is tried as text first, then as a JSON integer. It is read before the items are
    // checked, so a page without items can still report a total.
    if (auto total = httpkit::textAt(*page, "totalCount"))
        totalCount = fnd::longLongValue(*total);
    else if (auto t = page->find("totalCount"); t != page->end() && t->is_number_integer())
        totalCount = t->get<int64_t>();
    auto items = page->find("items");
    if (items == page->end() || !items->is_array() || items->empty()) return;
    flightList = httpkit::recordsOf(
        &*items, [](const fnd::Value& item) { return KXProductListSummary::initWithJsonData(item); });
}

KXFlightSearchRequest::KXFlightSearchRequest() {
    interfaceURL = httpkit::gatewayURL("product/searchProduct.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlightSearchRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    auto has = [](const std::optional<std::string>& t) { return t && !t->empty(); };
    // The date and both cities are required; if one is missing or empty, the envelope goes back
    // just as the base class built it.
    if (!has(flightDate) || !has(startCityId) || !has(endCityId)) return env;
    fnd::Value expanded = fnd::Value::object();
    expanded["flightDate"] = *flightDate;
    expanded["startCityId"] = *startCityId;
    expanded["endCityId"] = *endCityId;
    if (has(isSupportChild)) expanded["isSupportChild"] = *isSupportChild;
    if (cabinType.is_array() && !cabinType.empty()) expanded["cabinType"] = cabinType;
    (*env)["expandedRequest"] = fnd::json::write(expanded);
    (*env)["pageSize"] = pageSize;
    (*env)["pageNo"] = pageNo;
    if (!businessType.empty()) (*env)["businessType"] = businessType;
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightSearchRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightSearchResponse>(dict);
}
