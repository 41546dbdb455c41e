#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/GNBuyModelListInfo.h"
#include "platform/foundation/Value.h"

// The detail of one table order with its drinks. Filled by name from a reply dictionary; numbers arrive as text.
struct GNBilliardsOrderInfo {
    std::optional<std::string> OrId;
    std::optional<std::string> OrderNum;
    std::optional<std::string> MerchantName;
    std::optional<std::string> OrderAmount;
    std::optional<std::string> OrderCoupon;
    std::optional<std::string> PayType;
    std::optional<std::string> TableName;
    std::optional<std::string> TableNo;
    std::optional<std::string> TableId;
    std::optional<std::string> StartTime;
    std::optional<std::string> EndTime;
    std::optional<std::string> RateByHour;
    std::optional<std::string> RateCoupon;
    std::optional<std::string> MasterFee;
    std::optional<std::string> RateAmount;
    std::optional<std::string> RateTableCoupon;
    std::optional<std::string> OrderStatus;  // 0 closed and waiting for payment
    std::vector<std::shared_ptr<GNBuyModelListInfo>> DrinksList;
    std::optional<std::string> DrinkAmount;
    std::optional<std::string> DrinkCoupon;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<GNBilliardsOrderInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<GNBilliardsOrderInfo>> listFrom(const fnd::Value* array);
};
