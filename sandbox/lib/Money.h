#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// Money in whole cents (fen). Amounts are never held in floating point.
using Cents = std::int64_t;

// "59.90", "1299.00", "-0.50": yuan with exactly two decimals, as replies carry money.
std::string moneyText(Cents cents);

// Reads yuan written as a client or a fixture writes them: optional minus sign, digits, and at
// most two decimals ("59.9", "59.90", "59", ".5"). Anything else, more decimals than cents can
// hold, or an amount beyond a trillion yuan gives nothing.
std::optional<Cents> parseMoney(std::string_view text);

}  // namespace sandbox
