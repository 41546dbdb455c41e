/*
 * Queries a version's review status by GET on the lucky-draw host and reads back a version, a
 * start and end time and a flag. The address is joined to the host directly, without
 * gatewayProxyURL.
 */
#include "HttpKit/Shell/KXCheckReviewStatusReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXCheckReviewStatusResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = httpkit::dataDictionary(dict);
    if (!d) return;
    version = fnd::stringOrNothing(*d, "version");
    // The numbers and the flag are converted from text; a field that gives no text keeps its
    // default of 0 or false.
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
    if (!version.empty()) (*env)["version"] = version;
    return env;
}

std::shared_ptr<RWBaseResponse> KXCheckReviewStatusReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCheckReviewStatusResp>(dict);
}
