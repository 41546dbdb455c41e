#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One travel order of the member's list. Filled by name from a reply dictionary; numbers arrive as text.
struct TravelOrderInfo {
    std::optional<std::string> useDate;
    std::optional<std::string> merchantLogo;
    std::optional<std::string> tId;
    std::optional<std::string> touristName;
    std::optional<std::string> merId;
    std::optional<std::string> ticketName;
    std::optional<std::string> saveMoney;
    std::optional<std::string> price;
    std::optional<std::string> coupon;
    std::optional<std::string> isComment;  // "0": not yet commented
    std::optional<std::string> orderDate;
    std::optional<std::string> payWay;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<TravelOrderInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<TravelOrderInfo>> listFrom(const fnd::Value* array);
};
