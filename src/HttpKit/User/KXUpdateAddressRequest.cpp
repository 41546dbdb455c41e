/*
 * Sends a changed delivery address to the gateway and reads back the one in the reply. A caller
 * sets the fields directly or passes a record to setAddressInfo(), which copies it into them.
 * getJsonDictionary() reads only those fields, so edits made to the record afterwards are not
 * sent.
 */
#include "HttpKit/User/KXUpdateAddressRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXUpdateAdressResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Reset first, so a reply without a data dictionary leaves null and not an earlier address.
    adressInfo.reset();
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) adressInfo = KXAddressInfo::initWithDictionary(*data);
}

KXUpdateAddressRequest::KXUpdateAddressRequest() {
    interfaceURL = httpkit::gatewayURL("user/updateAddressDetail.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

void KXUpdateAddressRequest::setAddressInfo(std::shared_ptr<KXAddressInfo> info) {
    addressInfo = std::move(info);
    // A null record is stored, but the copied fields keep their earlier values.
    if (!addressInfo) return;
    // user_id, zipcode and phone_tel are not taken from the record, so they keep what the caller
    // set.
    addr_id = addressInfo->addr_id;
    consignee = addressInfo->consignee;
    region_id = addressInfo->sentRegionId();
    region_name = addressInfo->sentRegionName();
    address = addressInfo->address;
    phone_mob = addressInfo->phoneMobile;
    isDefault = addressInfo->isDefault;
}

fnd::Value* KXUpdateAddressRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "addrId", addr_id);
    putIfLength(*env, "userId", user_id);
    putIfLength(*env, "consignee", consignee);
    putIfLength(*env, "regionId", region_id);
    putIfLength(*env, "regionName", region_name);
    putIfLength(*env, "address", address);
    putIfLength(*env, "zipcode", zipcode);
    putIfLength(*env, "phoneMobile", phone_mob);
    putIfLength(*env, "phoneTel", phone_tel);
    (*env)["isDefault"] = isDefault ? 1 : 0;
    return env;
}

std::shared_ptr<RWBaseResponse> KXUpdateAddressRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXUpdateAdressResponse>(dict);
}
