/*
 * Fetches a page of a board's goods: paging fields are written into the base class's envelope as
 * decimal texts, and the reply's "programPOList" inside "data" becomes KXMallHomeItem records. A
 * caller moves on by changing pageNo and having the envelope filled again.
 */
#include "HttpKit/Mall/KXMallMoreGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

void KXMallMoreGoodsResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // A reply without a "data" dictionary passes a null list on, which ends as no products.
    const fnd::Value* list = data ? fnd::child(*data, "programPOList") : nullptr;
    products = httpkit::recordsOf(list, &KXMallHomeItem::initWithDictionary);
}

KXMallMoreGoodsRequest::KXMallMoreGoodsRequest() {
    interfaceURL = httpkit::gatewayURL("index/getMoreProgramContent.action");
    httpMethod = "POST";
}

fnd::Value* KXMallMoreGoodsRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    // A kept envelope is sent again for a later page: the fields follow the request's values.
    if (pageSize > 0)
        (*env)["pageSize"] = std::to_string(pageSize);
    else
        env->erase("pageSize");
    (*env)["pageNo"] = std::to_string(pageNo);
    // Goes in after the paging fields, beside them in the envelope and not in a nested dictionary.
    putIfLength(*env, "boardCode", boardCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallMoreGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallMoreGoodsResponse>(dict);
}
