/*
 * Builds the address and body that settle a table order from a member card; all four fields go
 * out, even empty ones.
 */
#include "HttpKit/Local/MemberCardPayRequest.h"

std::string MemberCardPayRequest::url() { return local::hostBase(local::LocalHost::Billiards) + "/Share/PaySettle"; }

fnd::Value MemberCardPayRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["merId"] = merId;
    d["payType"] = payType;
    d["cardNo"] = cardNo;
    d["orId"] = orId;
    return d;
}
