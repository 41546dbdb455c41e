#include "HttpKit/Member/KXCardType.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

KXCardType KXCardType::fromDictionary(const fnd::Value& dict) {
    KXCardType t;
    t.certifacateCode = httpkit::textAt(dict, "certifacateCode");
    t.certifacateName = httpkit::textAt(dict, "certifacateName");
    return t;
}

KXCardType KXCardType::residentIdCard() {
    KXCardType t;
    t.certifacateCode = "01";
    t.certifacateName = "身份证";
    return t;
}

bool KXCardType::isResidentIdCard() const { return certifacateCode && fnd::intValue(*certifacateCode) == 1; }

void KXCardTypeResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data || data->empty()) return;
    std::vector<KXCardType> list;
    for (const auto& e : *data) list.push_back(KXCardType::fromDictionary(e));
    cardList = std::move(list);
}

KXCardTypeRequest::KXCardTypeRequest() {
    interfaceURL = kGatewayBase() + "/user/queryCertifacate.action";
    httpMethod = "POST";
}

std::string KXCardTypeRequest::applicationTypeForListType(int type) { return type == 2 ? "1" : "2"; }

fnd::Value* KXCardTypeRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    httpkit::putOrErase(*env, "applicationType", applicationType);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardTypeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardTypeResponse>(dict);
}
