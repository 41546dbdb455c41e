#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The ride partner's status codes of a taxi order ("didiOrderStatus").
namespace taxistatus {
constexpr int64_t kCalling = 300;        // waiting for a driver to answer
constexpr int64_t kCallTimedOut = 311;   // nobody answered in time
constexpr int64_t kDriverComing = 400;   // a driver answered and is on the way
constexpr int64_t kDriverArrived = 410;  // the driver is at the start
constexpr int64_t kOnTrip = 500;
constexpr int64_t kTripOver = 600;
constexpr int64_t kTripAbnormal = 610;
constexpr int64_t kTripClosed = 700;  // over, a later state than 600
}  // namespace taxistatus

// The club's states of a taxi order ("status").
namespace taxiorder {
constexpr int64_t kInProgress = 10;
constexpr int64_t kAwaitingPayment = 20;
constexpr int64_t kFinished = 30;
constexpr int64_t kClosed = 40;
}  // namespace taxiorder

// The club's taxi order: its own code, amount and state, beside the partner's order id and status.
class KXTaxiOrder : public fnd::Object {
public:
    FND_CREATE(KXTaxiOrder)
    int64_t status = 0;
    std::optional<std::string> orderShowStatus;
    int64_t buyerId = 0;
    std::optional<std::string> didiOrderTotalAmount, orderTotalAmount, orderPayAmount, orderCode, startAddressName,
        didiOrderId, didiOrderStatus, endAddressName, startLongitude, startLatitude, endLongitude, endLatitude;
    int64_t orderStatus = 0;
    std::optional<std::string> ruleCode, carTypeCode, passengerPhone, orderId, createdTime, ruleName;

    // A record from a reply dictionary; nothing when it is no dictionary or a field has a kind
    // its field cannot take. A missing field keeps its default.
    static std::shared_ptr<KXTaxiOrder> fromDictionary(const fnd::Value& dict);
};
