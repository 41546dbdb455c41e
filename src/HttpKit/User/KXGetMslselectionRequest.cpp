#include "HttpKit/User/KXGetMslselectionRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/User/KXGetMslselectionResponse.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/Value.h"

std::shared_ptr<KXGetMslselectionRequest> KXGetMslselectionRequest::create() {
    auto user = KXUserInfo::getUserInfo();
    if (!user || !fnd::hasLength(user->userId)) return nullptr;
    auto r = std::make_shared<KXGetMslselectionRequest>();
    r->userid = user->userId;
    return r;
}

KXGetMslselectionRequest::KXGetMslselectionRequest() {
    interfaceURL = httpkit::gatewayURL("user/queryRegion.action");
    httpMethod = "POST";
    version = "1.0.1";
}

fnd::Value* KXGetMslselectionRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "parentId", pid);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetMslselectionRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetMslselectionResponse>(dict);
}
