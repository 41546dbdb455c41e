/*
 * Builds the gateway call that deletes an after-sale case; the case code joins the base envelope
 * only if that is an object.
 */
#include "HttpKit/AfterSale/KXAfterSaleDelReqeust.h"

#include "HttpKit/HttpKitSupport.h"

KXAfterSaleDelReqeust::KXAfterSaleDelReqeust() {
    httpkit::postToGateway(*this, "afterSeller/deleteReturnFlow.action");
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXAfterSaleDelReqeust::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    putIfSet(*env, "returnFlowCode", flowCode);
    return env;
}
