/*
 * Builds the address and body that ask for one travel order by its id.
 */
#include "HttpKit/Local/TravelOrderDetailRequest.h"

std::string TravelOrderDetailRequest::url() {
    return local::hostBase(local::LocalHost::Travel) + "/v2/travel/GetTravelOrderDetails";
}

fnd::Value TravelOrderDetailRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["orderId"] = orderId;
    return d;
}
