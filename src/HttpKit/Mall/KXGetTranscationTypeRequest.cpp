/*
 * Asks the server which businesses it supports and reads the list in "data" into business types.
 * The address is built by addressFor instead of the gatewayURL helper, because this call names its
 * port.
 */
#include "HttpKit/Mall/KXGetTranscationTypeRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"
#include "platform/foundation/Url.h"

void KXGetTranscationTypeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    supportTypes = httpkit::recordsOf(httpkit::dataArray(dict), &KXBusinessType::initWithDictionary);
}

std::string KXGetTranscationTypeRequest::addressFor(const std::string& gatewayBase) {
    const std::string path = "/index/getBusinessType.action";
    auto u = fnd::Url::parse(gatewayBase);
    // The port goes after the host; a base that names its own port keeps it.
    if (!u || u->port != 0) return gatewayBase + path;
    std::string base = u->scheme + "://" + u->host + ":80" + u->path;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

KXGetTranscationTypeRequest::KXGetTranscationTypeRequest() {
    interfaceURL = addressFor(kGatewayBase());
    httpMethod = "POST";
    postType = 2;
}

fnd::Value* KXGetTranscationTypeRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    // Replaces the whole "data" entry of the envelope; with an empty client version the entry
    // stays as the base class left it.
    if (!clientVersion.empty()) (*env)["data"] = fnd::Value{{"clientVersion", clientVersion}};
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetTranscationTypeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetTranscationTypeResponse>(dict);
}
