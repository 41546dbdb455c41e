/*
 * Asks the gateway for the child regions of one parent and turns the reply's data array into
 * region records. create() gives a request only when the stored user has an id; the base envelope
 * then gains the parent, and getResponseWithInfo() hands the reply to the parser.
 */
#include "HttpKit/User/KXGetMslselectionRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/Value.h"

void KXGetMslselectionResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the checks, so a reply without an array leaves an empty list and not the
    // previous one.
    selectionArray.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data || !data->is_array()) return;
    // Elements are not filtered: one that is not an object still adds a record, with its fields
    // unset.
    for (const auto& item : *data) selectionArray.push_back(KXMslselectionInfo::initWithDictionary(item));
}

std::shared_ptr<KXGetMslselectionRequest> KXGetMslselectionRequest::create() {
    auto user = KXUserInfo::getUserInfo();
    if (!user || !fnd::hasLength(user->userId)) return nullptr;
    auto r = std::make_shared<KXGetMslselectionRequest>();
    r->userid = user->userId;
    return r;
}

KXGetMslselectionRequest::KXGetMslselectionRequest() {
    httpkit::postToGateway(*this, "user/queryRegion.action");
    version = "1.0.1";
}

fnd::Value* KXGetMslselectionRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "parentId", pid);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetMslselectionRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetMslselectionResponse>(dict);
}
