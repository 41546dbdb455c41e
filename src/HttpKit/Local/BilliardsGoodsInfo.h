#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/foundation/Value.h"

// A hall's goods; nothing fills it. Filled by name from a reply dictionary; numbers arrive as text.
struct BilliardsGoodsInfo {
    std::optional<std::string> Name;
    std::optional<std::string> Gid;
    int64_t TeBi = 0;
    int64_t GoId = 0;
    int64_t Number = 0;
    std::optional<Money> Pay;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<BilliardsGoodsInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<BilliardsGoodsInfo>> listFrom(const fnd::Value* array);
};
