/*
 * Builds the address and body of the query for merchants near a place.
 */
#include "HttpKit/Local/MapMerchantRequest.h"

std::string MapMerchantRequest::url() {
    return local::hostBase(local::LocalHost::Merchant) + "/v3/Merchants/GetNearMerchants";
}

fnd::Value MapMerchantRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    // A half-known position is dropped whole, so neither coordinate goes out without the other.
    if (Longitude && Latitude) {
        d["Longitude"] = *Longitude;
        d["Latitude"] = *Latitude;
    }
    d["PageIndex"] = PageIndex;
    d["PageSize"] = PageSize;
    d["City"] = City;
    return d;
}
