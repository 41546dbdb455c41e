#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One drinks line of a table order. Filled by name from a reply dictionary; numbers arrive as text.
struct GNBuyModelListInfo {
    std::optional<std::string> GoodsName;
    int64_t Num = 0;
    std::optional<std::string> PayAmount;  // yuan
    std::optional<std::string> Coupon;     // cash coupons

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<GNBuyModelListInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<GNBuyModelListInfo>> listFrom(const fnd::Value* array);
};
