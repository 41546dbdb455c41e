#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "HttpKit/Order/KXMallOrderItem.h"
#include "HttpKit/User/KXAddressInfo.h"

// Mall order status codes.
namespace mallorder {
constexpr int64_t kAwaitingPayment = 10;
constexpr int64_t kAwaitingPaymentService = 11;
constexpr int64_t kAwaitingReview = 20;
constexpr int64_t kAwaitingShipment = 30;
constexpr int64_t kAwaitingShipmentService = 31;
constexpr int64_t kAwaitingReceipt = 40;
constexpr int64_t kCompleted = 50;
constexpr int64_t kCompletedService = 51;
constexpr int64_t kService = 100;
constexpr int64_t kCancelRequested = -10;
constexpr int64_t kCancelled = -20;
}  // namespace mallorder

// A mall order as the member placed it; the server splits it into one child order per store.
class KXMallOrderSummary : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXMallOrderSummary)
    std::optional<std::string> orderId;
    std::optional<std::string> orderCode;
    int64_t status = 0;
    std::optional<std::string> orderShowStatus;  // the server's status text, shown
    std::optional<std::string> buyerId;
    std::optional<std::string> discountAmount;
    std::optional<std::string> itemTotalAmount;
    std::optional<std::string> orderTbAmount;
    std::optional<std::string> orderTotalAmount;
    std::optional<std::string> orderPayAmount;     // money still to pay
    std::optional<std::string> orderActualAmount;  // money including freight
    std::optional<std::string> deliveryFee;
    std::optional<std::string> creationTime;
    std::optional<std::string> cancelTime;
    int64_t isApplyCancel = 0;
    std::shared_ptr<KXAddressInfo> address;
    // The child orders, one per store ("childOrderPOList").
    std::vector<std::shared_ptr<KXMallChildOrder>> orderItem;
    // The lines of an order read in the hand-written form ("orderItemList"). Kept apart from
    // orderItem so that a reader of child orders never meets a line.
    std::vector<std::shared_ptr<KXMallOrderItem>> orderItemLines;

    // The status in words: 10 "待付款", 20 "待审核", 30 "待发货", 40 "待收货", 50 "交易完成",
    // -10 "申请取消中", -20 "已取消", any other "联系客服".
    virtual std::string statusDesc() const;
    // The comment state of the whole order: 1 when a child order (or, in the hand-written form,
    // a line) may be commented, else 2 when one may get a follow-up, else 0.
    int32_t evaluable() const;

    // Keys of the field names ("childOrderPOList" for the child orders, "address" nested).
    static std::shared_ptr<KXMallOrderSummary> initWithDictionary(const fnd::Value& dict);
    // The hand-written reader: texts, "status", "orderItemList" lines and "deliveryAddressPO".
    void initWithDataInfo(const fnd::Value& info) override;

protected:
    void readMapped(const fnd::Value& dict);
};
