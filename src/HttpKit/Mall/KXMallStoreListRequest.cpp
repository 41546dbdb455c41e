/*
 * Fetches a page of a board's items from the same address as KXMallMoreGoodsRequest and maps
 * "programPOList" inside "data" to KXMallHomeItem records. The board code decides whether the
 * request carries paging at all.
 */
#include "HttpKit/Mall/KXMallStoreListRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

void KXMallStoreListResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    const fnd::Value* list = data ? fnd::child(*data, "programPOList") : nullptr;
    storeList = httpkit::recordsOf(list, &KXMallHomeItem::initWithDictionary);
}

KXMallStoreListRequest::KXMallStoreListRequest() {
    interfaceURL = httpkit::gatewayURL("index/getMoreProgramContent.action");
    httpMethod = "POST";
}

fnd::Value* KXMallStoreListRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Paging has no meaning without a board, so the envelope is returned as the base class gave
    // it.
    if (!env || !boardCode) return env;
    (*env)["pageSize"] = std::to_string(pageSize);
    (*env)["pageNo"] = std::to_string(pageNo);
    (*env)["boardCode"] = *boardCode;
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallStoreListRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallStoreListResponse>(dict);
}
