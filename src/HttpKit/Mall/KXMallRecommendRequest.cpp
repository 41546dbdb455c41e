/*
 * Asks for another batch of a board's products and maps the reply's "data" dictionary as one whole
 * board, not as a bare item list. Page number and size are written as they stand, so the default 0
 * is sent as "0".
 */
#include "HttpKit/Mall/KXMallRecommendRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXMallRecommendResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Without a "data" dictionary the board pointer is not touched and stays null in a new
    // response.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) boradInfo = KXMallHomeBoard::initWithDictionary(*data);
}

KXMallRecommendRequest::KXMallRecommendRequest() {
    interfaceURL = httpkit::gatewayURL("index/changeABatchProduct.action");
    httpMethod = "POST";
}

fnd::Value* KXMallRecommendRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    (*env)["pageSize"] = std::to_string(pageSize);
    (*env)["pageNo"] = std::to_string(pageNo);
    putIfLength(*env, "boardCode", boardCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallRecommendRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallRecommendResponse>(dict);
}
