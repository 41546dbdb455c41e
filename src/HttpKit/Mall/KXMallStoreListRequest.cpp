#include "HttpKit/Mall/KXMallStoreListRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallStoreListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* list = data ? fnd::child(*data, "programPOList") : nullptr;
    if (!fnd::isArray(list)) return;
    for (const auto& entry : *list)
        if (auto item = KXMallHomeItem::initWithDictionary(entry)) storeList.push_back(item);
}

KXMallStoreListRequest::KXMallStoreListRequest() {
    interfaceURL = httpkit::gatewayURL("index/getMoreProgramContent.action");
    httpMethod = "POST";
}

fnd::Value* KXMallStoreListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !boardCode) return env;
    (*env)["pageSize"] = std::to_string(pageSize);
    (*env)["pageNo"] = std::to_string(pageNo);
    (*env)["boardCode"] = *boardCode;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallStoreListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallStoreListResponse>(dict);
}
