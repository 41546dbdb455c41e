#pragma once
#include <optional>
#include <string>

#include "core/Money.h"

// How product pieces write amounts: exact amounts, rounded to whole yuan only for display.

// An amount text read exactly; 0 when it is missing or no amount.
Money moneyOfText(const std::optional<std::string>& text);
// The sign followed by the whole yuan of an exact amount, rounded as "%0.0f" rounds: "¥199".
std::string wholeYuanText(const Money& amount, const char* sign = "¥");
// The yen signs the pieces use: the half-width one and the full-width one (U+FFE5).
inline constexpr const char* kYenSign = "¥";
inline constexpr const char* kFullWidthYenSign = "￥";
