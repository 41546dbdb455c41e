/*
 * Addresses the "/v3" base, while key and secret still follow the OrderCentre host.
 */
#include "HttpKit/Local/GetUnPayOrderRequest.h"

std::string GetUnPayOrderRequest::url() { return local::orderCentreV3Base() + "/OrderCommon/MyUnPayOrder"; }

fnd::Value GetUnPayOrderRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["uId"] = UId;
    return d;
}
