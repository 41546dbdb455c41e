/*
 * Names the address and the business fields for creating a billiards payment order; isPayCoupon
 * travels as a number, the other six as texts, which go out even when empty.
 */
#include "HttpKit/Local/BilliardsCreateOrderRequest.h"

std::string BilliardsCreateOrderRequest::url() {
    return local::hostBase(local::LocalHost::Billiards) + "/Share/CreateOrder";
}

fnd::Value BilliardsCreateOrderRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["uId"] = uId;
    d["merId"] = merId;
    d["uName"] = uName;
    d["cardNo"] = cardNo;
    d["mobile"] = mobile;
    d["orId"] = orId;
    d["isPayCoupon"] = isPayCoupon;
    return d;
}
