/*
 * Asks for one page of an activity's products and turns the reply into product records. The
 * request fields go beside the envelope's own through putActivityPageFields, and the reply is
 * followed down "data", "pagePO" and "items", with a null at any step passed on to recordsOf.
 */
#include "HttpKit/Mall/KXActivityGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Mall/ActivityPageFields.h"
#include "HttpKit/Mall/KXActivityGoods.h"
#include "HttpKit/RecordList.h"

void KXActivityGoodsResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* page = data ? fnd::child(*data, "pagePO") : nullptr;
    const fnd::Value* items = fnd::isDictionary(page) ? fnd::child(*page, "items") : nullptr;
    // The factory makes each record a KXActivityGoods, so its readFields also picks up marketPrice
    // and discount although the list holds the base type.
    goodsArray = httpkit::recordsOf(items, [](const fnd::Value& item) {
        return KXProductListSummary::initWithJsonData(item, [] { return KXActivityGoods::create(); });
    });
}

KXActivityGoodsRequest::KXActivityGoodsRequest() {
    interfaceURL = httpkit::gatewayURL(httpkit::kActivityPagePath);
    httpMethod = "POST";
}

fnd::Value* KXActivityGoodsRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    // The envelope is kept for later pages: every field follows the request's values again.
    httpkit::putActivityPageFields(*env, activityCode, pageNo, pageSize, reqParam);
    return env;
}

std::shared_ptr<RWBaseResponse> KXActivityGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXActivityGoodsResponse>(dict);
}
