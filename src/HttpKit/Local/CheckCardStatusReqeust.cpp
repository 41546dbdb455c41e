/*
 * Gives the address and sends the card number under the all lower-case key "cardno".
 */
#include "HttpKit/Local/CheckCardStatusReqeust.h"

std::string CheckCardStatusReqeust::url() {
    return local::hostBase(local::LocalHost::Billiards) + "/share/GetCouponCard";
}

fnd::Value CheckCardStatusReqeust::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["cardno"] = cardNo;
    return d;
}
