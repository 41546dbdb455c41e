/*
 * Sends the quotation session and the typed code as the envelope's "data". Each goes only when it
 * has length, so with neither filled the data is an empty object, and the request is still built
 * without an error.
 */
#include "HttpKit/Insurance/KXCICheckCodeRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXCICheckCodeRequest::KXCICheckCodeRequest() {
    httpkit::postToGateway(*this, "insurance/car/validateInsuranceCheckCode.action");
}

fnd::Value* KXCICheckCodeRequest::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    fnd::Value data = fnd::Value::object();
    putIfLength(data, "sessionId", sessionid);
    putIfLength(data, "checkCode", checkcode);
    putData(*env, data);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCICheckCodeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCICheckCodeResponse>(dict);
}
