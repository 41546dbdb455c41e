/*
 * Asks the mall portal for a share address and its message, given a price and a type. The reply's
 * two texts are read from its data dictionary and stay unset without one.
 */
#include "HttpKit/Share/KXShareInfoReq.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"

void KXShareInfoResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    url = httpkit::textAt(*data, "url");
    msg = httpkit::textAt(*data, "msg");
}

KXShareInfoReq::KXShareInfoReq() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/help/getExperienceUrl");
    httpMethod = "POST";
}

fnd::Value* KXShareInfoReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "price", price);
    // The id comes from KXUserInfo at the moment the form is built; with no user info there, this
    // step adds no user_id.
    if (auto user = KXUserInfo::getUserInfo()) putIfLength(*env, "user_id", user->userId);
    putIfLength(*env, "type", type);
    return env;
}

std::shared_ptr<RWBaseResponse> KXShareInfoReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXShareInfoResp>(dict);
}
