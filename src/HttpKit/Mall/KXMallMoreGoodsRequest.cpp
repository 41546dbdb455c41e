#include "HttpKit/Mall/KXMallMoreGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallMoreGoodsResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* list = data ? fnd::child(*data, "programPOList") : nullptr;
    if (!fnd::isArray(list)) return;
    for (const auto& entry : *list)
        if (auto item = KXMallHomeItem::initWithDictionary(entry)) products.push_back(item);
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
    putIfLength(*env, "boardCode", boardCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallMoreGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallMoreGoodsResponse>(dict);
}
