/*
 * Posts for the declaration text and reads it from the reply; the request puts in no parameters,
 * so the only parsing is on the reply side.
 */
#include "HttpKit/Insurance/KXCIGetDeclarationRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCIGetDeclarationResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // With "data" missing or no object, statement stays unset; the base class has read its part by
    // then.
    if (const fnd::Value* data = httpkit::dataDictionary(dict); data && data->is_object())
        statement = httpkit::textAt(*data, "insuranceStatement");
}

KXCIGetDeclarationRequest::KXCIGetDeclarationRequest() {
    httpkit::postToGateway(*this, "insurance/car/getInsuranceStatement.action");
}

std::shared_ptr<RWBaseResponse> KXCIGetDeclarationRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIGetDeclarationResponse>(dict);
}
