/*
 * Fetches the list of identity-document types: the request posts an application type to the
 * gateway, and the response turns each entry of the "data" array into a KXCardType.
 */
#include "HttpKit/Member/KXCardTypeRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXCardTypeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    // An empty array is treated like a missing one, so a cardList that is set holds at least one
    // entry.
    if (!data || data->empty()) return;
    std::vector<KXCardType> list;
    for (const auto& e : *data) list.push_back(KXCardType::fromDictionary(e));
    cardList = std::move(list);
}

KXCardTypeRequest::KXCardTypeRequest() {
    interfaceURL = kGatewayBase() + "/user/queryCertifacate.action";
    httpMethod = "POST";
}

// Maps 2 to "1" and other values, including 0 and negatives, to "2".
std::string KXCardTypeRequest::applicationTypeForListType(int type) { return type == 2 ? "1" : "2"; }

fnd::Value* KXCardTypeRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "applicationType", applicationType);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardTypeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardTypeResponse>(dict);
}
