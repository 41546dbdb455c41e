#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Money.h"

class KXPaymentViewController;

// The cashier for a merchant order of the order centre (local services, merchant order): the
// payment order titled with the trade number and the exact amounts. The success block gets the
// cashier's local-services type.
std::shared_ptr<KXPaymentViewController> makeMerchantOrderCashier(uint64_t navbarTheme, const std::string& tradeNo,
                                                                  const std::string& payOrderId, Money amount,
                                                                  Money coupons,
                                                                  std::function<void(int64_t type)> success);
