/*
 * Posts the cancellation of a reminder, named by its id, to the mall gateway.
 */
#include "HttpKit/Mall/KXSeckillCancelRemindReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXSeckillCancelRemindReq::KXSeckillCancelRemindReq() {
    interfaceURL = httpkit::gatewayURL("seckill/cancelRemind.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

// An empty userId or an unset remindId leaves its key out; with neither, the result is an empty
// object, not nullopt.
std::optional<fnd::Value> KXSeckillCancelRemindReq::getDataDictionary() {
    fnd::Value d = fnd::Value::object();
    if (!userId.empty()) d["userId"] = userId;
    if (remindId) d["remindId"] = *remindId;
    return d;
}

std::shared_ptr<RWBaseResponse> KXSeckillCancelRemindReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSeckillCancelRemindResp>(dict);
}
