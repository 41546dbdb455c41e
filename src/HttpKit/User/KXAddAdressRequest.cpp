#include "HttpKit/User/KXAddAdressRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXAddAdressResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    adressInfo.reset();
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) adressInfo = KXAddressInfo::initWithDictionary(*data);
}

KXAddAdressRequest::KXAddAdressRequest() {
    interfaceURL = httpkit::gatewayURL("user/addAddressDetail.action");
    httpMethod = "POST";
}

fnd::Value* KXAddAdressRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    setIfLength(*env, "userId", user_id);
    setIfLength(*env, "consignee", consignee);
    setIfLength(*env, "regionId", region_id);
    setIfLength(*env, "regionName", region_name);
    setIfLength(*env, "address", address);
    setIfLength(*env, "zipcode", zipcode);
    setIfLength(*env, "phoneMobile", phone_mob);
    setIfLength(*env, "phoneTel", phone_tel);
    return env;
}

std::shared_ptr<RWBaseResponse> KXAddAdressRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXAddAdressResponse>(dict);
}
