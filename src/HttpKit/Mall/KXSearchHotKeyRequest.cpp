/*
 * Requests the hot search keywords and keeps the texts of the reply's "data" list.
 */
#include "HttpKit/Mall/KXSearchHotKeyRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXSearchHotKeyResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    // hotKeys then stays unset, which differs from a list holding no texts: that gives a set but
    // empty vector.
    if (!data) return;
    std::vector<std::string> keys;
    for (const auto& k : *data)
        if (k.is_string()) keys.push_back(k.get<std::string>());
    hotKeys = std::move(keys);
}

KXSearchHotKeyRequest::KXSearchHotKeyRequest() {
    interfaceURL = httpkit::gatewayURL("product/getHotKeywordList.action");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXSearchHotKeyRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSearchHotKeyResponse>(dict);
}
