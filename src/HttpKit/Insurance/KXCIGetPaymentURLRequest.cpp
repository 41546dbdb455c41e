/*
 * Asks for the payment page of an insurance order and reads its address from the reply. The base
 * class builds the envelope, this request adds the three identifying texts under "data", and the
 * reply keeps one text.
 */
#include "HttpKit/Insurance/KXCIGetPaymentURLRequest.h"

#include "HttpKit/HttpKitSupport.h"

void KXCIGetPaymentURLResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (const fnd::Value* data = httpkit::dataDictionary(dict); data && data->is_object())
        paymentURL = httpkit::textAt(*data, "paymentUrl");
}

KXCIGetPaymentURLRequest::KXCIGetPaymentURLRequest() {
    httpkit::postToGateway(*this, "insurance/car/getInsurancePaymentUrl.action");
}

fnd::Value* KXCIGetPaymentURLRequest::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    // Keys can only be put into an object, so any other envelope goes back as the base class gave
    // it.
    if (!env || !env->is_object()) return env;
    fnd::Value data = fnd::Value::object();
    putIfLength(data, "sessionId", sessionid);
    putIfLength(data, "insuredName", insuredName);
    // The member is named policyNo, but the key is "bizPolicyNo", the one KXCIInsuranceOrderInfo
    // reads.
    putIfLength(data, "bizPolicyNo", policyNo);
    putData(*env, data);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCIGetPaymentURLRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIGetPaymentURLResponse>(dict);
}
