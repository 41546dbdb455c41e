/*
 * Asks the mall portal for its merchant cities and turns the "items" inside the reply's "data"
 * into city records, kept in reply order.
 */
#include "HttpKit/Shops/KXQRCodeGetCityListRequest.h"

#include "core/Constants.h"

void KXQRCodeGetCityListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = dict.find("data");
    if (data == dict.end() || !data->is_object()) return;
    auto items = data->find("items");
    if (items == data->end()) return;
    std::vector<std::shared_ptr<KXCityForQRCode>> list;
    // An "items" of another kind, such as a text, still sets cityList, to an empty list; a missing
    // "items" has already returned and leaves it unset.
    if (items->is_array())
        for (const auto& item : *items) list.push_back(KXCityForQRCode::initWithData(item));
    cityList = std::move(list);
}

KXQRCodeGetCityListRequest::KXQRCodeGetCityListRequest() {
    httpMethod = "POST";
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/merchant/merchant_city_list");
}

std::shared_ptr<RWBaseResponse> KXQRCodeGetCityListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXQRCodeGetCityListResponse>(dict);
}
