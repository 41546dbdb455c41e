/*
 * Builds the gateway call that cancels an after-sale case, adding the case code to the base
 * envelope when that envelope is an object.
 */
#include "HttpKit/AfterSale/KXAfterSaleCancelRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXAfterSaleCancelRequest::KXAfterSaleCancelRequest() {
    httpkit::postToGateway(*this, "afterSeller/cancelReturnFlow.action");
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXAfterSaleCancelRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfSet(*env, "returnFlowCode", flowCode);
    return env;
}
