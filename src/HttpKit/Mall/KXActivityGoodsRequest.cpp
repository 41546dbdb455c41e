#include "HttpKit/Mall/KXActivityGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Mall/KXActivityGoods.h"
#include "core/URLCommon.h"

void KXActivityGoodsResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* page = data ? fnd::child(*data, "pagePO") : nullptr;
    const fnd::Value* items = fnd::isDictionary(page) ? fnd::child(*page, "items") : nullptr;
    if (!fnd::isArray(items)) return;
    for (const auto& item : *items)
        if (auto goods = KXProductListSummary::initWithJsonData(item, [] { return KXActivityGoods::create(); }))
            goodsArray.push_back(goods);
}

KXActivityGoodsRequest::KXActivityGoodsRequest() {
    interfaceURL = httpkit::gatewayURL("index/getActivityProductList.action");
    httpMethod = "POST";
}

fnd::Value* KXActivityGoodsRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    // The envelope is kept for later pages: every field follows the request's values again.
    (*env)["source"] = "app";
    putIfLength(*env, "activityCode", activityCode);
    (*env)["pageNo"] = pageNo;
    (*env)["pageSize"] = pageSize;
    if (fnd::hasLength(reqParam)) {
        fnd::Value pairs = urlParamToDic(*reqParam);
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            if (!it.key().empty() && !httpkit::isEnvelopeKey(it.key())) (*env)[it.key()] = *it;
    }
    return env;
}

std::shared_ptr<RWBaseResponse> KXActivityGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXActivityGoodsResponse>(dict);
}
