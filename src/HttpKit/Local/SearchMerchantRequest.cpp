/*
 * Builds the address and body of a merchant search.
 */
#include "HttpKit/Local/SearchMerchantRequest.h"

std::string SearchMerchantRequest::url() {
    return local::hostBase(local::LocalHost::Merchant) + "/v3/Merchants/GetMerchantsByName";
}

fnd::Value SearchMerchantRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["MerchantName"] = MerchantName;
    d["City"] = City;
    // The position goes only as a pair: one coordinate alone is left out, while the other fields
    // are sent even when empty or 0.
    if (Longitude && Latitude) {
        d["Longitude"] = *Longitude;
        d["Latitude"] = *Latitude;
    }
    d["PageIndex"] = PageIndex;
    d["PageSize"] = PageSize;
    d["AreaId"] = AreaId;
    d["CategoryId"] = CategoryId;
    d["SortType"] = SortType;
    return d;
}
