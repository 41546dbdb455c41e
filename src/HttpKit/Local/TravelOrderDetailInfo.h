#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/TravelTicketInfo.h"
#include "platform/foundation/Value.h"

// One travel order's detail. Filled by name from a reply dictionary; numbers arrive as text.
struct TravelOrderDetailInfo {
    std::optional<std::string> useDate;
    std::optional<std::string> touristName;
    std::optional<std::string> tId;
    std::optional<std::string> merId;
    std::optional<std::string> saveMoney;
    std::optional<std::string> price;
    std::optional<std::string> coupon;
    std::optional<std::string> orderDate;
    std::vector<std::shared_ptr<TravelTicketInfo>> tickets;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<TravelOrderDetailInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<TravelOrderDetailInfo>> listFrom(const fnd::Value* array);
};
