/*
 * Gives the merchant detail address and sends the merchant id as the only business field.
 */
#include "HttpKit/Local/BusinessDetailRequest.h"

std::string BusinessDetailRequest::url() {
    return local::hostBase(local::LocalHost::Merchant) + "/v3/Merchants/GetMerchants";
}

fnd::Value BusinessDetailRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["MerId"] = MerId;
    return d;
}
