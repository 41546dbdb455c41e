#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// What a ticket purchase answers. Filled by name from a reply dictionary; numbers arrive as text.
struct GNOrderNumModel {
    std::optional<std::string> c2b_order_id;
    std::optional<std::string> c2b_trade_no;
    std::optional<std::string> o2o_trade_no;
    std::optional<std::string> orderDate;
    std::optional<std::string> merId;
    std::optional<std::string> tId;
    fnd::Value tickets = fnd::Value::array();  // the issued tickets as sent; empty when none were issued

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<GNOrderNumModel> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<GNOrderNumModel>> listFrom(const fnd::Value* array);
};
