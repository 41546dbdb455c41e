#pragma once
#include <optional>
#include <string>

#include "core/Money.h"

// Texts the flight lists share.
namespace flighttext {

// "HH:mm" of a "yyyy-MM-dd HH:mm:ss" text; empty when it does not parse.
std::string clockTime(const std::optional<std::string>& datetime);
// Whole yuan as "%0.0f" shows an amount.
std::string wholeYuan(const Money& amount);
// An amount that adds up to a total the member sees: whole yuan when it has no cents ("50"), else
// with its cents ("877.50"), so the parts shown sum to the total.
std::string yuan(const Money& amount);
// Whether a cash back is shown: its integer value is not 0 (0.5 is not shown).
bool showsCashBack(const std::optional<std::string>& returnAmount);
// A number in its shortest decimal form, at most seven significant digits ("7.5", "8").
std::string shortNumber(const std::optional<std::string>& text);

}  // namespace flighttext
