/*
 * Builds the address and body that ask for a share's text and link.
 */
#include "HttpKit/Local/O2OShareInfoRequest.h"

std::string O2OShareInfoRequest::url() {
    return local::hostBase(local::LocalHost::OrderCentre) + "/common/GetExperience";
}

fnd::Value O2OShareInfoRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    // The key sent differs from the member's name, uId.
    d["userId"] = uId;
    d["type"] = type;
    d["price"] = price;
    d["merchantId"] = merchantId;
    return d;
}
