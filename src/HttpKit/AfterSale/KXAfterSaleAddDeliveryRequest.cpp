/*
 * Builds the gateway call that registers a return parcel, adding the parcel's fields to the
 * envelope made by the base request.
 */
#include "HttpKit/AfterSale/KXAfterSaleAddDeliveryRequest.h"

#include "HttpKit/HttpKitSupport.h"

KXAfterSaleAddDeliveryRequest::KXAfterSaleAddDeliveryRequest() {
    httpkit::postToGateway(*this, "afterSeller/addReturnDelivery.action");
    businessType = "01";
    version = "1.0.1";
}

fnd::Value* KXAfterSaleAddDeliveryRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // Without an object there is nowhere to put fields, so the base result is returned unchanged.
    if (!env || !env->is_object()) return env;
    putIfSet(*env, "returnFlowDetailId", returnFlowDetailId);
    putIfSet(*env, "deliveryName", deliveryName);
    putIfSet(*env, "deliveryCode", deliveryCode);
    putIfSet(*env, "deliveryNo", deliveryNo);
    putIfSet(*env, "freightFee", freightFee);
    return env;
}
