/*
 * Posts an address id and its owner's id to the gateway's delete action; the reply is handled
 * entirely by the base response.
 */
#include "HttpKit/User/KXDelAddressRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXDelAddressRequest::KXDelAddressRequest() {
    interfaceURL = httpkit::gatewayURL("user/deleteAddress.action");
    httpMethod = "POST";
}

fnd::Value* KXDelAddressRequest::getJsonDictionary() {
    // Both ids are written straight into the base class's envelope.
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfLength(*env, "addressId", addr_id);
    putIfLength(*env, "userId", user_id);
    return env;
}

std::shared_ptr<RWBaseResponse> KXDelAddressRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXDelAddressResponse>(dict);
}
