/*
 * Builds the address and body that ask for a sight's tickets.
 */
#include "HttpKit/Local/TravelSightRequest.h"

std::string TravelSightRequest::url() { return local::hostBase(local::LocalHost::Travel) + "/v2/travel/GetTickets"; }

fnd::Value TravelSightRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    // The sight's sId travels as "merId".
    d["merId"] = sId;
    d["type"] = type;
    return d;
}
