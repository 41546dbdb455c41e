/*
 * Fetches an invitation code from the mall portal by a POST through the gateway proxy.
 */
#include "HttpKit/Login/KXGetRandomInviteCodeRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetRandomInviteCodeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // The code sits one level down, inside "data"; when that is no dictionary, invteCode stays
    // unset.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) invteCode = httpkit::textAt(*data, "code");
}

KXGetRandomInviteCodeRequest::KXGetRandomInviteCodeRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/users/rand_invitation_code");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXGetRandomInviteCodeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetRandomInviteCodeResponse>(dict);
}
