/*
 * Supplies the address and four text fields for opening a billiards table; a field left unset goes
 * out as an empty text.
 */
#include "HttpKit/Local/BilliardsOpenTableRequest.h"

std::string BilliardsOpenTableRequest::url() {
    return local::hostBase(local::LocalHost::Billiards) + "/Share/OpenBallTable";
}

fnd::Value BilliardsOpenTableRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["uId"] = uId;
    d["merId"] = merId;
    d["btId"] = btId;
    d["mobile"] = mobile;
    return d;
}
