/*
 * Builds four server requests and reads the replies of three of them. Address and method are set
 * on construction, except for web links, whose address follows the type. getJsonDictionary takes
 * the dictionary of the base class and adds the request's own keys; getResponseWithInfo creates
 * the matching response, which reads its fields from the reply's "data" object.
 */
#include "shell/KXShellRequests.h"

#include "core/KXConstants.h"

namespace {

// Gives null unless "data" is a dictionary, so a parser needs one check before it reads fields.
const fnd::Value* dataObject(const fnd::Value& dict) {
    const fnd::Value* d = fnd::child(dict, "data");
    return fnd::isDictionary(d) ? d : nullptr;
}

}  // namespace

void KXGetUpdateInfoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    // Runs before the check for data, so the base part is parsed even when the reply has no data
    // object and the fields here keep their defaults.
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = dataObject(dict);
    if (!d) return;
    version_no = fnd::stringOrNothing(*d, "version_no");
    version_name = fnd::stringOrNothing(*d, "version_name");
    content = fnd::stringOrNothing(*d, "content");
    url = fnd::stringOrNothing(*d, "url");
    auto force = fnd::stringOrNothing(*d, "force_update");
    // Only "Y" forces the update; "N" or "y" sets false, while a missing or empty value leaves the
    // flag as it was.
    if (force && !force->empty()) force_update = *force == "Y";
}

KXGetUpdateInfoRequest::KXGetUpdateInfoRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/version/get_version");
    httpMethod = "POST";
}

fnd::Value* KXGetUpdateInfoRequest::getJsonDictionary() {
    // Has to come first, as it yields the dictionary the keys go into. The same pointer is
    // returned, so these keys are added to the base class's dictionary, not to a copy.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["version_no"] = "1";
    (*env)["type"] = "2";
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetUpdateInfoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetUpdateInfoResponse>(dict);
}

void KXCheckReviewStatusResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = dataObject(dict);
    if (!d) return;
    version = fnd::stringOrNothing(*d, "version");
    // Times and status are read as text and then converted; a missing one keeps its default of 0
    // or false.
    if (auto s = fnd::stringOrNothing(*d, "startTime")) startTime = fnd::doubleValue(*s);
    if (auto s = fnd::stringOrNothing(*d, "endTime")) endTime = fnd::doubleValue(*s);
    if (auto s = fnd::stringOrNothing(*d, "status")) reviewStatus = fnd::boolValue(*s);
}

KXCheckReviewStatusReq::KXCheckReviewStatusReq() {
    interfaceURL = kLotteryBase() + "/iosVersion/queryVersionStatus";
    httpMethod = "GET";
}

fnd::Value* KXCheckReviewStatusReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The key is left out for an empty version, so the reply is not asked for by a blank one.
    if (!version.empty()) (*env)["version"] = version;
    return env;
}

std::shared_ptr<RWBaseResponse> KXCheckReviewStatusReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCheckReviewStatusResp>(dict);
}

KXReportPushChannelIdReq::KXReportPushChannelIdReq() : channelid_type("2") {
    interfaceURL = kMallPortalBase() + "/api/users/get_push_channelid";
    httpMethod = "POST";
}

fnd::Value* KXReportPushChannelIdReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["user_id"] = userId;
    // Sent whenever it has a value, even an empty string; baidu_user_id below follows the same
    // rule.
    if (channelid) (*env)["channelid"] = *channelid;
    setIfLength(*env, "channelid_type", channelid_type);
    // May replace the user_id written from userId above, so it has to come after that line.
    setIfLength(*env, "user_id", user_id);
    if (baidu_user_id) (*env)["baidu_user_id"] = *baidu_user_id;
    return env;
}

void KXGetWebLinkResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = dataObject(dict);
    if (!d) return;
    // The address and the text come under different keys; the second is the key that a type 7
    // request names in its body.
    link = fnd::stringOrNothing(*d, "url");
    infoStr = fnd::stringOrNothing(*d, "how_to_get_invitation_code");
}

KXGetWebLinkRequest::KXGetWebLinkRequest() { httpMethod = "POST"; }

std::string KXGetWebLinkRequest::computedInterfaceURL() const {
    static const char* paths[] = {
        "api/help/gethelp",           "api/enterprise/getCompany",   "api/enterprise/getCopyright",
        "api/enterprise/getContact",  "api/enterprise/getInsurance", "api/default/get_copywriting",
        "api/default/get_copywriting"};
    // Keeps type - 1 inside the array: type 1 reads entry 0 and type 7 entry 6. Types 6 and 7
    // share a path and differ only in the body.
    if (type < 1 || type > 7) return "";
    return gatewayProxyURL(kMallPortalBase(), paths[type - 1]);
}

// Changes type and address together, so interfaceURL is right even before the body is built.
void KXGetWebLinkRequest::setType(int32_t t) {
    type = t;
    interfaceURL = computedInterfaceURL();
}

// Computing the address again here covers a type that was assigned directly, without setType.
fnd::Value* KXGetWebLinkRequest::getJsonDictionary() {
    // The address follows the type each time the request is built.
    interfaceURL = computedInterfaceURL();
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The card number goes out only with type 5, and the key naming the wanted text only with type
    // 7.
    if (type == 5) setIfLength(*env, "card", cardNum);
    if (type == 7) (*env)["copywriting_key"] = "how_to_get_invitation_code";
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetWebLinkRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetWebLinkResponse>(dict);
}
