/*
 * Posts the push channel's ids and type to the mall portal, at an address built without
 * gatewayProxyURL. The channel type starts as "2" unless the caller replaces it.
 */
#include "HttpKit/Shell/KXReportPushChannelIdReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXReportPushChannelIdReq::KXReportPushChannelIdReq() : channelid_type("2") {
    interfaceURL = kMallPortalBase() + "/api/users/get_push_channelid";
    httpMethod = "POST";
}

fnd::Value* KXReportPushChannelIdReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["user_id"] = userId;
    if (channelid) (*env)["channelid"] = *channelid;
    putIfLength(*env, "channelid_type", channelid_type);
    // Must follow the userId line: both write the same key, and a user_id with length replaces
    // that value.
    putIfLength(*env, "user_id", user_id);
    if (baidu_user_id) (*env)["baidu_user_id"] = *baidu_user_id;
    return env;
}
