#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/foundation/Value.h"

// One drink of a billiards hall. Filled by name from a reply dictionary; numbers arrive as text.
struct GNDrinksListInfo {
    int64_t MerId = 0;
    std::optional<std::string> Name;
    std::optional<Money> SalePrice;  // regular price, yuan
    std::optional<Money> Rmb;        // member price, cash part
    std::optional<Money> TeBi;       // member price, cash coupons
    std::optional<std::string> Gid;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<GNDrinksListInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<GNDrinksListInfo>> listFrom(const fnd::Value* array);
};
