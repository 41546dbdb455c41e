/*
 * Gives the address and fields for one page of table orders. Status, page size and page index go
 * out as numbers, 0 unless set.
 */
#include "HttpKit/Local/BilliardsOrderListRequest.h"

std::string BilliardsOrderListRequest::url() {
    return local::hostBase(local::LocalHost::Billiards) + "/Share/GetOrderList";
}

fnd::Value BilliardsOrderListRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["uId"] = UId;
    d["status"] = Status;
    d["pageSize"] = pageSize;
    d["pageIndex"] = pageIndex;
    return d;
}
