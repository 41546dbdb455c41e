/*
 * Posts a new delivery address to the gateway and reads back the address found in the reply. The
 * request writes its fields into the base envelope, and the response hands the reply's data to
 * KXAddressInfo's list-form reader.
 */
#include "HttpKit/User/KXAddAdressRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXAddAdressResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared first, so a reply without a data dictionary leaves no address from an earlier parse.
    adressInfo.reset();
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) adressInfo = KXAddressInfo::initWithDictionary(*data);
}

KXAddAdressRequest::KXAddAdressRequest() {
    interfaceURL = httpkit::gatewayURL("user/addAddressDetail.action");
    httpMethod = "POST";
}

fnd::Value* KXAddAdressRequest::getJsonDictionary() {
    // The base class supplies the envelope; the fields are added in place and the same pointer is
    // returned.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "consignee", consignee);
    putIfLength(*env, "regionId", region_id);
    putIfLength(*env, "regionName", region_name);
    putIfLength(*env, "address", address);
    putIfLength(*env, "zipcode", zipcode);
    putIfLength(*env, "phoneMobile", phone_mob);
    putIfLength(*env, "phoneTel", phone_tel);
    return env;
}

std::shared_ptr<RWBaseResponse> KXAddAdressRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXAddAdressResponse>(dict);
}
