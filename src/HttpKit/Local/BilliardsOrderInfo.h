#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One row of the member's table orders. Filled by name from a reply dictionary; numbers arrive as text.
struct BilliardsOrderInfo {
    std::optional<std::string> OrderId;
    std::optional<std::string> MerchantId;
    std::optional<std::string> MerchantName;
    std::optional<std::string> MerchantLogo;
    std::optional<std::string> TableName;
    std::optional<std::string> TableNo;
    std::optional<std::string> BallTableId;
    std::optional<std::string> TableStatus;  // display text
    std::optional<std::string> StartTime;
    std::optional<std::string> EndTime;  // empty while the table runs
    std::optional<std::string> RateByHour;
    std::optional<std::string> RateCoupon;
    std::optional<std::string> OrderAmount;
    std::optional<std::string> OrderCoupon;
    std::optional<std::string> OrderStatus;
    std::optional<std::string> PayType;
    std::optional<std::string> isComment;
    int64_t actionType = 0;  // set by the order list: 0 drinks, 1 pay, 2 detail; never taken from the reply

    // The hall's logo as the 180 by 180 thumbnail of the image store.
    std::string logoThumbnailURL() const;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<BilliardsOrderInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<BilliardsOrderInfo>> listFrom(const fnd::Value* array);
};
