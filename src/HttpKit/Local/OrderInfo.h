#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One order of the order centre (merchant orders). Filled by name from a reply dictionary; numbers arrive as text.
struct OrderInfo {
    int64_t ActionType = 0;  // set by the order list: 0 pay, 1 comment; never taken from the reply
    int64_t UserId = 0;
    std::optional<std::string> UserName;
    std::optional<std::string> CardNo;
    std::optional<std::string> MerchantId;
    std::optional<std::string> MerchantsName;
    std::optional<std::string> MerchantsLogo;
    std::optional<std::string> OrderNo;
    std::optional<std::string> O2O_Order_Number;  // the order centre's number, polled for the payment state
    std::optional<std::string> C2B_Order_Number;  // the payment trade number
    std::optional<std::string> C2B_Order_ID;      // the payment order id
    std::optional<std::string> CreateOn;
    std::optional<std::string> Coupon;  // cash coupons as decimal text
    std::optional<std::string> Amount;  // cash in yuan as decimal text
    std::optional<std::string> Pay_way;
    std::optional<std::string> OrderType;
    std::optional<std::string> AmountType;
    std::optional<std::string> Status;
    std::optional<std::string> Is_Coupon;  // "1": paid with cash coupons only
    std::optional<std::string> IsComment;  // "1": already commented

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<OrderInfo> fromDictionary(const fnd::Value& dict);
    // Whether the amount reads as money of at least 0 and the coupons as a whole count (empty is none).
    static bool figuresRead(const OrderInfo& order);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<OrderInfo>> listFrom(const fnd::Value* array);
};
