#include "HttpKit/Product/KXGetFavoriteGoodsListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetFavoriteGoodsListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = data ? fnd::child(*data, "items") : nullptr;
    if (!fnd::isArray(items)) return;
    goodsList.emplace();
    for (const auto& e : *items)
        if (auto item = KXMallFavouriteItem::fromDictionary(e)) goodsList->push_back(item);
}

KXGetFavoriteGoodsListRequest::KXGetFavoriteGoodsListRequest() {
    interfaceURL = httpkit::gatewayURL("collect/queryUserCollect.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

std::shared_ptr<RWBaseResponse> KXGetFavoriteGoodsListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetFavoriteGoodsListResponse>(dict);
}
