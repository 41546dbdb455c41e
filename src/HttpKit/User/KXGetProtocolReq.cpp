/*
 * Fetches a text from the mall portal by its copywriting key and reads the known text keys from
 * the reply's data dictionary.
 */
#include "HttpKit/User/KXGetProtocolReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetProtocolResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = httpkit::dataDictionary(dict);
    // Without a data dictionary the fields stay as they were, which is unset on a new response.
    if (!d) return;
    meituan_tips = httpkit::textAt(*d, "meituan_tips");
    guijiupei = httpkit::textAt(*d, "guijiupei");
    lightning = httpkit::textAt(*d, "lightning");
    official = httpkit::textAt(*d, "official");
    flower_tips = httpkit::textAt(*d, "flower_tips");
    user_agreement = httpkit::textAt(*d, "user_agreement");
}

KXGetProtocolReq::KXGetProtocolReq() {
    httpMethod = "POST";
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/default/get_copywriting");
}

fnd::Value* KXGetProtocolReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Tests presence and not length: a key set to an empty string is still sent, while an unset
    // one adds no entry.
    if (copywriting_key) (*env)["copywriting_key"] = *copywriting_key;
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetProtocolReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetProtocolResp>(dict);
}
