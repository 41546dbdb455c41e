/*
 * Builds the address and fields of a drinks page; both paging values stay JSON integers inside
 * "data".
 */
#include "HttpKit/Local/DrinksListRequest.h"

std::string DrinksListRequest::url() { return local::hostBase(local::LocalHost::Billiards) + "/Share/GetGoodsList"; }

fnd::Value DrinksListRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["merId"] = merId;
    d["pageSize"] = pageSize;
    d["pageIndex"] = pageIndex;
    return d;
}
