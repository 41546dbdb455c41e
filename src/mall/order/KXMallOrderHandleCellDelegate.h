#pragma once
#include <cstdint>
#include <memory>

class KXMallOrderSummary;

// Least form: the order list completes it when it lands.
// Told which action an order's buttons asked for: 1 pay, 2 cancel, 3 delete, 4 confirm receipt,
// 5 logistics, 6 comment, 9 order detail, 11 after-sale.
class KXMallOrderHandleCellDelegate {
public:
    virtual ~KXMallOrderHandleCellDelegate() = default;
    virtual void handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order, int32_t eventType) {}
};

namespace mallorderaction {
constexpr int32_t kPay = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kDelete = 3;
constexpr int32_t kConfirmReceipt = 4;
constexpr int32_t kLogistics = 5;
constexpr int32_t kComment = 6;
constexpr int32_t kDetail = 9;
constexpr int32_t kAfterSale = 11;
}  // namespace mallorderaction
