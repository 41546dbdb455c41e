#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Money.h"

class KXPaymentViewController;

namespace flowercashier {

inline constexpr int64_t kCashierType = 3;

// The cashier for a flower order: the payment order titled "【锦葵坊鲜花】订单编号:" and the order
// number, the amount exact.
std::shared_ptr<KXPaymentViewController> cashierFor(const std::string& orderCode, const std::string& orderId,
                                                    Money goodsAmount, Money payAmount, uint64_t navbarTheme);

}  // namespace flowercashier
