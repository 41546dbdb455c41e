/*
 * Posts a reminder for one product of an activity to the mall gateway and reads the reply's data
 * as text.
 */
#include "HttpKit/Mall/KXSeckillAddRemindReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXSeckillAddRemindResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    data = httpkit::textAt(dict, "data");
}

KXSeckillAddRemindReq::KXSeckillAddRemindReq() {
    interfaceURL = httpkit::gatewayURL("seckill/addRemind.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

// Starts from a new object on each call. The member id is left out while empty, the other two
// while unset; an activityId set to an empty text is still sent.
std::optional<fnd::Value> KXSeckillAddRemindReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    if (activityId) d["activityId"] = *activityId;
    if (productCode) d["productCode"] = *productCode;
    return d;
}

std::shared_ptr<RWBaseResponse> KXSeckillAddRemindReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSeckillAddRemindResp>(dict);
}
