/*
 * Fetches one page of favourites. The request adds paging and optional filters to the base
 * envelope, and the response turns "data"."items" into records.
 */
#include "HttpKit/Product/KXGetFavoriteGoodsListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"

void KXGetFavoriteGoodsListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* items = data ? fnd::child(*data, "items") : nullptr;
    // Leaving here keeps goodsList unset, so a caller can tell a reply without a list from one
    // whose list is empty.
    if (!fnd::isArray(items)) return;
    goodsList = httpkit::recordsOf(items, &KXMallFavouriteItem::fromDictionary);
}

KXGetFavoriteGoodsListRequest::KXGetFavoriteGoodsListRequest() {
    httpkit::postToGateway(*this, "collect/queryUserCollect.action");
    businessType = kBusinessTypeMall;
}

fnd::Value* KXGetFavoriteGoodsListRequest::getJsonDictionary() {
    // Page and size are written as text, "0" and "10" unless the caller changes them, and replace
    // any values the envelope holds under those keys.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["pageNo"] = std::to_string(page);
    (*env)["pageSize"] = std::to_string(num_per_page);
    putIfLength(*env, "userId", userid);
    putIfLength(*env, "productId", productid);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetFavoriteGoodsListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetFavoriteGoodsListResponse>(dict);
}
