/*
 * Gives the address and fields for buying drinks, one entry per line in the list's order.
 */
#include "HttpKit/Local/BuyGoodsRequest.h"

std::string BuyGoodsRequest::url() { return local::hostBase(local::LocalHost::Billiards) + "/Share/BuyGoods"; }

fnd::Value BuyGoodsRequest::businessData() const {
    fnd::Value d = fnd::Value::object();
    d["merId"] = merId;
    d["uId"] = uId;
    d["orId"] = orderId;
    // Created before the loop so that an empty purchase still sends an empty list.
    d["BuyList"] = fnd::Value::array();
    for (const auto& line : buyList) d["BuyList"].push_back(fnd::Value{{"goId", line.goId}, {"num", line.num}});
    return d;
}
