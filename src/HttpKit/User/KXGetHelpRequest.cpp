/*
 * Asks the mall portal for help content by version and type, and hands the reply's data to the
 * caller unparsed.
 */
#include "HttpKit/User/KXGetHelpRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetHelpResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Assigned in both cases, so a reply without data empties helpDic, and callers can treat it as
    // an object without a null check.
    helpDic = data ? *data : fnd::Value::object();
}

KXGetHelpRequest::KXGetHelpRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/help/get_help_info");
    httpMethod = "POST";
}

fnd::Value* KXGetHelpRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "version_no", version_no);
    putIfLength(*env, "type", type);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetHelpRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetHelpResponse>(dict);
}
