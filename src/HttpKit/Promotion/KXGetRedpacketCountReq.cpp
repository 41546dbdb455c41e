/*
 * Asks the mall portal for the red-packet count and reads the reply. The request picks the
 * response type, which lets the base read the dictionary before taking "data".
 */
#include "HttpKit/Promotion/KXGetRedpacketCountReq.h"

#include "core/Constants.h"

void KXGetRedpacketCountResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    auto it = dict.find("data");
    // "5" gives 5; an unquoted 5 leaves count as it was.
    if (it != dict.end() && it->is_string()) count = fnd::longLongValue(it->get<std::string>());
}

KXGetRedpacketCountReq::KXGetRedpacketCountReq() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/red_packet/red_packet_count");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXGetRedpacketCountReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetRedpacketCountResp>(dict);
}
