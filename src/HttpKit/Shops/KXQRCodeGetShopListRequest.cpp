/*
 * Requests one page of partner shops and turns the reply's "items" into shop records. Filters,
 * paging and order are written into the base envelope, which goes out through the gateway proxy.
 */
#include "HttpKit/Shops/KXQRCodeGetShopListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXQRCodeGetShopListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = dict.find("data");
    if (data == dict.end() || !data->is_object()) return;
    auto items = data->find("items");
    if (items == data->end() || !items->is_array()) return;
    std::vector<std::shared_ptr<KXQRCodeShop>> list;
    // An entry that is no object still gives a shop with default fields, so shopList ends up as
    // long as "items".
    for (const auto& item : *items) list.push_back(KXQRCodeShop::initWithData(item));
    shopList = std::move(list);
}

KXQRCodeGetShopListRequest::KXQRCodeGetShopListRequest() {
    httpMethod = "POST";
    postType = 2;
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/merchant/merchant_list");
}

fnd::Value* KXQRCodeGetShopListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    fnd::Value& e = *env;
    putIfLength(e, "region_name", cityName);
    // Paging goes out as decimal text, so the defaults are sent as "1" and "20".
    e["page"] = std::to_string(pageNumber);
    e["num_per_page"] = std::to_string(pageSize);
    putIfLength(e, "latitude", latitude);
    putIfSet(e, "longitude", lontitude);
    putIfLength(e, "merchant_cate_id", merchant_cate_id);
    // Both flags are cleared first so that at most one is sent: sort 0 leaves only "intelligent",
    // sort 1 only "latestPosts", and sort 2 neither.
    e.erase("intelligent");
    e.erase("latestPosts");
    if (sort == 0) e["intelligent"] = "1";
    if (sort == 1) e["latestPosts"] = "1";
    return env;
}

std::shared_ptr<RWBaseResponse> KXQRCodeGetShopListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXQRCodeGetShopListResponse>(dict);
}
