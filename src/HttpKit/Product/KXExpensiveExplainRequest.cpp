/*
 * Asks the mall portal for an explanation picture by key and publishes the parsed reply as the
 * class-level KXExpensiveInfo record.
 */
#include "HttpKit/Product/KXExpensiveExplainRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXExpensiveExplainResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    expensiveInfo = KXExpensiveInfo::fromDictionary(data && data->is_object() ? *data : fnd::Value::object());
    // Parsing has a side effect: even a reply without a dictionary "data" replaces what
    // KXExpensiveInfo::sharedInfo() returns, in that case with an empty record.
    expensiveInfo->setShared();
}

KXExpensiveExplainRequest::KXExpensiveExplainRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/default/get_official_img");
    httpMethod = "POST";
}

fnd::Value* KXExpensiveExplainRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "img_key", img_key);
    return env;
}

std::shared_ptr<RWBaseResponse> KXExpensiveExplainRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXExpensiveExplainResponse>(dict);
}
