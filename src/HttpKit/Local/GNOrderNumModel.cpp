/*
 * Reads the order and trade numbers of a ticket purchase and keeps its tickets unparsed.
 */
#include "HttpKit/Local/GNOrderNumModel.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<GNOrderNumModel> GNOrderNumModel::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<GNOrderNumModel>();
    local::FieldReader in(dict);
    in.text("c2b_order_id", r->c2b_order_id);
    in.text("c2b_trade_no", r->c2b_trade_no);
    in.text("o2o_trade_no", r->o2o_trade_no);
    in.text("orderDate", r->orderDate);
    in.text("merId", r->merId);
    in.text("tId", r->tId);
    // A missing or null key keeps the empty array; any other value that is not an array makes ok()
    // false and loses the record.
    in.rawList("tickets", r->tickets);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<GNOrderNumModel>> GNOrderNumModel::listFrom(const fnd::Value* array) {
    return local::mapList<GNOrderNumModel>(array);
}
