/*
 * Posts an optional city name through the gateway proxy and keeps the first level of the category
 * tree that comes back. The request builds the envelope, and the response unpacks the reply.
 */
#include "HttpKit/Shops/KXQRCodeGetShopCategoryRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXQRCodeGetShopCategoryResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto data = dict.find("data");
    if (data == dict.end() || !data->is_object()) return;
    // The root node is dropped once its children are copied out. A root without children gives an
    // empty list, while one that does not map leaves shopCateList_ unset.
    if (auto root = KXQRCodeGetShopCategory::fromJson(*data)) shopCateList_ = root->items;
}

KXQRCodeGetShopCategoryRequest::KXQRCodeGetShopCategoryRequest() {
    httpMethod = "POST";
    postType = 2;
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/merchant/merchantCategory");
}

fnd::Value* KXQRCodeGetShopCategoryRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "region_name", cityName);
    return env;
}

std::shared_ptr<RWBaseResponse> KXQRCodeGetShopCategoryRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXQRCodeGetShopCategoryResponse>(dict);
}
