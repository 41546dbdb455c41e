/*
 * Builds the address and body that list a member's travel orders.
 */
#include "HttpKit/Local/TravelOrderRequest.h"

std::string TravelOrderRequest::url() {
    return local::hostBase(local::LocalHost::Travel) + "/v2/travel/GetTravelOrders";
}

fnd::Value TravelOrderRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    // The class's own UserId is sent, not the inherited userId.
    d["userId"] = UserId;
    d["orderType"] = orderType;
    return d;
}
