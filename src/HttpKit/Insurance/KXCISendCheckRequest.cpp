/*
 * Asks for a check code to be sent for one quotation session. The session id goes under "data",
 * and the reply type adds no fields, so there is nothing to parse here beyond the base class.
 */
#include "HttpKit/Insurance/KXCISendCheckRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXCISendCheckRequest::KXCISendCheckRequest() {
    httpkit::postToGateway(*this, "insurance/car/getInsuranceCheckCode.action");
}

fnd::Value* KXCISendCheckRequest::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    // An envelope that cannot take keys is returned untouched.
    if (!env || !env->is_object()) return env;
    fnd::Value data = fnd::Value::object();
    putIfLength(data, "sessionId", sessionId);
    putData(*env, data);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCISendCheckRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCISendCheckResponse>(dict);
}
