/*
 * Puts a record into the envelope's "data" as JSON text, a string rather than a nested object; a
 * null envelope is passed on untouched.
 */
#include "HttpKit/Insurance/KXCIBaseReq.h"

fnd::Value* KXCIBaseReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    if (reqParam) putData(*env, reqParam->toDictionary());
    return env;
}

void KXCIBaseReq::putData(fnd::Value& envelope, const fnd::Value& data) {
    std::string text = fnd::json::write(data);
    if (!text.empty()) envelope["data"] = text;
}
