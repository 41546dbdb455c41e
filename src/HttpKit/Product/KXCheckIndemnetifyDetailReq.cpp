/*
 * Fetches one claim's detail by claim id and user id, and hands the reply's data to
 * KXIndemnityinfo for mapping.
 */
#include "HttpKit/Product/KXCheckIndemnetifyDetailReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXCheckIndemnetifyDetailResq::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // An empty dictionary is treated like a missing one: indemnityInfo is left untouched, so a
    // fresh response keeps it null instead of holding a claim with no content.
    if (data && data->is_object() && !data->empty()) indemnityInfo = KXIndemnityinfo::fromDictionary(*data);
}

KXCheckIndemnetifyDetailReq::KXCheckIndemnetifyDetailReq() {
    httpkit::postToGateway(*this, "guijiupei/getGuijiupeiDetail.action");
    businessType = kBusinessTypeMall;
}

fnd::Value* KXCheckIndemnetifyDetailReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "guijiupeiId", indemntify_id);
    putIfLength(*env, "userId", user_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCheckIndemnetifyDetailReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCheckIndemnetifyDetailResq>(dict);
}
