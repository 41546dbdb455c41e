#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One ticket kind of a sight. Filled by name from a reply dictionary; numbers arrive as text.
struct TravelSightInfo {
    std::optional<std::string> sId;
    std::optional<std::string> tId;
    std::optional<std::string> ticketName;
    std::optional<std::string> days;
    std::optional<std::string> adultPrice;
    std::optional<std::string> childPrice;
    std::optional<std::string> vtrAdultPrice;
    std::optional<std::string> vtrAdultCoupon;
    std::optional<std::string> vtrChildPrice;
    std::optional<std::string> vtrChildCoupon;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<TravelSightInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<TravelSightInfo>> listFrom(const fnd::Value* array);
};
