/*
 * Posts the cart query and turns its reply into store groups. The constructor fixes address,
 * method and business type, and getJsonDictionary() adds this request's fields to the dictionary
 * its base class returns. getResponseWithInfo() hands the reply to KXMallCartShopResponse, which
 * makes one KXMallCartShopInfo of each store object.
 */
#include "HttpKit/Cart/KXGetShoppingCarRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallCartShopResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared first, because the early returns below leave the field as it stands here.
    productsArray.reset();
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    const fnd::Value* stores = fnd::child(*data, "productStoreArray");
    if (!fnd::isArray(stores)) return;
    std::vector<std::shared_ptr<KXMallCartShopInfo>> list;
    list.reserve(stores->size());
    for (const auto& store : *stores)
        if (store.is_object()) list.push_back(KXMallCartShopInfo::withDataInfo(store));
    // Two objects and a number in the list give two groups; with no object at all the field stays
    // absent and never holds an empty list.
    if (!list.empty()) productsArray = std::move(list);
}

KXGetShoppingCarRequest::KXGetShoppingCarRequest() {
    interfaceURL = httpkit::gatewayURL("cart/queryUserCart.action");
    httpMethod = "POST";
    businessType = "01";
}

fnd::Value* KXGetShoppingCarRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "userId", userId);
    (*env)["businessType"] = businessType;
    putIfLength(*env, "productServiceVersion", productServiceVersion);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetShoppingCarRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallCartShopResponse>(dict);
}
