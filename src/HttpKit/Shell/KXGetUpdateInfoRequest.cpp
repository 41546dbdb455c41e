/*
 * Asks the mall portal for the published version and reads its number, name, description, address
 * and whether the update is compulsory. The request sends two fixed texts on top of the base
 * class's fields. Without a data dictionary the reply keeps its defaults.
 */
#include "HttpKit/Shell/KXGetUpdateInfoRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetUpdateInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = httpkit::dataDictionary(dict);
    if (!d) return;
    version_no = fnd::stringOrNothing(*d, "version_no");
    version_name = fnd::stringOrNothing(*d, "version_name");
    content = fnd::stringOrNothing(*d, "content");
    url = fnd::stringOrNothing(*d, "url");
    auto force = fnd::stringOrNothing(*d, "force_update");
    // Only an exact capital "Y" forces the update: "y" and "1" both read false, and a missing or
    // empty text leaves the default false.
    if (force && !force->empty()) force_update = *force == "Y";
}

KXGetUpdateInfoRequest::KXGetUpdateInfoRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/version/get_version");
    httpMethod = "POST";
}

fnd::Value* KXGetUpdateInfoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["version_no"] = "1";
    (*env)["type"] = "2";
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetUpdateInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetUpdateInfoResponse>(dict);
}
