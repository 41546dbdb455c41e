/*
 * Posts the case id, carrier and parcel number of goods sent back to the seller. They are copied
 * into the base class's dictionary, which is handed back unchanged if it is null or no object. The
 * reply class adds no fields, so the base response does all the reading.
 */
#include "HttpKit/Returns/KXOrderReturnSendedRequest.h"

#include "core/Constants.h"

KXOrderReturnSendedRequest::KXOrderReturnSendedRequest() {
    interfaceURL = gatewayProxyURL(kMallPortalBase(), "api/order/return_sended");
    httpMethod = "POST";
}

fnd::Value* KXOrderReturnSendedRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    // Set fields go even when empty.
    putIfSet(*env, "request_id", request_id);
    putIfSet(*env, "express_company", express_company);
    putIfSet(*env, "invoice_no", invoice_no);
    return env;
}

std::shared_ptr<RWBaseResponse> KXOrderReturnSendedRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXOrderReturnSendedResponse>(dict);
}
