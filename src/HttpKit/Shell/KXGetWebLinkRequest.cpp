/*
 * Fetches an information page's link or a text from the mall portal, with the type choosing both
 * the path and the extra field. setType works out the address at once, and building the form works
 * it out again, so a type assigned directly is also followed by then.
 */
#include "HttpKit/Shell/KXGetWebLinkRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetWebLinkResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = httpkit::dataDictionary(dict);
    if (!d) return;
    link = fnd::stringOrNothing(*d, "url");
    infoStr = fnd::stringOrNothing(*d, "how_to_get_invitation_code");
}

KXGetWebLinkRequest::KXGetWebLinkRequest() { httpMethod = "POST"; }

std::string KXGetWebLinkRequest::computedInterfaceURL() const {
    static const char* paths[] = {
        "api/help/gethelp",           "api/enterprise/getCompany",   "api/enterprise/getCopyright",
        "api/enterprise/getContact",  "api/enterprise/getInsurance", "api/default/get_copywriting",
        "api/default/get_copywriting"};
    // Keeps the index inside the seven paths, which follow the types in order: type 3 reads
    // paths[2], "api/enterprise/getCopyright". A new type needs both a path and a higher limit.
    if (type < 1 || type > 7) return "";
    return gatewayProxyURL(kMallPortalBase(), paths[type - 1]);
}

void KXGetWebLinkRequest::setType(int32_t t) {
    type = t;
    interfaceURL = computedInterfaceURL();
}

fnd::Value* KXGetWebLinkRequest::getJsonDictionary() {
    // The address follows the type each time the request is built.
    interfaceURL = computedInterfaceURL();
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (type == 5) putIfLength(*env, "card", cardNum);
    // Types 6 and 7 share one path; this key, added for 7 alone, tells them apart and matches the
    // field read into infoStr.
    if (type == 7) (*env)["copywriting_key"] = "how_to_get_invitation_code";
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetWebLinkRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetWebLinkResponse>(dict);
}
