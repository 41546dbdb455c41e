#pragma once
#include <optional>
#include <string>

// How the bills colour an amount: by its exact value, so 0.50 counts as income and -0.30 as a spend
// (an amount's integer part alone would call both nothing).
namespace bill {

// The amount is above zero (exactly); a text that is no amount is not.
bool isIncome(const std::optional<std::string>& amount);

}  // namespace bill
