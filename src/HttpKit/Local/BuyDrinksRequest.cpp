/*
 * Looks up one table order by merchant, order and member id; the purchase itself is sent by
 * BuyGoodsRequest.
 */
#include "HttpKit/Local/BuyDrinksRequest.h"

std::string BuyDrinksRequest::url() { return local::hostBase(local::LocalHost::Billiards) + "/Share/GetOrderByOrId"; }

fnd::Value BuyDrinksRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["merId"] = merId;
    d["orId"] = orId;
    d["uId"] = uId;
    return d;
}
