/*
 * Asks for the contents of home page boards and maps the reply's "data" list to KXMallHomeBoard
 * records. The board codes go straight into the envelope built by the base class.
 */
#include "HttpKit/Mall/KXMallHomePageRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

void KXMallHomePageResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    homeItems = httpkit::recordsOf(httpkit::dataArray(dict), &KXMallHomeBoard::initWithDictionary);
}

KXMallHomePageRequest::KXMallHomePageRequest() {
    interfaceURL = httpkit::gatewayURL("index/getBoardContent.action");
    httpMethod = "POST";
}

fnd::Value* KXMallHomePageRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Without an envelope there is nothing to add to, and the null is passed on.
    if (!env) return env;
    putIfLength(*env, "boardCodes", boardCodes);
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallHomePageRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallHomePageResponse>(dict);
}
