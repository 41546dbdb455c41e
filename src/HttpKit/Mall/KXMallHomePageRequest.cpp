#include "HttpKit/Mall/KXMallHomePageRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallHomePageResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data) return;
    for (const auto& entry : *data)
        if (auto board = KXMallHomeBoard::initWithDictionary(entry)) homeItems.push_back(board);
}

KXMallHomePageRequest::KXMallHomePageRequest() {
    interfaceURL = httpkit::gatewayURL("index/getBoardContent.action");
    httpMethod = "POST";
}

fnd::Value* KXMallHomePageRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    putIfLength(*env, "boardCodes", boardCodes);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallHomePageRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallHomePageResponse>(dict);
}
