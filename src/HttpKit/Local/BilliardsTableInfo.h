#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/DiscountInfo.h"
#include "platform/foundation/Value.h"

// What a scanned table means for the member, by the table-info answer.
enum class BilliardsTableState {
    OwnOrderRunning,  // the member's own order runs on it: drinks and closing
    UsedByOther,      // someone else uses it
    Free,             // it can be opened
    FreeAgain,        // the member's earlier order is done; it can be opened again
    AwaitingPayment,  // the member's order is closed and waits for payment
    Disabled,
    Unknown,  // outside these cases: the member is asked to try again
};

// The state of one billiards table for the member who asks. Filled by name from a reply dictionary; numbers arrive as
// text.
struct BilliardsTableInfo {
    std::optional<std::string> MerchantName;
    std::optional<std::string> TableName;
    std::optional<std::string> RateByHour;   // yuan an hour
    std::optional<std::string> RateCoupon;   // cash coupons an hour
    std::optional<std::string> TableStatus;  // 1 free, 2 in use, 3 disabled
    std::optional<std::string> OrderId;      // the member's order on this table, empty when none
    std::optional<std::string> OrderNum;
    std::optional<std::string> OrderAmount;
    std::optional<std::string> OrderCoupon;
    std::optional<std::string> PayType;
    std::optional<std::string> StartTime;
    std::optional<std::string> EndTime;      // empty while the table runs
    std::optional<std::string> OrderStatus;  // 0 closed and waiting for payment
    std::optional<std::string> TableId;
    std::optional<std::string> MerchantId;
    std::vector<std::shared_ptr<DiscountInfo>> DiscountList;

    // The first matching row of the state table: status, order id, end time, order status.
    BilliardsTableState stateForMember() const;

    // Nothing when the dictionary is none or a field holds a kind it cannot take.
    static std::shared_ptr<BilliardsTableInfo> fromDictionary(const fnd::Value& dict);
    // One record per element that reads, in order.
    static std::vector<std::shared_ptr<BilliardsTableInfo>> listFrom(const fnd::Value* array);
};
