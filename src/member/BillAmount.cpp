/*
 * Tells whether a bill amount is positive, using Money::leading when the exact parse fails.
 */
#include "member/BillAmount.h"

#include "core/Money.h"

namespace bill {

bool isIncome(const std::optional<std::string>& amount) {
    if (!amount) return false;
    if (auto exact = Money::parse(*amount)) return exact->isPositive();
    return Money::leading(*amount).isPositive();
}

}  // namespace bill
