#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One discount of a billiards table; read by no screen. Filled by name from a reply dictionary; numbers arrive as text.
struct DiscountInfo {
    std::optional<std::string> GoodsName;
    std::optional<std::string> Num;
    std::optional<std::string> PayAmount;
    std::optional<std::string> Coupon;
    std::optional<std::string> DrinkAmount;
    std::optional<std::string> DrinkCoupon;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<DiscountInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<DiscountInfo>> listFrom(const fnd::Value* array);
};
