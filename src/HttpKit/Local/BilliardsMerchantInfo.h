#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// A billiards hall; nothing fills it. Filled by name from a reply dictionary; numbers arrive as text.
struct BilliardsMerchantInfo {
    std::optional<std::string> Number;
    std::optional<std::string> MerchantsName;
    std::optional<std::string> Address;
    std::optional<std::string> Phone;
    std::optional<std::string> MerNumber;
    std::optional<std::string> MerLogo;
    std::optional<std::string> Gid;
    int64_t First_Area_Id = 0;
    int64_t Second_Area_Id = 0;
    int64_t Third_Area_Id = 0;
    int64_t Fourth_Area_Id = 0;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<BilliardsMerchantInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<BilliardsMerchantInfo>> listFrom(const fnd::Value* array);
};
