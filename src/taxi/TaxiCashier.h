#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Taxi/KXTaxiOrder.h"

class KXPaymentViewController;

// The cashier hand-off of taxi orders (cashier type 9), the same from the progress screen and the
// order list: the order's exact amount and what is still due of it, its code in the payment's
// title, and after a successful payment the success page in the cashier's place.
namespace taxicashier {

constexpr int64_t kCashierType = 9;

std::shared_ptr<KXPaymentViewController> cashierFor(const KXTaxiOrder& order, uint64_t navbarTheme);

// Pushes the success page on the cashier's stack and takes the cashier out of it, so that back
// leads to the screen under the cashier.
void showPaySuccess(KXPaymentViewController& cashier);

}  // namespace taxicashier
