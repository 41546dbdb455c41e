/*
 * Supplies the address and the three ids that ask for one table's state; UId goes out under the
 * key "uId".
 */
#include "HttpKit/Local/BilliardsTableInfoRequest.h"

std::string BilliardsTableInfoRequest::url() {
    return local::hostBase(local::LocalHost::Billiards) + "/Share/GetBilliardInfo";
}

fnd::Value BilliardsTableInfoRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["uId"] = UId;
    d["merId"] = merId;
    d["btId"] = btId;
    return d;
}
